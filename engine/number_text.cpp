#include "engine/detail/number_text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/detail/extended.h"

namespace solver::number_text {

namespace {

using Wide = unsigned __int128;

constexpr std::uint64_t kTenTo14 = 100'000'000'000'000ULL;
constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000ULL;

// Exponent digits beyond this only push a value further out of range.
constexpr std::int64_t kExponentLimit = 1'000'000'000;

// 10^0 ... 10^27, all exact in the 64-bit significand (5^27 < 2^63).
constexpr int kExactPowers = 27;
constexpr std::array<long double, kExactPowers + 1> kPowersOfTen = [] {
    std::array<long double, kExactPowers + 1> powers{};
    long double power = 1.0L;
    for (long double& entry : powers) {
        entry = power;
        power *= 10.0L;
    }
    return powers;
}();

constexpr std::array<std::uint64_t, 20> kIntegerPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// 5^0 ... 5^55, the largest power of five below 2^128.
constexpr int kLargestFivePower = 55;
constexpr std::array<Wide, kLargestFivePower + 1> kPowersOfFive = [] {
    std::array<Wide, kLargestFivePower + 1> powers{};
    Wide power = 1;
    for (Wide& entry : powers) {
        entry = power;
        power *= 5;
    }
    return powers;
}();

// digits (nonzero, at most 15 of them) * 10^exponent without trailing
// zeros: at most 14 of them, stripped 8, 4, 2 and 1 at a time.
Decimal StripTrailingZeros(bool negative, std::uint64_t digits, int exponent) {
    if (digits % 100'000'000 == 0) {
        digits /= 100'000'000;
        exponent += 8;
    }
    if (digits % 10'000 == 0) {
        digits /= 10'000;
        exponent += 4;
    }
    if (digits % 100 == 0) {
        digits /= 100;
        exponent += 2;
    }
    if (digits % 10 == 0) {
        digits /= 10;
        exponent += 1;
    }
    return Decimal{negative, digits, exponent};
}

// From the first 18 significant digits (10^17 <= digits18 < 10^18) of a
// value whose first digit stands at 10^firstDigitExponent, the 15-digit
// rounding; trailing zeros are kept.
Decimal RoundFrom18Digits(bool negative, std::uint64_t digits18, int firstDigitExponent) {
    std::uint64_t digits = digits18 / 1000;
    if (digits18 % 1000 >= 500) {
        ++digits;
    }
    if (digits == kTenTo15) {
        digits = kTenTo14;
        ++firstDigitExponent;
    }
    return Decimal{negative, digits, firstDigitExponent - 14};
}

// The first 18 significant digits of a positive value, exactly: v = m * 2^e
// with a 64-bit m, so v * 10^k = m * 5^k * 2^(e + k) is a multi-limb integer
// product shifted right. Covers about 1e-38 <= v < 1e18; false elsewhere.
bool FastFirst18Digits(long double value, std::uint64_t& digits18, int& firstDigitExponent) {
    const extended::Fields fields = extended::Split(value);
    const std::uint64_t significand = fields.significand;
    if (fields.special || fields.exponent == -extended::kExponentBias || (significand >> 63) == 0) {
        return false;
    }
    const int binaryExponent = fields.exponent - 63;  // value = m * 2^binaryExponent
    const int leadingBit = binaryExponent + 63;       // 2^leadingBit <= value
    // floor(leadingBit * log10(2)), exact over this range.
    const int decimalEstimate = (leadingBit * 78913) >> 18;
    const int k = 17 - decimalEstimate;
    if (k < 0 || k > kLargestFivePower) {
        return false;
    }
    const int shift = -(binaryExponent + k);
    if (shift < 1 || shift > 190) {
        return false;
    }
    std::uint64_t scaled;
    bool half;       // the fraction below the integer part is at least 1/2
    bool belowHalf;  // and has bits below the half
    if (k <= kExactPowers) {
        // 5^k < 2^63: one 64 x 64 bit product, shifted by less than 128.
        const Wide product =
            static_cast<Wide>(significand) * static_cast<std::uint64_t>(kPowersOfFive[k]);
        scaled = static_cast<std::uint64_t>(product >> shift);
        const Wide halfValue = Wide{1} << (shift - 1);
        const Wide fraction = product & ((halfValue << 1) - 1);
        half = fraction >= halfValue;
        belowHalf = (fraction & (halfValue - 1)) != 0;
    } else {
        // 5^k < 2^128: a product of three 64-bit limbs.
        const Wide five = kPowersOfFive[k];
        const Wide low = static_cast<Wide>(significand) * static_cast<std::uint64_t>(five);
        const Wide high = static_cast<Wide>(significand) * static_cast<std::uint64_t>(five >> 64);
        const Wide middle = (low >> 64) + static_cast<std::uint64_t>(high);
        const std::uint64_t limbs[4] = {
            static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(middle),
            static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64), 0};
        const int word = shift / 64;
        const int bit = shift % 64;
        scaled = bit == 0 ? limbs[word] : (limbs[word] >> bit) | (limbs[word + 1] << (64 - bit));
        const int halfPosition = shift - 1;
        half = ((limbs[halfPosition / 64] >> (halfPosition % 64)) & 1) != 0;
        belowHalf =
            (limbs[halfPosition / 64] & ((std::uint64_t{1} << (halfPosition % 64)) - 1)) != 0;
        for (int i = 0; i < halfPosition / 64; ++i) {
            belowHalf = belowHalf || limbs[i] != 0;
        }
    }
    bool up;
    if (scaled >= kTenTo18) {
        const std::uint64_t last = scaled % 10;
        digits18 = scaled / 10;
        firstDigitExponent = 18 - k;
        up = last > 5 || (last == 5 && (half || belowHalf || (digits18 & 1) != 0));
    } else if (scaled >= kTenTo17) {
        digits18 = scaled;
        firstDigitExponent = 17 - k;
        up = half && (belowHalf || (digits18 & 1) != 0);
    } else {
        return false;
    }
    if (up && ++digits18 == kTenTo18) {
        digits18 = kTenTo17;
        ++firstDigitExponent;
    }
    return true;
}

bool AppendSpecialValue(std::string& out, long double value) {
    if (std::isnan(value)) {
        out += "NAN";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
        return true;
    }
    return false;
}

// The grammar of a number text, before any value is formed.
struct ParsedNumber {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0;
};

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

std::optional<ParsedNumber> ParseNumberText(std::string_view text, char separator) {
    ParsedNumber parsed;
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && text[i] == ' ') {
        ++i;
    }
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        parsed.negative = text[i] == '-';
        ++i;
    }
    std::size_t start = i;
    while (i < end && IsDigit(text[i])) {
        ++i;
    }
    parsed.integerDigits = text.substr(start, i - start);
    bool hasSeparator = false;
    if (i < end && text[i] == separator) {
        hasSeparator = true;
        start = ++i;
        while (i < end && IsDigit(text[i])) {
            ++i;
        }
        parsed.fractionDigits = text.substr(start, i - start);
    }
    if (parsed.integerDigits.empty() && !hasSeparator) {
        return std::nullopt;
    }
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        std::int64_t exponent = 0;
        while (i < end && IsDigit(text[i])) {
            if (exponent < kExponentLimit) {
                exponent = exponent * 10 + (text[i] - '0');
            }
            ++i;
        }
        parsed.exponent = negativeExponent ? -exponent : exponent;
    }
    while (i < end && text[i] == ' ') {
        ++i;
    }
    if (i != end) {
        return std::nullopt;
    }
    return parsed;
}

