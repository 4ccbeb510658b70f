#include "engine/arithmetic.h"

#include <cmath>
#include <cstdint>

#include "engine/extended.h"

namespace solver::arithmetic {

namespace {

// The extended value nearest to 1.5707963267948966.
constexpr long double kHalfPi = 1.5707963267948966L;
// Sine and cosine give 0 from this magnitude on.
constexpr long double kTrigonometricLimit = 9223372036854775808.0L;  // 2^63

// Sine and cosine are the C library's extended-precision ones, whose own
// argument reduction is exact: a quicker reduction of our own was measured to
// change the 15-digit text of a few arguments in a million.
long double Sine(long double a) {
    return std::fabs(a) >= kTrigonometricLimit ? 0.0L : std::sin(a);
}

long double Cosine(long double a) {
    return std::fabs(a) >= kTrigonometricLimit ? 0.0L : std::cos(a);
}

long double Fail(Status& status, Status failure) {
    status = failure;
    return 0;
}

}  // namespace

long double ApplyFunction(int index, long double a, Status& status) {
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

long double Power(long double base, long double exponent, Status& status) {
    if (exponent == 0) {
        return 1.0L;
    }
    if (base == 0 && exponent > 0) {
        return 0.0L;
    }
    std::uint32_t bits;
    if (extended::SmallInteger(exponent, bits)) {
        // Repeated squaring; the square is formed only while higher bits
        // remain, so an unused square cannot overflow.
        long double result = 1.0L;
        long double square = base;
        for (;;) {
            if ((bits & 1) != 0) {
                result = Checked(result * square, status);
                if (status != Status::Value) {
                    return 0;
                }
            }
            bits >>= 1;
            if (bits == 0) {
                break;
            }
            square = Checked(square * square, status);
            if (status != Status::Value) {
                return 0;
            }
        }
        return exponent < 0 ? Quotient(1.0L, result, status) : result;
    }
    // e^(y * ln b): the logarithm of a negative base is invalid, that of 0
    // a division by zero.
    if (base < 0) {
        return Fail(status, Status::InvalidOperation);
    }
    if (base == 0) {
        return Fail(status, Status::DivisionByZero);
    }
    const long double product = Checked(exponent * std::log(base), status);
    if (status != Status::Value) {
        return 0;
    }
    return Checked(std::exp(product), status);
}

long double Raise(long double base, long double exponent, Status& status) {
    if (base < 0 && std::fabs(exponent - extended::Truncate(exponent)) > kTolerance) {
        return Fail(status, Status::Error);
    }
    if (std::fabs(base) < kTolerance && exponent < 0) {
        return Fail(status, Status::Error);
    }
    return Power(base, exponent, status);
}

}  // namespace solver::arithmetic
