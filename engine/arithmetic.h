// The evaluator's arithmetic: the function table, the power rule and the
// operations whose failures are the extended arithmetic's own. Failures are
// found by checking results (never through floating-point flags): an
// infinite result is an overflow, a NaN an invalid operation.
#pragma once

#include <array>
#include <string_view>

namespace solver::arithmetic {

// The extended value nearest to 10^-5, used in strict comparisons.
inline constexpr long double kTolerance = 1e-5L;

// The function names, lowest rank first (rank = index + 1). A name that
// contains another ranks above it.
inline constexpr std::array<std::string_view, 12> kFunctionNames = {
    "sin", "cos", "tg", "ctg", "arcsin", "arccos", "arctg", "arcctg", "abs", "ln", "lg", "exp"};

// The value of the function at index for argument; Error when the argument
// fails the function's domain test, ArithmeticError on overflow.
long double ApplyFunction(int index, long double argument);

// base to the power exponent by the power rule; the evaluator's own domain
// tests come first and are not repeated here.
long double Power(long double base, long double exponent);

long double Product(long double left, long double right);
long double Quotient(long double dividend, long double divisor);
long double Sum(long double left, long double right);

}  // namespace solver::arithmetic
