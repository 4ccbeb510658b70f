// Floor kernels: for six formulas, the evaluator's own operations at one
// abscissa written out as straight C++, in the order the evaluator performs
// them, every intermediate passed through the 15-digit rounding that the
// number texts impose. Each gives the evaluator's result bit for bit,
// failures included, so it shows what an evaluation costs with nothing left
// to interpret: no text, no program, no dispatch. Tests that a constant
// decides (the divisor pi below the tolerance, say) are left out; every test
// that depends on x is made where the evaluator makes it.
#pragma once

#include <span>
#include <vector>

#include "engine/solver.h"

namespace kurvana::floor_kernels {

struct Kernel {
    const char* name;     // a short name for benchmark and test names
    const char* formula;  // as typed
    solver::Result<long double> (*evaluate)(long double x);
};

// The six kernels, each exact for every x whose number text reads back as a
// normal number or zero (every abscissa of a plot).
std::span<const Kernel> Kernels();

// The abscissas of one plot in the default view: OffsetToValue of the
// offsets -1000 .. 1001 with Edin 20 and Zena 1, that is d / 20 * 1 in
// extended precision, stored as a double.
std::vector<long double> PlotAbscissas();

}  // namespace kurvana::floor_kernels