long double SignedZero(bool negative) {
    return negative ? -0.0L : 0.0L;
}

// Correct rounding of a decimal of any length by glibc's strtold. The text
// carries no decimal separator, so the C library's locale plays no part.
long double DecimalDigitsToValue(bool negative, std::string_view digits, std::int64_t exponent) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return SignedZero(negative);
    }
    std::string canonical;
    canonical.reserve(digits.size() - first + 24);
    if (negative) {
        canonical += '-';
    }
    canonical.append(digits.substr(first));
    canonical += 'e';
    canonical += std::to_string(exponent);
    return std::strtold(canonical.c_str(), nullptr);
}

std::optional<long double> InRange(long double value) {
    if (std::isinf(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

Decimal RoundTo15DigitsExact(long double value) {
    if (value == 0) {
        return Decimal{};
    }
    // "%.17Le": one digit, the C library's radix character, 17 digits, 'e',
    // the exponent. Only the digits and the exponent are taken.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
    std::uint64_t digits18 = 0;
    const char* p = buffer;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (IsDigit(*p)) {
            digits18 = digits18 * 10 + static_cast<std::uint64_t>(*p - '0');
        }
    }
    const int firstDigitExponent = *p == 'e' ? std::atoi(p + 1) : 0;
    const Decimal decimal = RoundFrom18Digits(value < 0, digits18, firstDigitExponent);
    return StripTrailingZeros(decimal.negative, decimal.digits, decimal.exponent);
}

// A value with at most four decimals and at most 15 digits (an abscissa, a
// typed constant): if |v| * 10^4 comes out as an integer N below 10^15, the
// product was within N * 2^-64 of N, far less than half a unit of the 18th
// digit, so the 18 digits of v are N's followed by zeros and N * 10^-4 is
// the rounded value.
bool ShortDecimal(long double value, Decimal& decimal) {
    const long double scaled = std::fabs(value) * 1e4L;
    if (!(scaled >= 1.0L && scaled < 1e15L)) {
        return false;
    }
    std::uint64_t integer;
    if (!extended::IntegerAtLeastOne(scaled, integer)) {
        return false;
    }
    decimal = Decimal{value < 0, integer, -4};
    return true;
}

// The 15-digit rounding of a nonzero finite value by the fast forms, with
// trailing zeros kept; false where only the exact reference serves.
static bool FastRoundTo15Digits(long double value, Decimal& decimal) {
    if (ShortDecimal(value, decimal)) {
        return true;
    }
    std::uint64_t digits18;
    int firstDigitExponent;
    if (FastFirst18Digits(std::fabs(value), digits18, firstDigitExponent)) {
        decimal = RoundFrom18Digits(value < 0, digits18, firstDigitExponent);
        return true;
    }
    return false;
}

Decimal RoundTo15Digits(long double value) {
    Decimal decimal;
    if (value != 0 && FastRoundTo15Digits(value, decimal)) {
        return StripTrailingZeros(decimal.negative, decimal.digits, decimal.exponent);
    }
    return RoundTo15DigitsExact(value);
}

std::size_t FormatNumberText(char* text, const Decimal& decimal, char separator) {
    if (decimal.digits == 0) {
        text[0] = '0';
        return 1;
    }
    // The digits, at most 15 of them, end at digitBuffer + 16; copies below
    // move 16 bytes at a time and keep only what they need.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char digitBuffer[32];
    char* const digitsEnd = digitBuffer + 16;
    char* digits = digitsEnd;
    std::uint64_t rest = decimal.digits;
    while (rest >= 100) {
        digits -= 2;
        std::memcpy(digits, kPairs + 2 * (rest % 100), 2);
        rest /= 100;
    }
    if (rest >= 10) {
        digits -= 2;
        std::memcpy(digits, kPairs + 2 * rest, 2);
    } else {
        *--digits = static_cast<char>('0' + rest);
    }
    const int length = static_cast<int>(digitsEnd - digits);

    // The value is 0.d1d2... * 10^E. The longest text, "-0.000" and 15
    // digits, or a digit, a separator, 14 digits, "E-" and four digits, fits.
    const int E = decimal.exponent + length;
    char* p = text;
    auto put = [&p](const char* from, int count) {
        std::memcpy(p, from, 16);
        p += count;
    };
    auto zeros = [&p](int count) {
        if (count > 0) {
            std::memset(p, '0', 16);
            p += count;
        }
    };
    if (decimal.negative) {
        *p++ = '-';
    }
    if (E >= -3 && E <= 15) {
        const int integerLength = E > 0 ? E : 0;
        if (integerLength == 0) {
            *p++ = '0';
        } else if (integerLength >= length) {
            put(digits, length);
            zeros(integerLength - length);
        } else {
            put(digits, integerLength);
        }
        if (length > integerLength) {
            *p++ = separator;
            zeros(-E);
            put(digits + integerLength, length - integerLength);
        }
    } else {
        *p++ = digits[0];
        if (length > 1) {
            *p++ = separator;
            put(digits + 1, length - 1);
        }
        *p++ = 'E';
        int exponent = E - 1;
        if (exponent < 0) {
            *p++ = '-';
            exponent = -exponent;
        }
        char exponentDigits[8];
        char* first = exponentDigits + sizeof exponentDigits;
        do {
            *--first = static_cast<char>('0' + exponent % 10);
            exponent /= 10;
        } while (exponent != 0);
        while (first < exponentDigits + sizeof exponentDigits) {
            *p++ = *first++;
        }
    }
    return static_cast<std::size_t>(p - text);
}

void AppendNumberText(std::string& out, const Decimal& decimal, char separator) {
    char text[kNumberTextBuffer];
    out.append(text, FormatNumberText(text, decimal, separator));
}

std::string WriteNumberText(long double value, char separator) {
    std::string out;
    if (!AppendSpecialValue(out, value)) {
        AppendNumberText(out, RoundTo15Digits(value), separator);
    }
    return out;
}

std::string WriteNumberTextExact(long double value, char separator) {
    std::string out;
    if (!AppendSpecialValue(out, value)) {
        AppendNumberText(out, RoundTo15DigitsExact(value), separator);
    }
    return out;
}

long double DecimalToValue(bool negative, std::uint64_t digits, std::int64_t exponent) {
    if (digits == 0) {
        return SignedZero(negative);
    }
    // Clinger's fast path: an exact significand and an exact power of ten
    // meet in one correctly rounded multiplication or division.
    long double value;
    if (exponent >= 0 && exponent <= kExactPowers) {
        value = static_cast<long double>(digits) * kPowersOfTen[exponent];
    } else if (exponent < 0 && exponent >= -kExactPowers) {
        value = static_cast<long double>(digits) / kPowersOfTen[-exponent];
    } else if (exponent > kExactPowers && exponent - kExactPowers < 20 &&
               digits <= UINT64_MAX / kIntegerPowersOfTen[exponent - kExactPowers]) {
        value = static_cast<long double>(digits * kIntegerPowersOfTen[exponent - kExactPowers]) *
                kPowersOfTen[kExactPowers];
    } else {
        const std::string text = std::to_string(digits);
        return DecimalDigitsToValue(negative, text, exponent);
    }
    return negative ? -value : value;
}

long double RoundTrip(long double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    if (value == 0) {
        return 0.0L;  // written "0"
    }
    // Results of arithmetic seldom have few decimals: the general fast form
    // straight away.
    Decimal decimal;
    std::uint64_t digits18;
    int firstDigitExponent;
    if (FastFirst18Digits(std::fabs(value), digits18, firstDigitExponent)) {
        decimal = RoundFrom18Digits(value < 0, digits18, firstDigitExponent);
    } else {
        decimal = RoundTo15DigitsExact(value);
    }
    return DecimalToValue(decimal.negative, decimal.digits, decimal.exponent);
}

long double WrittenValue(long double value) {
    const Decimal decimal = RoundTo15Digits(value);
    return DecimalToValue(decimal.negative, decimal.digits, decimal.exponent);
}

long double WrittenValue(long double value, bool& exactInText) {
    Decimal decimal;
    if (value == 0 || !FastRoundTo15Digits(value, decimal)) [[unlikely]] {
        if (!std::isfinite(value)) {
            exactInText = false;
            return 0;
        }
        decimal = RoundTo15DigitsExact(value);
    }
    const long double written = DecimalToValue(decimal.negative, decimal.digits, decimal.exponent);
    // At least 10^exponent: from 10^-4931 on a normal value for certain
    // (the smallest is about 3.4 * 10^-4932); only near it is the value
    // itself looked at.
    exactInText = decimal.digits == 0 || decimal.exponent >= -4931 || IsExactInText(written);
    return written;
}

std::optional<long double> ReadNumberTextExact(std::string_view text, char separator) {
    const std::optional<ParsedNumber> parsed = ParseNumberText(text, separator);
    if (!parsed) {
        return std::nullopt;
    }
    std::string digits;
    digits.reserve(parsed->integerDigits.size() + parsed->fractionDigits.size());
    digits.append(parsed->integerDigits);
    digits.append(parsed->fractionDigits);
    const std::int64_t exponent =
        parsed->exponent - static_cast<std::int64_t>(parsed->fractionDigits.size());
    return InRange(DecimalDigitsToValue(parsed->negative, digits, exponent));
}

std::optional<long double> ReadNumberText(std::string_view text, char separator,
                                          bool* exactInText) {
    // One pass. Up to 19 significant digits fit a 64-bit integer; further
    // digits must be zeros for the fast form, or the exact reading takes over.
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && *p == ' ') {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    std::uint64_t digits = 0;
    int count = 0;
    std::int64_t exponent = 0;
    bool exact = true;
    auto take = [&](char character) {
        const unsigned digit = static_cast<unsigned>(character - '0');
        if (count == 0 && digit == 0) {
            return;
        }
        if (count < 19) {
            digits = digits * 10 + digit;
            ++count;
        } else {
            ++exponent;
            exact = exact && digit == 0;
        }
    };
    const char* const integerStart = p;
    for (; p < end && IsDigit(*p); ++p) {
        take(*p);
    }
    bool hasSeparator = false;
    if (p < end && *p == separator) {
        hasSeparator = true;
        for (++p; p < end && IsDigit(*p); ++p) {
            take(*p);
            --exponent;
        }
    }
    if (p == integerStart && !hasSeparator) {
        return std::nullopt;
    }
    if (p < end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        std::int64_t written = 0;
        for (; p < end && IsDigit(*p); ++p) {
            if (written < kExponentLimit) {
                written = written * 10 + (*p - '0');
            }
        }
        exponent += negativeExponent ? -written : written;
    }
    while (p < end && *p == ' ') {
        ++p;
    }
    if (p != end) {
        return std::nullopt;
    }
    if (!exact) {
        if (exactInText != nullptr) {
            *exactInText = false;
        }
        return ReadNumberTextExact(text, separator);
    }
    const long double value = DecimalToValue(negative, digits, exponent);
    if (std::isinf(value)) {
        return std::nullopt;
    }
    if (exactInText != nullptr) {
        *exactInText = count <= 15 && IsExactInText(value);
    }
    return value;
}

}  // namespace solver::number_text
