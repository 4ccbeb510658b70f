// The one way the program evaluates a typed formula: it is prepared once
// with the variable x in the marking set, then substituted and evaluated at
// each abscissa. The engine's Error and ArithmeticError pass through.
#pragma once

#include <string>

namespace kurvana {

// The prepared form of a formula as typed.
std::string PrepareFormula(std::string text);
// The value of a prepared formula at x.
long double EvaluateFormula(const std::string& prepared, long double x);

}  // namespace kurvana
