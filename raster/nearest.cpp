#include "raster/nearest.h"

#include <cstdint>

#include "engine/extended.h"
#include "engine/solver.h"

namespace kurvana {

// Worked on the value's bit fields: a floating-point truncation or integer
// conversion would switch the x87 rounding mode twice per call, and the
// result depends on nothing but the fields.
std::optional<std::int64_t> TryNearest(long double value) {
    const solver::extended::Fields fields = solver::extended::Split(value);
    constexpr std::uint64_t kTwoToThe63 = std::uint64_t{1} << 63;
    if (fields.exponent >= 63) {
        // 2^63 or more in magnitude, an infinity or a NaN: only -2^63 fits.
        if (fields.negative && fields.exponent == 63 && fields.significand == kTwoToThe63) {
            return INT64_MIN;
        }
        return std::nullopt;
    }
    std::uint64_t magnitude;
    if (fields.exponent < -1) {
        magnitude = 0;  // below one half, zeros and subnormals included
    } else if (fields.exponent == -1) {
        // From one half to one: a half goes to 0, anything more to 1.
        magnitude = fields.significand > kTwoToThe63 ? 1 : 0;
    } else {
        const int fractionBits = 63 - fields.exponent;  // 1 .. 63
        magnitude = fields.significand >> fractionBits;
        const std::uint64_t fraction =
            fields.significand & ((std::uint64_t{1} << fractionBits) - 1);
        const std::uint64_t half = std::uint64_t{1} << (fractionBits - 1);
        if (fraction > half || (fraction == half && (magnitude & 1) != 0)) {
            ++magnitude;  // at most 2^63
        }
    }
    if (fields.negative) {
        // -2^63 is the one magnitude of 2^63 that fits; the subtraction
        // wraps to it.
        return static_cast<std::int64_t>(std::uint64_t{0} - magnitude);
    }
    if (magnitude >= kTwoToThe63) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(magnitude);
}

std::int64_t nearest(long double value) {
    const std::optional<std::int64_t> rounded = TryNearest(value);
    if (!rounded) {
        throw solver::ArithmeticError(solver::ArithmeticError::Kind::InvalidOperation);
    }
    return *rounded;
}

}  // namespace kurvana
