// The checks of a typed formula before it is plotted: the length its record
// can keep, and digits that substitution would glue to x or pi.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fakes.h"
#include "function_list/typed_text.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

struct GlueCase {
    const char* text;
    const char* place;    // the place the box names, nullptr: accepted
    const char* written;  // how the box says to write it
};

class MissingMultiplicationTest : public ::testing::TestWithParam<GlueCase> {};

// The text is converted to the engine's CP1251 first, and the refusal is converted back, so the
// expected message can be written in UTF-8.
TEST_P(MissingMultiplicationTest, NamesTheFirstPlaceWhereDigitsWouldRunIntoX) {
    const GlueCase& c = GetParam();
    const std::optional<std::string> refusal = MissingMultiplication(ToCp1251(c.text));
    if (c.place == nullptr) {
        // The message after the comparison is evaluated only if it fails, and then refusal holds a
        // value, so the dereference is valid.
        EXPECT_EQ(refusal, std::nullopt) << Cp1251ToUtf8(*refusal);
        return;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(Cp1251ToUtf8(*refusal), std::string("Пропущен знак умножения: «") + c.place +
                                          "». Запишите " + c.written + ".");
}

// The named place keeps the text as typed, while the advice drops spaces inside a number or name:
// "1 0 P I" becomes "10*PI". With two faulty places the first is named: "sin(12x)-x2" reports 12x.
// Letter case is kept, as in 3X. A space does not separate digits from x, but a tab does, so
// "2\tx" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Texts, MissingMultiplicationTest,
    ::testing::Values(
        // Refused: the substituted value and the digits would make one number.
        GlueCase{"2x", "2x", "2*x"}, GlueCase{"2pi", "2pi", "2*pi"}, GlueCase{"x2", "x2", "x*2"},
        GlueCase{"xx", "xx", "x*x"}, GlueCase{"1,5x", "1,5x", "1,5*x"},
        GlueCase{"x.5", "x.5", "x*.5"}, GlueCase{"pix", "pix", "pi*x"},
        GlueCase{"2 x", "2 x", "2*x"}, GlueCase{"x^2+3X", "3X", "3*X"},
        GlueCase{"sin(12x)-x2", "12x", "12*x"}, GlueCase{"1 0 P I", "1 0 P I", "10*PI"},
        GlueCase{"x25+1", "x25", "x*25"}, GlueCase{"exp2x", "2x", "2*x"},
        // Accepted: what the language does with them is what it says.
        GlueCase{"3sin(x)", nullptr, nullptr}, GlueCase{"x(1)", nullptr, nullptr},
        GlueCase{"2(3)", nullptr, nullptr}, GlueCase{"2*x", nullptr, nullptr},
        GlueCase{"x^2", nullptr, nullptr}, GlueCase{"10^5", nullptr, nullptr},
        GlueCase{"exp(x)", nullptr, nullptr}, GlueCase{"2exp(x)", nullptr, nullptr},
        GlueCase{"expx", nullptr, nullptr}, GlueCase{"x*pi", nullptr, nullptr},
        GlueCase{"1e5", nullptr, nullptr}, GlueCase{"(x)2", nullptr, nullptr},
        GlueCase{"2\tx", nullptr, nullptr}, GlueCase{"", nullptr, nullptr}),
    CaseNameFromText(&GlueCase::text));

// A text length and whether it must be refused. The cases stand on both sides of the limit: 100
// characters still fit, 101 do not.
struct RecordLengthCase {
    const char* name;
    std::size_t length;
    bool refused;
};

class TooLongForRecordTest : public ::testing::TestWithParam<RecordLengthCase> {};

TEST_P(TooLongForRecordTest, RefusesWhatTheRecordCannotKeep) {
    const RecordLengthCase& c = GetParam();
    // A run of x would also fail the multiplication check; calling TooLongForRecord directly keeps
    // this test to the length alone.
    const std::optional<std::string> refusal = TooLongForRecord(std::string(c.length, 'x'));
    ASSERT_EQ(refusal.has_value(), c.refused);
    if (c.refused) {
        EXPECT_EQ(Cp1251ToUtf8(*refusal),
                  "Выражение длиннее 100 символов и не помещается в список функций.");
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, TooLongForRecordTest,
                         ::testing::Values(RecordLengthCase{"NinetyNine", 99, false},
                                           RecordLengthCase{"Hundred", 100, false},
                                           RecordLengthCase{"HundredAndOne", 101, true},
                                           RecordLengthCase{"ThreeHundredAndEighty", 380, true}),
                         CaseName{});

TEST(BuildRefusal, SaysTheLengthBeforeTheGluedDigits) {
    // 102 characters that break both rules, so the result shows which check comes first. Comparing
    // with the two functions' own results keeps the message texts out of this test.
    const std::string longAndGlued = "2x" + std::string(100, '+');
    EXPECT_EQ(BuildRefusal(longAndGlued), TooLongForRecord(longAndGlued));
    EXPECT_EQ(BuildRefusal("2x"), MissingMultiplication("2x"));
    EXPECT_EQ(BuildRefusal("2*x"), std::nullopt);
}

// A typed text and what is left of it to build.
struct PrefixCase {
    const char* text;
    const char* built;
};

class WithoutListPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(WithoutListPrefixTest, DropsALeadingYEqualsAsTheListShowsIt) {
    EXPECT_EQ(WithoutListPrefix(GetParam().text), GetParam().built);
}

// The prefix goes in either case and with spaces around its parts, and may leave nothing: "y="
// becomes an empty text. It has to be a y at the start followed by an equals sign, so "yx", "y",
// "x=y" and "2*y=x" stay whole.
INSTANTIATE_TEST_SUITE_P(Texts, WithoutListPrefixTest,
                         ::testing::Values(PrefixCase{"y=sin(x)", "sin(x)"}, PrefixCase{"Y=x", "x"},
                                           PrefixCase{" y = x^2", "x^2"}, PrefixCase{"y=", ""},
                                           PrefixCase{"sin(x)", "sin(x)"}, PrefixCase{"yx", "yx"},
                                           PrefixCase{"x=y", "x=y"}, PrefixCase{"y", "y"},
                                           PrefixCase{"2*y=x", "2*y=x"}),
                         CaseNameFromText(&PrefixCase::text));

}  // namespace
}  // namespace kurvana::testing
