// A plane for the plotting and picture benchmarks: the view, the grid, a
// function table of typical expressions and the plot view over them, with
// the decimal separator "." while it lives.
#pragma once

#include <array>
#include <cstddef>

#include "function_list/function_table.h"
#include "raster/canvas.h"
#include "raster/colors.h"
#include "tests/support/recording_ports.h"
#include "tests/support/separator_guard.h"
#include "view/plot_view.h"

namespace kurvana::bench {

// Ten typical expressions: polynomials, trigonometry, 1/x, ln, |x|, exp.
inline constexpr std::array<const char*, 10> kTypicalExpressions = {
    "x^2-3*x+1", "x^3/100-x", "sin(x)", "cos(2*x)*3", "tg(x)",
    "1/x",       "ln(x)",     "|x|-5",  "exp(x/10)",  "sin(x)*x"};

// Entry k's colour: a blue of its own for each entry.
inline Color ShadeOfBlue(int k) {
    return 0x0000FF + k;
}

struct PlottedPlane {
    // The empty plane of the default size, the raster set up.
    PlottedPlane() : PlottedPlane(ViewState{}.PoleWidth, ViewState{}.PoleHeight) {}

    // The empty plane of width x height canvas pixels, the raster set up now
    // or made on demand.
    PlottedPlane(int width, int height, Canvas::RasterMaking making = Canvas::RasterMaking::Now) {
        view.PoleWidth = width;
        view.PoleHeight = height;
        plot.SetupCanvas(view.PoleHeight, view.PoleWidth, making);
    }

    // Lists count functions, the typical expressions by turns, entry k in
    // colorOf(k) and 1 to 3 pixels wide by turns; draws nothing.
    template <class ColorOf>
    void ListTypical(int count, ColorOf colorOf) {
        for (int k = 0; k < count; ++k) {
            AddFunction(
                table, list, "function",
                kTypicalExpressions[static_cast<std::size_t>(k) % kTypicalExpressions.size()],
                colorOf(k), 1 + k % 3);
        }
    }

    testing::SeparatorGuard separator{'.'};
    ViewState view;
    GridSettings grid;
    FunctionTable table;
    testing::RecordingStatus status;
    testing::RecordingList list;
    PlotView plot{view, grid, table, status};
};

}  // namespace kurvana::bench
