// The evaluator's arithmetic: the function table, the power rule and the
// operations whose failures are the extended arithmetic's own. Failures are
// found by checking results (never through floating-point flags): an
// infinite result is an overflow, a NaN an invalid operation. Each operation
// returns its value, or sets status to its failure (it never resets it) and
// returns a value of no use; nothing throws. The operations of a replay are
// inline, so that their extended operands stay in registers.
#pragma once

#include "engine/detail/internal.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/solver.h"

namespace solver::arithmetic {

// The extended value nearest to 10^-5, used in strict comparisons.
inline constexpr long double kTolerance = 1e-5L;
// The extended value nearest to 1.5707963267948966.
inline constexpr long double kHalfPi = 1.5707963267948966L;
// Sine and cosine give 0 from this magnitude on.
inline constexpr long double kTrigonometricLimit = 9223372036854775808.0L;  // 2^63

// The function names, lowest rank first (rank = index + 1). A name that
// contains another ranks above it.
inline constexpr std::array<std::string_view, 12> kFunctionNames = {
    "sin", "cos", "tg", "ctg", "arcsin", "arccos", "arctg", "arcctg", "abs", "ln", "lg", "exp"};

// The index of a name in kFunctionNames.
constexpr int FunctionIndex(std::string_view name) {
    for (std::size_t i = 0; i < kFunctionNames.size(); ++i) {
        if (kFunctionNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index of abs, which leaves a value as exact in the text as its argument.
inline constexpr int kAbsoluteValue = FunctionIndex("abs");

inline long double Fail(Status& status, Status failure) {
    status = failure;
    return 0;
}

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
        return Fail(status, Status::DivisionByZero);
    }
    return Checked(dividend / divisor, status);
}

// The evaluator's "/": Error for a divisor below the tolerance.
inline long double Divide(long double dividend, long double divisor, Status& status) {
    if (std::fabs(divisor) < kTolerance) [[unlikely]] {
        return Fail(status, Status::Error);
    }
    return Quotient(dividend, divisor, status);
}

inline long double Sum(long double left, long double right, Status& status) {
    return Checked(left + right, status);
}

// Sine and cosine are the C library's extended-precision ones, whose own
// argument reduction is exact: a quicker reduction of our own was measured to
// change the 15-digit text of a few arguments in a million.
inline long double Sine(long double a) {
    return std::fabs(a) >= kTrigonometricLimit ? 0.0L : std::sin(a);
}

inline long double Cosine(long double a) {
    return std::fabs(a) >= kTrigonometricLimit ? 0.0L : std::cos(a);
}

// The value of the function at index for argument; Error when the argument
// fails the function's domain test, Overflow when the value is too large.
inline long double ApplyFunction(int index, long double a, Status& status) {
    switch (index) {
        case 0:
            return Sine(a);
        case 1:
            return Cosine(a);
        case 2: {
            const long double sine = Sine(a);
            const long double cosine = Cosine(a);
            if (std::fabs(cosine) < kTolerance) {
                return Fail(status, Status::Error);
            }
            return sine / cosine;
        }
        case 3: {
            const long double sine = Sine(a);
            const long double cosine = Cosine(a);
            if (std::fabs(sine) < kTolerance) {
                return Fail(status, Status::Error);
            }
            return cosine / sine;
        }
        case 4:
            if (std::fabs(a) > 1) {
                return Fail(status, Status::Error);
            }
            return std::atan2(a, std::sqrt(1.0L - a * a));
        case 5:
            if (std::fabs(a) > 1) {
                return Fail(status, Status::Error);
            }
            return std::atan2(std::sqrt(1.0L - a * a), a);
        case 6:
            return std::atan2(a, 1.0L);
        case 7:
            return kHalfPi - std::atan2(a, 1.0L);
        case 8:
            return std::fabs(a);
        case 9:
            if (a < kTolerance) {
                return Fail(status, Status::Error);
            }
            return std::log(a);
        case 10:
            if (a <= 0) {
                return Fail(status, Status::Error);
            }
            return std::log10(a);
        default:
            return Checked(std::exp(a), status);
    }
}

// base to the power bits (at least 1) by repeated squaring, as the power
// rule does for an integral exponent: starting from 1, the result is
// multiplied by the square at each set bit, from the lowest, and the square
// is formed only while higher bits remain, so an unused square cannot
// overflow. The first multiplication, 1 times the square, is the square
// itself: only its check is made.
inline long double RepeatedSquaring(long double base, std::uint32_t bits, Status& status) {
    long double square = base;
    for (; (bits & 1) == 0; bits >>= 1) {
        square = Checked(square * square, status);
        if (status != Status::Value) [[unlikely]] {
            return 0;
        }
    }
    long double result = Checked(square, status);  // 1 * square
    if (status != Status::Value) [[unlikely]] {
        return 0;
    }
    for (bits >>= 1; bits != 0; bits >>= 1) {
        square = Checked(square * square, status);
        if (status != Status::Value) [[unlikely]] {
            return 0;
        }
        if ((bits & 1) != 0) {
            result = Checked(result * square, status);
            if (status != Status::Value) [[unlikely]] {
                return 0;
            }
        }
    }
    return result;
}

// The power rule for an exponent that is no integer of the squaring range:
// e^(y * ln b); the logarithm of a negative base is invalid, that of 0 a
// division by zero.
long double PowerByLogarithm(long double base, long double exponent, Status& status);

// base to the power exponent by the power rule alone.
long double Power(long double base, long double exponent, Status& status);

// The evaluator's "^": Error for a negative base with an exponent whose
// fractional part exceeds the tolerance, or a base below the tolerance with
// a negative exponent; otherwise the power rule.
long double Raise(long double base, long double exponent, Status& status);

// An exponent known before the base: what the tests of "^" and the power
// rule will decide from it, worked out once.
struct ConstantExponent {
    long double value = 0;
    std::uint32_t bits = 0;        // the magnitude, when smallInteger
    bool smallInteger = false;     // integral, magnitude at most 2^31 - 1
    bool fractionExceeds = false;  // fractional part beyond the tolerance
    bool negative = false;
    bool positive = false;
    bool zero = false;
};
ConstantExponent PrepareExponent(long double exponent);

// Raise(base, exponent.value) with the exponent's decisions made already:
// the tests and branches of Raise and Power, in their order.
inline long double RaiseToConstant(long double base, const ConstantExponent& exponent,
                                   Status& status) {
    if (exponent.fractionExceeds && base < 0) {
        return Fail(status, Status::Error);
    }
    if (exponent.negative && std::fabs(base) < kTolerance) {
        return Fail(status, Status::Error);
    }
    if (exponent.zero) {
        return 1.0L;
    }
    if (exponent.positive && base == 0) {
        return 0.0L;
    }
    if (exponent.smallInteger) [[likely]] {
        const long double result = RepeatedSquaring(base, exponent.bits, status);
        if (status != Status::Value) [[unlikely]] {
            return 0;
        }
        return exponent.negative ? Quotient(1.0L, result, status) : result;
    }
    return PowerByLogarithm(base, exponent.value, status);
}

}  // namespace solver::arithmetic
