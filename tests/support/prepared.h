// A formula in x prepared as the input line's formulas are, for tests and
// benchmarks that evaluate it. The decimal separator in force is the one the
// prepared numbers are written with.
#pragma once

#include <string>

#include "engine/solver.h"

namespace kurvana::testing {

inline std::string Prepared(std::string text) {
    solver::CharSet variable;
    variable.set('x');
    solver::PrepareExpression(text, variable);
    return text;
}

}  // namespace kurvana::testing
