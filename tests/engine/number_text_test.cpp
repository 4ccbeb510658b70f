// The number writer and reader: their tables, the grammar, and the fast
// conversions against the exact references.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/detail/number_text.h"
#include "engine/solver.h"
#include "tests/support/case_name.h"
#include "tests/support/extended_values.h"
#include "tests/support/same_bits.h"
#include "tests/support/separator_guard.h"

namespace {

using kurvana::testing::ExtendedValues;
using kurvana::testing::SameBits;
using kurvana::testing::SeparatorGuard;
using kurvana::testing::WithSeparator;
using solver::ReadNumber;
using solver::WriteNumber;
namespace number_text = solver::number_text;

// Fixture for tests that depend on the decimal separator. The parameter is the separator in force
// during the test.
class NumberTextTest : public ::testing::TestWithParam<char> {
protected:
    // Built with the fixture and destroyed with it, so the setting is in place before the body
    // runs and undone even when an ASSERT leaves the body early.
    SeparatorGuard separator_{GetParam()};
};

// Runs each TEST_P of the fixture twice, once per separator.
INSTANTIATE_TEST_SUITE_P(Separators, NumberTextTest, ::testing::Values('.', ','),
                         kurvana::testing::CaseName{});

// Up to 15 significant digits are written, trailing zeros dropped. The rows fix where the plain
// form ends: 0.0001 and 123456789012345 are plain, 0.00001 and 1e15 take the "E" form. A negative
// zero loses its sign.
TEST_P(NumberTextTest, WriterTable) {
    const struct {
        // The last two rows hold for the 80-bit extended format, whose smallest denormal is
        // 2^-16445, about 3.645E-4951. A platform with another long double would need other texts.
        long double value;
        const char* text;
    } cases[] = {
        {0.5L, "0.5"},
        {-3.0L, "-3"},
        {1.0L / 3.0L, "0.333333333333333"},
        {3.141592653589793238462643383279502884L, "3.14159265358979"},
        {0.0001L, "0.0001"},
        {0.00001L, "1E-5"},
        {1.5e20L, "1.5E20"},
        {123456789012345.0L, "123456789012345"},
        {1e15L, "1E15"},
        {0.0L, "0"},
        {-0.0L, "0"},
        {100.0L, "100"},
        {1.5e14L, "150000000000000"},
        {-2.5e-20L, "-2.5E-20"},
        {0.000123456789012345678L, "0.000123456789012346"},
        {2.0L / 3.0L * 1e-4L, "6.66666666666667E-5"},
        // Rounding carries into a new digit and so into the "E" form.
        {999999999999999.5L, "1E15"},
        {0.99999999999999999L, "1"},
        // The half is judged on 18 digits: ...4549999 reads ...455 there.
        {0.1234567890123454999999L, "0.123456789012346"},
        {-0.1234567890123454999999L, "-0.123456789012346"},
        {0.12345678901234549L, "0.123456789012345"},
        {12345678901234567890.0L, "1.23456789012346E19"},
        {LDBL_MAX, "1.18973149535723E4932"},
        {LDBL_TRUE_MIN, "3.64519953188247E-4951"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WriteNumber(c.value), WithSeparator(c.text, GetParam())) << c.text;
    }
}

// A point without digits reads as zero, and an exponent without digits counts as absent: "1e-" is
// 1. The expected values are the compiler's own conversions of the literals, so the reader has to
// round as the compiler does.
TEST_P(NumberTextTest, ReaderAcceptsTheGrammar) {
    const struct {
        const char* text;
        long double value;
    } cases[] = {
        {"5.", 5.0L},
        {".5", 0.5L},
        {".", 0.0L},
        {".e", 0.0L},
        {"  -12.25  ", -12.25L},
        {"+7", 7.0L},
        {"2.5E-3", 2.5E-3L},
        {"2.5e+3", 2500.0L},
        {"1E", 1.0L},
        {"1e-", 1.0L},
        {"0.1", 0.1L},
        {"3.14159265358979", 3.14159265358979L},
        {"-2.5E20", -2.5e20L},
        {"1E-5", 1e-5L},
        {"000000000000000000000000000001.5", 1.5L},
        {"12345678901234567890123456789", 12345678901234567890123456789.0L},
        {"1E4932", 1e4932L},
        // Underflow is silent.
        {"1E-5000", 0.0L},
        {"1E-4950", 1e-4950L},
    };
    for (const auto& c : cases) {
        const std::optional<long double> value = ReadNumber(WithSeparator(c.text, GetParam()));
        // Has to be an ASSERT: the next line dereferences the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_TRUE(SameBits(*value, c.value)) << c.text;
    }
    // Checked through the sign bit because -0 == 0 holds. The reader keeps the sign that the
    // writer drops.
    EXPECT_TRUE(std::signbit(*ReadNumber("-0")));
}

// Spaces around a number are fine, a tab is not. Overflow gives no value, unlike underflow, which
// gives zero: "1.18973149535724E4932" is one unit in the last digit above the text written for
// LDBL_MAX and already too large.
TEST_P(NumberTextTest, ReaderRejectsWhatIsNoNumber) {
    const char* const cases[] = {
        "",    "-",     "+",    " ",   "1.2.3", "2-1",    "e5",      "1 2",
        "\t1", "1e5e5", "0x10", "inf", "nan",   "1E5000", "-1E5000", "1.18973149535724E4932",
        "1#",  "#1"};
    for (const char* text : cases) {
        EXPECT_FALSE(ReadNumber(WithSeparator(text, GetParam())).has_value()) << text;
    }
    // The other separator is no separator.
    EXPECT_FALSE(ReadNumber(GetParam() == '.' ? "1,5" : "1.5").has_value());
}

TEST(NumberTextSeparatorTest, OnlyDotAndCommaCanBeSet) {
    // Besides characters that number texts or the "#" marks use, the list has the neighbours of
    // the two allowed ones: in ASCII '-' lies between ',' and '.', and '/' follows '.'.
    for (const char bad : {'5', '#', '-', 'E', ' ', '/'}) {
        EXPECT_THROW(solver::SetDecimalSeparator(bad), std::invalid_argument) << bad;
    }
    {
        SeparatorGuard guard(',');
        EXPECT_EQ(solver::DecimalSeparator(), ',');
    }
    // Back to the locale's; the test program runs in the "C" locale.
    EXPECT_EQ(solver::DecimalSeparator(), '.');
}

// Values of every kind the engine meets, with the boundaries of the fast
// conversions inside the ranges, drawn from the tests' one random source.
class ValueSource {
public:
    // The same seed gives the same sequence of values, so a failure comes back on the next run.
    explicit ValueSource(std::uint64_t seed) : values_(seed) {}

