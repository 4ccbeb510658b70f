// The face's checked arithmetic: the engine's own checked operations, with
// the one case that the evaluator never meets, 0 / 0, reported as the
// invalid operation it is.
#include <cstdint>
#include <optional>

#include "engine/detail/arithmetic.h"
#include "engine/detail/extended.h"
#include "engine/solver.h"

namespace solver {

Result<long double> TryQuotient(long double a, long double b) {
    Result<long double> result;
    if (b == 0 && a == 0) {
        result.status = Status::InvalidOperation;
        return result;
    }
    result.value = arithmetic::Quotient(a, b, result.status);
    return result;
}

Result<long double> TryProduct(long double a, long double b) {
    Result<long double> result;
    result.value = arithmetic::Product(a, b, result.status);
    return result;
}

// Worked on the value's bit fields: a floating-point truncation or integer
// conversion would switch the x87 rounding mode twice per call, and the
// result depends on nothing but the fields.
std::optional<std::int64_t> TryRoundToInteger(long double value) {
    const extended::Fields fields = extended::Split(value);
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

}  // namespace solver
