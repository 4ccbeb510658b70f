// The one text form of numbers, with the separator passed in: the engine
// reads the separator once per operation and hands it down. Each conversion
// has an exact reference (glibc's correctly rounded snprintf and strtold)
// and a fast form that must agree with it bit for bit.
#pragma once

#include "engine/detail/internal.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace solver::number_text {

static_assert(LDBL_MANT_DIG == 64, "the engine needs the x87 80-bit extended format");

// A finite value rounded to 15 significant digits:
// (-1)^negative * digits * 10^exponent, with no trailing zeros in digits
// (digits is 0 only for zero).
struct Decimal {
    bool negative = false;
    std::uint64_t digits = 0;
    int exponent = 0;
};

// The writer's rounding: 15 digits, the half judged on the value's first 18
// correctly rounded significant digits and rounded upward in magnitude.
Decimal RoundTo15Digits(long double value);
Decimal RoundTo15DigitsExact(long double value);
// The writer's short form: a value with at most four decimals and at most
// 15 digits, as digits * 10^-4 with trailing zeros kept; false for others.
bool ShortDecimal(long double value, Decimal& decimal);

// Writes the number text of a rounded value into text, which has room for
// kNumberTextBuffer characters; returns its length (at most 32).
inline constexpr std::size_t kNumberTextBuffer = 64;
std::size_t FormatNumberText(char* text, const Decimal& decimal, char separator);

// Appends the number text of a rounded value.
void AppendNumberText(std::string& out, const Decimal& decimal, char separator);

// The number writer (infinities and NaN, which the engine never writes,
// come out as "INF", "-INF" and "NAN").
std::string WriteNumberText(long double value, char separator);
std::string WriteNumberTextExact(long double value, char separator);

// The extended value nearest to (-1)^negative * digits * 10^exponent;
// infinity when it lies beyond the range.
long double DecimalToValue(bool negative, std::uint64_t digits, std::int64_t exponent);

// What reading back the number text of value gives, without the text.
long double RoundTrip(long double value);

// The same for a finite value that is substituted for the variable: the
// writer's own rounding, which is quicker for values with few decimals (the
// abscissas of a plot). Agrees with RoundTrip bit for bit.
long double WrittenValue(long double value);
// The same, and whether the value is exact in its text (IsExactInText); for a
// value that is not finite, exactInText is false and the value of no use.
long double WrittenValue(long double value, bool& exactInText);

// Whether the nearest extended value to a decimal of at most 15 significant
// digits is one the writer reproduces exactly: a normal value or +0.
inline bool IsExactInText(long double value) {
    return value == 0 ? !std::signbit(value) : std::fabs(value) >= LDBL_MIN;
}

// The number reader. With exactInText, also tells whether the value is one that
// the writer reproduces exactly (at most 15 significant digits, a normal
// value or +0), so that writing and reading it back would change nothing.
std::optional<long double> ReadNumberText(std::string_view text, char separator,
                                          bool* exactInText = nullptr);
std::optional<long double> ReadNumberTextExact(std::string_view text, char separator);

}  // namespace solver::number_text
