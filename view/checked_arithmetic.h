// Extended-precision arithmetic that reports what the x87 unit would trap:
// a division by zero, an invalid operation (0 / 0, inf - inf, 0 * inf, a
// NaN) or an overflow raise solver::ArithmeticError instead of producing an
// infinity or a NaN. Failures are found by looking at results, never at
// floating-point flags. Underflow and inexact results are silent.
#pragma once

#include <cfloat>
#include <cmath>

#include "engine/solver.h"

namespace kurvana::checked {

static_assert(LDBL_MANT_DIG == 64, "the view needs the 80-bit extended format");

[[noreturn]] inline void Fail(solver::ArithmeticError::Kind kind) {
    throw solver::ArithmeticError(kind);
}

// A NaN or an infinity born of finite operands is a failure.
inline long double Check(long double result, long double a, long double b) {
    if (std::isnan(result)) {
        Fail(solver::ArithmeticError::Kind::InvalidOperation);
    }
    if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) {
        Fail(solver::ArithmeticError::Kind::Overflow);
    }
    return result;
}

inline long double Mul(long double a, long double b) {
    return Check(a * b, a, b);
}
inline long double Add(long double a, long double b) {
    return Check(a + b, a, b);
}
inline long double Sub(long double a, long double b) {
    return Check(a - b, a, b);
}

inline long double Div(long double a, long double b) {
    if (b == 0) {
        if (a == 0 || std::isnan(a)) {
            Fail(solver::ArithmeticError::Kind::InvalidOperation);
        }
        Fail(solver::ArithmeticError::Kind::DivisionByZero);
    }
    return Check(a / b, a, b);
}

// Storing an extended value as a double: beyond the double range is an
// overflow, as the x87 store would report it.
inline double ToDouble(long double value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored) && std::isfinite(value)) {
        Fail(solver::ArithmeticError::Kind::Overflow);
    }
    if (std::isnan(stored)) {
        Fail(solver::ArithmeticError::Kind::InvalidOperation);
    }
    return stored;
}

}  // namespace kurvana::checked
