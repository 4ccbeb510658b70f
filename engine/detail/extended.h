// Exact operations on the 80-bit extended format that a C++ conversion from
// long double to an integer, or std::trunc, would do by switching the x87
// rounding mode to truncation and back (two control word loads, each a
// pipeline stall): here on the bit fields of a value that is in memory
// anyway, or with arithmetic whose result no rounding mode changes. Valid
// encodings only: the unnormals that no arithmetic produces are not
// considered.
#pragma once

#include "engine/detail/internal.h"

#include <cfloat>
#include <cstdint>
#include <cstring>

namespace solver::extended {

static_assert(LDBL_MANT_DIG == 64, "the x87 80-bit extended format");

inline constexpr int kExponentBias = 16383;
inline constexpr int kSpecialExponent = 0x7fff;  // infinities and NaNs

// value = (-1)^negative * significand * 2^(exponent - 63) for a normal value:
// the significand's top bit is the integer bit.
struct Fields {
    std::uint64_t significand;
    int exponent;  // unbiased; -16383 for zeros and subnormals
    bool negative;
    bool special;  // infinity or NaN
};

inline Fields Split(long double value) {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8,
                sizeof signAndExponent);
    const int biased = signAndExponent & 0x7fff;
    return Fields{significand, biased - kExponentBias, (signAndExponent & 0x8000) != 0,
                  biased == kSpecialExponent};
}

// std::trunc: the value cut toward zero, the sign of a zero kept; infinities
// and NaNs as they are.
inline long double Truncate(long double value) {
    const Fields fields = Split(value);
    if (fields.exponent >= 63) {
        return value;  // an integer already, an infinity or a NaN
    }
    if (fields.exponent < 0) {
        return fields.negative ? -0.0L : 0.0L;
    }
    const std::uint64_t kept = fields.significand & (~std::uint64_t{0} << (63 - fields.exponent));
    long double result = value;
    std::memcpy(&result, &kept, sizeof kept);
    return result;
}

// Whether the value is an integer of magnitude at most 2^31 - 1, and that
// magnitude: value == trunc(value) && fabs(value) <= 2147483647.
inline bool SmallInteger(long double value, std::uint32_t& magnitude) {
    const Fields fields = Split(value);
    if (fields.exponent < 0) {
        magnitude = 0;
        return fields.significand == 0;  // a zero; subnormals are fractions
    }
    if (fields.exponent > 30) {
        return false;  // 2^31 or more, an infinity or a NaN
    }
    if ((fields.significand << (fields.exponent + 1)) != 0) {
        return false;  // bits below the units
    }
    magnitude = static_cast<std::uint32_t>(fields.significand >> (63 - fields.exponent));
    return true;
}

// Whether a value of at least 1 and below 2^63 is an integer, and that
// integer. Made on the value in its register: 2^63 + value has the units as
// its last place, so the sum is an integer in every rounding mode, and it
// equals the exact sum only for an integral value; the integer is then
// stored by fistp, exact in every mode for an integral value. (The fields of
// a value just computed would have to go through memory first, and reading
// an 80-bit store back in pieces stalls.)
inline bool IntegerAtLeastOne(long double value, std::uint64_t& integer) {
    constexpr long double kTwoToThe63 = 9223372036854775808.0L;
    if (!(value >= 1.0L && value < kTwoToThe63)) {
        return false;
    }
    if ((value + kTwoToThe63) - kTwoToThe63 != value) {
        return false;
    }
    std::int64_t stored;
    __asm__("fistpll %0" : "=m"(stored) : "t"(value) : "st");
    integer = static_cast<std::uint64_t>(stored);
    return true;
}

}  // namespace solver::extended
