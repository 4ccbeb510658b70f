// The evaluator's arithmetic: the function table, the power rule and the
// operations whose failures are the extended arithmetic's own. Failures are
// found by checking results (never through floating-point flags): an
// infinite result is an overflow, a NaN an invalid operation. Each operation
// returns its value, or sets status to its failure (it never resets it) and
// returns a value of no use; nothing throws.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "engine/solver.h"

namespace solver::arithmetic {

// The extended value nearest to 10^-5, used in strict comparisons.
inline constexpr long double kTolerance = 1e-5L;

// The function names, lowest rank first (rank = index + 1). A name that
// contains another ranks above it.
inline constexpr std::array<std::string_view, 12> kFunctionNames = {
    "sin", "cos", "tg", "ctg", "arcsin", "arccos", "arctg", "arcctg", "abs", "ln", "lg", "exp"};

// The value of the function at index for argument; Error when the argument
// fails the function's domain test, Overflow when the value is too large.
long double ApplyFunction(int index, long double argument, Status& status);

// The index of a name in kFunctionNames.
constexpr int FunctionIndex(std::string_view name) {
    for (std::size_t i = 0; i < kFunctionNames.size(); ++i) {
        if (kFunctionNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// base to the power exponent by the power rule alone.
long double Power(long double base, long double exponent, Status& status);

// The evaluator's "^": Error for a negative base with an exponent whose
// fractional part exceeds the tolerance, or a base below the tolerance with
// a negative exponent; otherwise the power rule.
long double Raise(long double base, long double exponent, Status& status);

// An infinite result is an overflow, a NaN an invalid operation.
inline long double Checked(long double result, Status& status) {
    if (!std::isfinite(result)) [[unlikely]] {
        status = std::isinf(result) ? Status::Overflow : Status::InvalidOperation;
    }
    return result;
}

inline long double Product(long double left, long double right, Status& status) {
    return Checked(left * right, status);
}

inline long double Quotient(long double dividend, long double divisor, Status& status) {
    if (divisor == 0) [[unlikely]] {
        status = Status::DivisionByZero;
        return 0;
    }
    return Checked(dividend / divisor, status);
}

// The evaluator's "/": Error for a divisor below the tolerance.
inline long double Divide(long double dividend, long double divisor, Status& status) {
    if (std::fabs(divisor) < kTolerance) [[unlikely]] {
        status = Status::Error;
        return 0;
    }
    return Quotient(dividend, divisor, status);
}

inline long double Sum(long double left, long double right, Status& status) {
    return Checked(left + right, status);
}

}  // namespace solver::arithmetic
