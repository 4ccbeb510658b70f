#include "analysis/decimal_ordinals.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/solver.h"

namespace kurvana {

namespace {

// A number m * 10^p, 10^14 <= m < 10^15, counts as
// (p - kLowestExponent) * kPerDecade + (m - 10^14) + 1. The exponents reach
// from below the smallest extended value (about 3.6e-4951, p = -4965) to
// above the largest (about 1.19e4932, p = 4918); 9888 decades of 9 * 10^14
// numbers stay below 2^63.
constexpr std::int64_t kLowestMantissa = 100'000'000'000'000;  // 10^14
constexpr std::int64_t kPerDecade = 900'000'000'000'000;       // 9 * 10^14
constexpr int kLowestExponent = -4966;
constexpr int kHighestExponent = 4920;
// 10^k is exact in the extended format for k <= 27 (5^27 < 2^64), so one
// multiplication or division by it rounds m * 10^p correctly.
constexpr int kExactPowers = 27;

const std::array<long double, kExactPowers + 1>& ExactPowersOfTen() {
    static const std::array<long double, kExactPowers + 1> powers = [] {
        std::array<long double, kExactPowers + 1> p{};
        p[0] = 1;
        for (int k = 1; k <= kExactPowers; ++k) {
            p[k] = p[k - 1] * 10;
        }
        return p;
    }();
    return powers;
}

struct Fifteen {
    bool negative = false;
    std::int64_t mantissa = 0;  // 0, or 10^14 ... 10^15 - 1
    int exponent = 0;
};

// The number text of the writer: "-", digits with at most one separator,
// then "E" and the exponent, with or without "-".
Fifteen FromNumberText(const std::string& text) {
    Fifteen number;
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') {
        number.negative = true;
        ++at;
    }
    std::int64_t digits = 0;
    int significant = 0;
    int scale = 0;  // decimal places of the digits read
    bool afterSeparator = false;
    for (; at < text.size() && text[at] != 'E'; ++at) {
        const char c = text[at];
        if (c < '0' || c > '9') {
            afterSeparator = true;
            continue;
        }
        if (significant == 0 && c == '0') {
            scale += afterSeparator ? 1 : 0;
            continue;
        }
        digits = digits * 10 + (c - '0');
        ++significant;
        scale += afterSeparator ? 1 : 0;
    }
    int exponent = 0;
    if (at < text.size()) {
        exponent = std::stoi(text.substr(at + 1));
    }
    if (digits == 0) {
        return Fifteen{};
    }
    if (significant > 15) {
        throw std::logic_error("a number text of more than 15 digits");
    }
    number.exponent = exponent - scale;
    for (; significant < 15; ++significant) {
        digits *= 10;
        --number.exponent;
    }
    number.mantissa = digits;
    return number;
}

}  // namespace

DecimalOrdinal OrdinalOf(long double value) {
    const Fifteen number = FromNumberText(solver::WriteNumber(value));
    if (number.mantissa == 0) {
        return 0;
    }
    const std::int64_t count =
        static_cast<std::int64_t>(number.exponent - kLowestExponent) * kPerDecade +
        (number.mantissa - kLowestMantissa) + 1;
    return number.negative ? -count : count;
}

std::optional<long double> ValueOfOrdinal(DecimalOrdinal ordinal) {
    if (ordinal == 0) {
        return 0.0L;
    }
    const bool negative = ordinal < 0;
    // The magnitude of the lowest ordinal still fits: both ends are far
    // inside the 64-bit range.
    const std::int64_t count = (negative ? -ordinal : ordinal) - 1;
    const int exponent = static_cast<int>(count / kPerDecade) + kLowestExponent;
    const std::int64_t mantissa = count % kPerDecade + kLowestMantissa;
    if (exponent > kHighestExponent) {
        return std::nullopt;
    }
    long double magnitude;
    if (exponent >= 0 && exponent <= kExactPowers) {
        magnitude = static_cast<long double>(mantissa) * ExactPowersOfTen()[exponent];
    } else if (exponent < 0 && -exponent <= kExactPowers) {
        magnitude = static_cast<long double>(mantissa) / ExactPowersOfTen()[-exponent];
    } else {
        // Far from 1 the reader's own rounding decides.
        const std::optional<long double> read =
            solver::ReadNumber(std::to_string(mantissa) + "E" + std::to_string(exponent));
        if (!read || *read == 0 || !std::isfinite(*read)) {
            return std::nullopt;
        }
        magnitude = *read;
    }
    return negative ? -magnitude : magnitude;
}

DecimalOrdinal OrdinalBetween(DecimalOrdinal lo, DecimalOrdinal hi) {
    const std::uint64_t distance = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    return static_cast<DecimalOrdinal>(static_cast<std::uint64_t>(lo) + distance / 2);
}

}  // namespace kurvana
