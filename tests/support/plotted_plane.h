// A plane to draw on for the tests and the benchmarks: the view, the grid,
// the function table and the plot view over them, with the decimal
// separator "." while it lives, and the canvas of width x height pixels
// set up (its raster made now or on demand).
#pragma once

#include "function_list/function_table.h"
#include "raster/canvas.h"
#include "tests/support/recording_ports.h"
#include "tests/support/separator_guard.h"
#include "view/grid_settings.h"
#include "view/plot_view.h"
#include "view/view_state.h"

namespace kurvana::testing {

struct PlottedPlane {
    // The empty plane of the default size.
    PlottedPlane() : PlottedPlane(ViewState{}.PoleWidth, ViewState{}.PoleHeight) {}

    PlottedPlane(int width, int height, Canvas::RasterMaking making = Canvas::RasterMaking::Now) {
        view.PoleWidth = width;
        view.PoleHeight = height;
        plot.SetupCanvas(view.PoleHeight, view.PoleWidth, making);
    }

    SeparatorGuard separator{'.'};
    ViewState view;
    GridSettings grid;
    FunctionTable table;
    RecordingStatus status;
    RecordingList list;
    PlotView plot{view, grid, table, status};
};

}  // namespace kurvana::testing
