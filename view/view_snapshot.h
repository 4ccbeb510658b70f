// What a change of the view changes, as one value: the view state (scale,
// canvas, origin) and the grid settings. A field that either struct gains is
// taken, compared and put back with it.
#pragma once

#include "view/grid_settings.h"
#include "view/view_state.h"

namespace kurvana {

struct ViewSnapshot {
    ViewState View;
    GridSettings Grid;

    friend bool operator==(const ViewSnapshot&, const ViewSnapshot&) = default;
};

inline ViewSnapshot CaptureView(const ViewState& view, const GridSettings& grid) {
    return ViewSnapshot{view, grid};
}

inline void RestoreView(const ViewSnapshot& snapshot, ViewState& view, GridSettings& grid) {
    view = snapshot.View;
    grid = snapshot.Grid;
}

}  // namespace kurvana
