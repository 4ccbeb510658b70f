// The grid settings: the colour and line style of the auxiliary lines. The
// style code is what the settings file keeps; the pen style follows from it.
#pragma once

#include <cstdint>
#include <optional>

#include "raster/colors.h"
#include "raster/pen.h"

namespace kurvana {

struct GridSettings {
    Color PoleColor = clMedGray;
    std::int32_t PoleStyle = 1;
    PenStyle GridPenStyle = PenStyle::Solid;

    friend bool operator==(const GridSettings&, const GridSettings&) = default;
};

// The pen style of a grid style code: 1 solid, 2 dotted, 4 none; nullopt for
// any other code (there is no option for it).
std::optional<PenStyle> GridPenStyleForCode(std::int32_t code);

// Stores the code as PoleStyle and, when the code is in the table, its pen
// style as GridPenStyle; any other code leaves the pen style as it was.
void ApplyGridStyleCode(GridSettings& grid, std::int32_t code);

}  // namespace kurvana