    // One draw out of 100 picks the kind, so the widths of the ranges below are percentages; a new
    // kind has to take its share from another.
    long double Next() {
        const std::uint64_t kind = values_.Bits() % 100;
        long double value;
        if (kind < 20) {
            // The bounds are binary exponents, as the "whole range" call below shows with the
            // limits of the extended format.
            value = values_.Normal(-140, 66);  // the fast writer's window and beyond
        } else if (kind < 30) {
            // Short binary fractions have exact decimal expansions, so exact
            // ties at the 18th digit occur among them.
            const std::uint64_t integer = values_.Bits() >> (2 + values_.Bits() % 24);
            // The shift by 2 to 25 leaves at most 62 bits, which fit the 64-bit significand, so
            // neither the conversion nor the scaling by up to 2^-11 rounds. An integer of 5 with a
            // scale of 1 gives exactly 2.5.
            value = std::ldexp(static_cast<long double>(integer),
                               -static_cast<int>(values_.Bits() % 12));
        } else if (kind < 32) {
            value = values_.Normal(-16445, 16383);  // the whole range
        } else if (kind < 50) {
            // Abscissas i / Edin * Zena.
            const auto i = static_cast<long double>(static_cast<int>(values_.Bits() % 2003) - 1001);
            // At least 1, so the division below is defined.
            const auto edin = static_cast<long double>(1 + values_.Bits() % 200);
            const long double zena = kZenas[values_.Bits() % (sizeof kZenas / sizeof kZenas[0])];
            // Both operations round, so results lie close to short decimals without hitting them
            // exactly: 7 / 20 * 0.1 comes out at or next to 0.035. With i = 0 the value is a zero,
            // which the sign draw at the end can make negative.
            value = i / edin * zena;
        } else if (kind < 70) {
            // Arguments for the functions a formula may call; their results have full significands
            // with no decimal pattern.
            const long double a = values_.Normal(-20, 8);
            switch (values_.Bits() % 5) {
                case 0:
                    value = std::sin(a);
                    break;
                case 1:
                    // The division keeps the results moderate: for a = 256 the exponent is 16.
                    value = std::exp(a / 16);
                    break;
                case 2:
                    // The addend keeps the argument above zero and is far too small to change an a
                    // of this range.
                    value = std::log(std::fabs(a) + 1e-30L);
                    break;
                case 3:
                    value = std::sqrt(std::fabs(a));
                    break;
                default:
                    value = std::atan2(a, 1.0L) * a;
                    break;
            }
        } else if (kind < 90) {
            // Near a half at the 15th digit: digits ...d5 followed by a small
            // excess of either sign at the 18th digit or beyond.
            const std::uint64_t digits =
                100'000'000'000'000ULL + values_.Bits() % 900'000'000'000'000ULL;
            const int exponent = static_cast<int>(values_.Bits() % 60) - 40;
            // The integer is scaled by a power of ten: digits 123456789012345 and exponent 0 give
            // 1234567890123455, a half at the 15th digit.
            const long double half = number_text::DecimalToValue(false, digits * 10 + 5, exponent);
            // The distance to the next value up; 2 * half merely names a direction.
            const long double ulp = std::nextafter(half, 2 * half) - half;
            // Moves by -4 to 4 steps. For 1234567890123455 a step is 2^-13, so four make about
            // 0.0005, while the 18th digit counts 0.01: at 18 digits all nine neighbours still
            // read as the half.
            value = half + static_cast<long double>(static_cast<int>(values_.Bits() % 9) - 4) * ulp;
        } else {
            // Near a tie at the 18th digit.
            const std::uint64_t digits =
                100'000'000'000'000'000ULL + values_.Bits() % 900'000'000'000'000'000ULL;
            const int exponent = static_cast<int>(values_.Bits() % 40) - 36;
            // Adds half a unit of the last of 18 digits: with exponent 0, 5 * 10^-1 = 0.5.
            const long double tie = number_text::DecimalToValue(false, digits, exponent) +
                                    number_text::DecimalToValue(false, 5, exponent - 1);
            const long double ulp = std::nextafter(tie, 2 * tie) - tie;
            // Moves by -2 to 2 steps, so the computed tie itself is among the results.
            value = tie + static_cast<long double>(static_cast<int>(values_.Bits() % 5) - 2) * ulp;
        }
        return (values_.Bits() & 1) != 0 ? -value : value;
    }

