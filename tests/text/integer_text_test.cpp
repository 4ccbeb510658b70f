/*
 * Checks the conversion of text to a 32-bit integer in its two forms, one that returns an empty
 * optional on failure and one that throws an error naming the text, and then the punctuation of
 * error reports. A table drives the first form, with one test for each row; the throwing form is
 * checked for its message and one value.
 */
#include "text/integer_text.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/case_name.h"
#include "text/errors.h"

namespace kurvana {
namespace {

struct ConversionCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the text in a failure message
// instead of the bytes of the struct.
void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class StrToIntTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(StrToIntTest, ConvertsLikeTheClassLibrary) {
    EXPECT_EQ(TryStrToInt(GetParam().text), GetParam().expected);
}

constexpr std::nullopt_t kFails = std::nullopt;

// A minus negates the value of the 32-bit pattern: "$FFFFFFFF" is -1, so "-$FFFFFFFF" is 1.
// Leading zeros do not count towards the 32 bits, so "$00000000FFFFFFFF" converts while
// "$100000000", which needs a 33rd bit, fails.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToIntTest,
    ::testing::Values(
        ConversionCase{"5", 5}, ConversionCase{" 5", 5}, ConversionCase{"   -12", -12},
        ConversionCase{"+7", 7}, ConversionCase{"007", 7}, ConversionCase{"0", 0},
        ConversionCase{"-0", 0}, ConversionCase{"5 ", kFails}, ConversionCase{"", kFails},
        ConversionCase{" ", kFails}, ConversionCase{"-", kFails}, ConversionCase{"+-5", kFails},
        ConversionCase{"- 5", kFails}, ConversionCase{"\t5", kFails}, ConversionCase{"5x", kFails},
        ConversionCase{"1.0", kFails}, ConversionCase{"1e3", kFails}, ConversionCase{"abc", kFails},
        // Hexadecimal after "$", "x", "X", "0x", "0X", digits in either case.
        ConversionCase{"$10", 16}, ConversionCase{"0x10", 16}, ConversionCase{"0X1f", 31},
        ConversionCase{"x10", 16}, ConversionCase{"XaB", 171}, ConversionCase{" $Ff", 255},
        ConversionCase{"-0x10", -16}, ConversionCase{"-$10", -16}, ConversionCase{"+x10", 16},
        ConversionCase{"$", kFails}, ConversionCase{"0x", kFails}, ConversionCase{"x", kFails},
        ConversionCase{"$g", kFails}, ConversionCase{"$-5", kFails}, ConversionCase{"$ 5", kFails},
        ConversionCase{"0x10 ", kFails}, ConversionCase{"00x10", kFails},
        // The 32-bit range: decimal exactly, hexadecimal as a 32-bit pattern.
        ConversionCase{"2147483647", 2147483647}, ConversionCase{"2147483648", kFails},
        ConversionCase{"-2147483648", INT32_MIN}, ConversionCase{"-2147483649", kFails},
        ConversionCase{"99999999999999999999", kFails}, ConversionCase{"$7FFFFFFF", INT32_MAX},
        ConversionCase{"$80000000", INT32_MIN}, ConversionCase{"$FFFFFFFF", -1},
        ConversionCase{"$00000000FFFFFFFF", -1}, ConversionCase{"-$FFFFFFFF", 1},
        ConversionCase{"$100000000", kFails}, ConversionCase{"$FF000000", -16777216}),
    kurvana::testing::CaseNameFromText(&ConversionCase::text));

TEST(StrToIntTest, StopsAtNothingButTheEnd) {
    // The length 3 is passed because a view made from the bare literal would end at the zero byte
    // and convert as "5". The split keeps the 1 out of the octal escape.
    EXPECT_EQ(TryStrToInt(std::string_view("5\0"
                                           "1",
                                           3)),
              std::nullopt);
}

TEST(StrToIntTest, ThrowsTheClassLibraryMessageWithTheWholeText) {
    try {
        StrToInt(" 12a");
        FAIL();
    } catch (const ConvertError& error) {
        EXPECT_STREQ(error.what(), "' 12a' is not a valid integer value");
    }
    EXPECT_EQ(StrToInt("-$10"), -16);
}

TEST(ErrorReportTextTest, AppendsAFullStopUnlessThereIsOne) {
    EXPECT_EQ(ErrorReportText("Unable to write to /x"), "Unable to write to /x.");
    EXPECT_EQ(ErrorReportText("Disk full."), "Disk full.");
    // Only a full stop counts as an ending; other punctuation still gets one added.
    EXPECT_EQ(ErrorReportText("Error!"), "Error!.");
    EXPECT_EQ(ErrorReportText(""), ".");
}

}  // namespace
}  // namespace kurvana
