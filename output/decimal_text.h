// Numbers for the vector files, written fast: a coordinate rounded to a
// given number of decimals in its shortest form ("12", "-3.5", "0.25"), in
// the C locale's form whatever the program's locale, with integer
// arithmetic only.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace kurvana {

// Appends value rounded to `decimals` places (0 to 6), trailing zeros and a
// bare point left out, "-0" written "0". The value must lie well inside the
// 64-bit range once scaled.
inline void AppendDecimal(std::string& out, double value, int decimals) {
    static constexpr std::int64_t kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const std::int64_t scale = kScales[decimals];
    const double scaledValue = value * static_cast<double>(scale);
    std::int64_t scaled =
        static_cast<std::int64_t>(scaledValue < 0 ? scaledValue - 0.5 : scaledValue + 0.5);
    char digits[24];
    if (scaled % scale == 0) {  // the usual whole number
        out.append(digits, std::to_chars(digits, digits + sizeof digits, scaled / scale).ptr);
        return;
    }
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    const std::int64_t whole = scaled / scale;
    std::int64_t fraction = scaled % scale;
    out.append(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr);
    if (fraction == 0) {
        return;
    }
    int places = decimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    out += '.';
    char* end = digits + places;
    for (char* at = end; at > digits;) {
        *--at = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    out.append(digits, end);
}

}  // namespace kurvana
