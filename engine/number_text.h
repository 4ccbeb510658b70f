// The one text form of numbers, with the separator passed in: the engine
// reads the separator once per operation and hands it down. Each conversion
// has an exact reference (glibc's correctly rounded snprintf and strtold)
// and a fast form that must agree with it bit for bit.
#pragma once

#include <cfloat>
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

// The number reader.
std::optional<long double> ReadNumberText(std::string_view text, char separator);
std::optional<long double> ReadNumberTextExact(std::string_view text, char separator);

}  // namespace solver::number_text
