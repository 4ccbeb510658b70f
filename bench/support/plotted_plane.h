// A plane for the plotting and picture benchmarks: the tests' plotted plane
// (tests/support/plotted_plane.h) and a function table of typical
// expressions.
#pragma once

#include <array>
#include <cstddef>

#include "function_list/function_table.h"
#include "raster/colors.h"
#include "tests/support/plotted_plane.h"

namespace kurvana::bench {

// Ten typical expressions: polynomials, trigonometry, 1/x, ln, |x|, exp.
inline constexpr std::array<const char*, 10> kTypicalExpressions = {
    "x^2-3*x+1", "x^3/100-x", "sin(x)", "cos(2*x)*3", "tg(x)",
    "1/x",       "ln(x)",     "|x|-5",  "exp(x/10)",  "sin(x)*x"};

// Entry k's colour: a blue of its own for each entry.
inline Color ShadeOfBlue(int k) {
    return 0x0000FF + k;
}

// The shared plane with a list of typical functions to draw.
struct PlottedPlane : testing::PlottedPlane {
    using testing::PlottedPlane::PlottedPlane;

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
};

}  // namespace kurvana::bench
