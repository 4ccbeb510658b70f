// The tests' one source of random 80-bit values. Next() gives values for
// comparing the integer-field forms of truncation and rounding with the
// floating-point forms they are checked against: most of them where the
// answers change (around halves and integers, at the ends of the 32-bit and
// 64-bit ranges, below 1), the rest anywhere in the range, and zeros,
// subnormals, infinities and NaNs. Normal() and Bits() serve tests that mix
// values of their own. Only valid encodings.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace kurvana::testing {

class ExtendedValues {
public:
    explicit ExtendedValues(std::uint64_t seed) : random_(seed) {}

    long double Next() {
        const std::uint64_t kind = random_() % 100;
        long double value;
        if (kind < 30) {
            value = Normal(-4, 66);  // fractions, halves, integers up to 2^66
        } else if (kind < 45) {
            // An exact half and its neighbours.
            const long double half = static_cast<long double>(random_() >> (random_() % 64)) + 0.5L;
            value = Neighbour(half, static_cast<int>(random_() % 5) - 2);
        } else if (kind < 55) {
            const long double integer = static_cast<long double>(random_() >> (random_() % 64));
            value = Neighbour(integer, static_cast<int>(random_() % 5) - 2);
        } else if (kind < 65) {
            // Short binary fractions: few bits below the units.
            const std::uint64_t bits = random_() >> (24 + random_() % 40);
            value = std::ldexp(static_cast<long double>(bits), -static_cast<int>(random_() % 24));
        } else if (kind < 75) {
            static const long double ends[] = {9223372036854775808.0L,
                                               9223372036854775807.5L,
                                               2147483647.0L,
                                               2147483648.0L,
                                               18446744073709551616.0L,
                                               1e15L,
                                               1.0L,
                                               0.5L};
            const long double end = ends[random_() % (sizeof ends / sizeof ends[0])];
            value = Neighbour(end, static_cast<int>(random_() % 9) - 4);
        } else if (kind < 85) {
            value = Anywhere();
        } else if (kind < 90) {
            static const long double specials[] = {0.0L,
                                                   std::numeric_limits<long double>::infinity(),
                                                   std::numeric_limits<long double>::quiet_NaN(),
                                                   std::numeric_limits<long double>::denorm_min(),
                                                   std::numeric_limits<long double>::min(),
                                                   std::numeric_limits<long double>::max()};
            value = specials[random_() % (sizeof specials / sizeof specials[0])];
        } else {
            // Abscissas, values and their scaled forms: i / Edin * Zena, times
            // 10^4 or 10.
            const auto i = static_cast<long double>(static_cast<int>(random_() % 20001) - 10000);
            const auto edin = static_cast<long double>(1 + random_() % 200);
            static const long double scales[] = {1.0L, 1e4L, 10.0L, 0.001L, 1000.0L};
            value = i / edin * scales[random_() % (sizeof scales / sizeof scales[0])];
        }
        return (random_() & 1) != 0 ? -value : value;
    }

    // 64 random bits.
    std::uint64_t Bits() { return random_(); }

    // A random normal value with its leading bit at 2^lowest .. 2^highest.
    long double Normal(int lowest, int highest) {
        const std::uint64_t significand = random_() | (std::uint64_t{1} << 63);
        const int exponent = lowest + static_cast<int>(random_() % (highest - lowest + 1));
        return std::ldexp(static_cast<long double>(significand), exponent - 63);
    }

private:
    // Any finite value: a random biased exponent, subnormals included.
    long double Anywhere() {
        const int biased = static_cast<int>(random_() % 0x7fff);
        std::uint64_t significand = random_();
        if (biased != 0) {
            significand |= std::uint64_t{1} << 63;
        } else {
            significand &= ~(std::uint64_t{1} << 63);
        }
        long double value = 0;
        unsigned char bytes[sizeof value] = {};
        std::memcpy(bytes, &significand, 8);
        bytes[8] = static_cast<unsigned char>(biased & 0xff);
        bytes[9] = static_cast<unsigned char>(biased >> 8);
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    static long double Neighbour(long double value, int steps) {
        for (; steps > 0; --steps) {
            value = std::nextafter(value, std::numeric_limits<long double>::infinity());
        }
        for (; steps < 0; ++steps) {
            value = std::nextafter(value, -std::numeric_limits<long double>::infinity());
        }
        return value;
    }

    std::mt19937_64 random_;
};

}  // namespace kurvana::testing