    // Random text that the grammar accepts, with 1 to 26 digits and so often more than 64 bits can
    // hold.
    std::string DigitText(char separator) {
        std::string text;
        if (values_.Bits() % 3 == 0) {
            text += values_.Bits() % 2 != 0 ? '-' : '+';
        }
        const int length = 1 + static_cast<int>(values_.Bits() % 26);
        // May equal length; the loop then never meets it and the text has no separator. At 0 the
        // text starts with the separator.
        const int point = static_cast<int>(values_.Bits() % (length + 1));
        for (int i = 0; i < length; ++i) {
            if (i == point) {
                text += separator;
            }
            // A quarter of the digits are forced to zero, which makes leading, trailing and inner
            // runs of zeros common.
            text += static_cast<char>('0' + (values_.Bits() % 4 == 0 ? 0 : values_.Bits() % 10));
        }
        if (values_.Bits() % 2 == 0) {
            text += values_.Bits() % 2 != 0 ? 'E' : 'e';
            // From -60 to 60. A positive exponent gets no "+", since to_string writes none.
            text += std::to_string(static_cast<int>(values_.Bits() % 121) - 60);
        }
        return text;
    }

    // Raw bits from the same sequence, for choices a test makes itself.
    std::uint64_t operator()() { return values_.Bits(); }

private:
    // 0.1 and 0.001 have no exact binary form, the other factors do.
    static constexpr long double kZenas[] = {1.0L, 0.1L, 0.5L, 2.0L, 0.001L, 1000.0L, 0.25L};

