// Exact operations on the 80-bit extended format done on its bit fields.
// A C++ conversion from long double to an integer, or std::trunc, makes the
// compiler switch the x87 rounding mode to truncation and back (two control
// word loads, each a pipeline stall); these give the same results from the
// integer fields. Valid encodings only: the unnormals that no arithmetic
// produces are not considered.
#pragma once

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
// integer.
inline bool IntegerAtLeastOne(long double value, std::uint64_t& integer) {
    const Fields fields = Split(value);
    if (fields.negative || fields.exponent < 0 || fields.exponent > 62) {
        return false;
    }
    if ((fields.significand << (fields.exponent + 1)) != 0) {
        return false;
    }
    integer = fields.significand >> (63 - fields.exponent);
    return true;
}

}  // namespace solver::extended
