/*
 * Translates a numeric grid style code into a pen style and updates the settings with both.
 */
#include "view/grid_settings.h"

namespace kurvana {

std::optional<PenStyle> GridPenStyleForCode(std::int32_t code) {
    switch (code) {
        case 1:
            return PenStyle::Solid;
        case 2:
            return PenStyle::Dotted;
        case 4:
            return PenStyle::None;
        default:
            return std::nullopt;
    }
}

void ApplyGridStyleCode(GridSettings& grid, std::int32_t code) {
    // Stored unconditionally: code 3 is kept here while GridPenStyle stays unchanged.
    grid.PoleStyle = code;
    if (const auto style = GridPenStyleForCode(code)) {
        grid.GridPenStyle = *style;
    }
}

}  // namespace kurvana