    ExtendedValues values_;
};

TEST(NumberTextDifferentialTest, FastWriterAgreesWithTheExactOne) {
    ValueSource source(20240611);
    for (int i = 0; i < 1'000'000; ++i) {
        const long double value = source.Next();
        const number_text::Decimal fast = number_text::RoundTo15Digits(value);
        const number_text::Decimal exact = number_text::RoundTo15DigitsExact(value);
        // Compares the rounded digits before any layout, so a difference here lies in the rounding
        // and not in the text form.
        ASSERT_TRUE(fast.negative == exact.negative && fast.digits == exact.digits &&
                    fast.exponent == exact.exponent)
            << number_text::WriteNumberTextExact(value, '.') << " fast "
            << number_text::WriteNumberText(value, '.');
    }
}

TEST(NumberTextDifferentialTest, FastReaderAgreesWithTheExactOne) {
    ValueSource source(77);
    for (int i = 0; i < 1'000'000; ++i) {
        const char separator = i % 2 == 0 ? '.' : ',';
        // Half the texts are what the writer produces, the other half are free digit strings the
        // writer would not produce.
        const std::string text = source() % 2 == 0
                                     ? number_text::WriteNumberText(source.Next(), separator)
                                     : source.DigitText(separator);
        const std::optional<long double> fast = number_text::ReadNumberText(text, separator);
        const std::optional<long double> exact = number_text::ReadNumberTextExact(text, separator);
        // Both readers may refuse a text, but then they must agree; only after that are the values
        // compared.
        ASSERT_EQ(fast.has_value(), exact.has_value()) << text;
        if (fast) {
            ASSERT_TRUE(SameBits(*fast, *exact)) << text;
        }
    }
}

TEST(NumberTextDifferentialTest, RoundTripIsReadingTheWrittenText) {
    ValueSource source(5);
    for (int i = 0; i < 200'000; ++i) {
        const long double value = source.Next();
        // The dereference needs each written text to be readable. That holds up to LDBL_MAX, whose
        // 15 digits round down and so stay in range.
        const long double read =
            *number_text::ReadNumberTextExact(number_text::WriteNumberTextExact(value, '.'), '.');
        ASSERT_TRUE(SameBits(number_text::RoundTrip(value), read))
            << number_text::WriteNumberTextExact(value, '.');
    }
}

// A substituted number is formed from the writer's rounding without its
// text; it must be what reading the text back gives.
TEST(NumberTextDifferentialTest, WrittenValueIsReadingTheWrittenText) {
    ValueSource source(11);
    for (int i = 0; i < 200'000; ++i) {
        const long double value = source.Next();
        // The reader refuses "inf" and "nan", so there would be no value to compare with; these
        // are handled after the loop.
        if (!std::isfinite(value)) {
            continue;
        }
        bool exactInText = false;
        const std::optional<long double> read = number_text::ReadNumberText(
            number_text::WriteNumberText(value, '.'), '.', &exactInText);
        ASSERT_TRUE(SameBits(number_text::WrittenValue(value), *read))
            << number_text::WriteNumberTextExact(value, '.');
        // Starts as the opposite of the expected answer, so a call that leaves the flag alone
        // fails the comparison below.
        bool writtenExactInText = !exactInText;
        ASSERT_TRUE(SameBits(number_text::WrittenValue(value, writtenExactInText), *read));
        ASSERT_EQ(writtenExactInText, exactInText) << number_text::WriteNumberTextExact(value, '.');
    }
    for (const long double special : {std::numeric_limits<long double>::infinity(),
                                      -std::numeric_limits<long double>::infinity(),
                                      std::numeric_limits<long double>::quiet_NaN()}) {
        // Starts as true, so the check passes only if the call itself clears the flag.
        bool exactInText = true;
        number_text::WrittenValue(special, exactInText);
        EXPECT_FALSE(exactInText);
    }
}

}  // namespace
