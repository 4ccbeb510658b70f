// The engine's truncations written with floating-point truncation
// (std::trunc and integer conversions, each a switch of the x87 rounding
// mode), exceptions and all: the oracle that the integer-field forms are
// checked against.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/detail/number_text.h"
#include "engine/solver.h"

namespace kurvana::testing::oracle {

inline constexpr long double kTolerance = 1e-5L;

inline long double Checked(long double result) {
    if (std::isinf(result)) {
        throw solver::ArithmeticError(solver::ArithmeticError::Kind::Overflow);
    }
    if (std::isnan(result)) {
        throw solver::ArithmeticError(solver::ArithmeticError::Kind::InvalidOperation);
    }
    return result;
}

inline long double Reciprocal(long double value) {
    // Zero is tested first because 1/0 would yield infinity, which Checked reports as Overflow
    // instead of DivisionByZero.
    if (value == 0) {
        throw solver::ArithmeticError(solver::ArithmeticError::Kind::DivisionByZero);
    }
    return Checked(1.0L / value);
}

inline long double Power(long double base, long double exponent) {
    // Tested before the base, so 0 to the power 0 is 1.
    if (exponent == 0) {
        return 1.0L;
    }
    if (base == 0 && exponent > 0) {
        return 0.0L;
    }
    if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647.0L) {
        auto bits = static_cast<unsigned long>(std::fabs(exponent));
        long double result = 1.0L;
        long double square = base;
        // Repeated squaring: for 3 to the power 5 (binary 101) square runs 3, 9, 81 and result
        // becomes 3, then 243. Leaving before the next squaring keeps an unneeded square from
        // overflowing.
        for (;;) {
            if ((bits & 1) != 0) {
                result = Checked(result * square);
            }
            bits >>= 1;
            if (bits == 0) {
                break;
            }
            square = Checked(square * square);
        }
        // The positive power is formed first, so when it overflows, a negative exponent throws
        // Overflow too rather than giving a tiny value.
        return exponent < 0 ? Reciprocal(result) : result;
    }
    if (base < 0) {
        throw solver::ArithmeticError(solver::ArithmeticError::Kind::InvalidOperation);
    }
    if (base == 0) {
        throw solver::ArithmeticError(solver::ArithmeticError::Kind::DivisionByZero);
    }
    // The inner check stops an infinite product, which exp could otherwise turn into a plain 0.
    return Checked(std::exp(Checked(exponent * std::log(base))));
}

inline long double Raise(long double base, long double exponent) {
    // Exponent 2.000001 under a negative base passes this test, yet Power finds it not whole and
    // throws InvalidOperation.
    if (base < 0 && std::fabs(exponent - std::trunc(exponent)) > kTolerance) {
        throw solver::Error();
    }
    if (std::fabs(base) < kTolerance && exponent < 0) {
        throw solver::Error();
    }
    return Power(base, exponent);
}

// The power rule's test for repeated squaring, and its exponent bits.
inline bool SmallInteger(long double exponent, std::uint32_t& magnitude) {
    if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647.0L) {
        // The sign is dropped: -3 gives 3. On false, magnitude is left as it was.
        magnitude = static_cast<std::uint32_t>(static_cast<unsigned long>(std::fabs(exponent)));
        return true;
    }
    return false;
}

inline bool ShortDecimal(long double value, solver::number_text::Decimal& decimal) {
    const long double scaled = std::fabs(value) * 1e4L;
    // The negated form also rejects NaN; zero and magnitudes under 0.0001 fail the lower bound.
    if (!(scaled >= 1.0L && scaled < 1e15L)) {
        return false;
    }
    const auto integer = static_cast<std::uint64_t>(scaled);
    if (static_cast<long double>(integer) != scaled) {
        return false;
    }
    // -2.5 scales to 25000 and is stored as negative, 25000, exponent -4, trailing zeros kept;
    // 1.00005 scales to 10000.5 and is rejected above.
    decimal = solver::number_text::Decimal{value < 0, integer, -4};
    return true;
}

}  // namespace kurvana::testing::oracle
