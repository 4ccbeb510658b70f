// Preparation and substitution of formulas.
#include <gtest/gtest.h>

#include <string>

#include "engine/solver.h"
#include "tests/support/case_name.h"
#include "tests/support/prepared.h"
#include "tests/support/separator_guard.h"

namespace {

using kurvana::testing::Prepared;
using kurvana::testing::SeparatorGuard;
using kurvana::testing::WithSeparator;

class PrepareTest : public ::testing::TestWithParam<char> {
protected:
    char separator() const { return GetParam(); }
    SeparatorGuard separator_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Separators, PrepareTest, ::testing::Values('.', ','),
                         kurvana::testing::CaseName{});

// Every intermediate text of the worked example prepares to the same result:
// each step leaves what the steps before it produced alone.
TEST_P(PrepareTest, WorkedExampleStepByStep) {
    const std::string prepared =
        WithSeparator("#2.5#*sin(#x#)+abs(#x#)/#3.14159265358979#", separator());
    for (const char* step :
         {"2,5 * Sin(X) + |x| : PI", "2,5*Sin(X)+|x|:PI", "2,5*sin(x)+|x|:pi", "2.5*sin(x)+|x|:pi",
          "2.5*sin(x)+|x|:3.14159265358979", "2.5*sin(x)+|x|/3.14159265358979",
          "2.5*sin(x)+abs(x)/3.14159265358979"}) {
        EXPECT_EQ(Prepared(step), prepared) << step;
    }
}

TEST_P(PrepareTest, EdgeCases) {
    const struct {
        const char* formula;
        const char* prepared;
    } cases[] = {
        {"X", "#x#"},
        {"x", "#x#"},
        {"Sin", "sin"},
        {"\xC0\xE0x", "\xC0\xE0#x#"},  // Cyrillic letters keep their case
        {"3 4", "#34#"},
        {"2x", "#2x#"},
        {"1e5", "#1#e#5#"},
        {"6:2*x", "#6#/#2#*#x#"},
        {"|x", "abs(#x#"},
        {"||", "abs()"},
        {"||x|-1|", "abs()#x#abs(-#1#)"},
        {"exp(x)", "exp(#x#)"},
        {"EXP X", "exp#x#"},
        // Only the x between an "e" and a "p" belongs to a name.
        {"exp", "exp"},
        {"expx", "exp#x#"},
        {"xexp", "#x#exp"},
        {"2exp(x)", "#2#exp(#x#)"},
        {"eexpx", "eexp#x#"},
        {"xpx", "#x#p#x#"},
        {"exxp", "e#xx#p"},
        {"2pi", "#23.14159265358979#"},
        {"Pix", "#3.14159265358979x#"},
        {"ppii", "p#3.14159265358979#i"},
        {"2#3", "#2###3#"},
        {"2.5+0,5", "#2.5#+#0.5#"},
        {"\t1", "\t#1#"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Prepared(c.formula), WithSeparator(c.prepared, separator())) << c.formula;
    }
}

TEST_P(PrepareTest, MarksTheCallersCharactersOnly) {
    std::string text = "a+x+t";
    solver::CharSet extra;
    extra.set('t');
    solver::PrepareExpression(text, extra);
    EXPECT_EQ(text, "a+x+#t#");
}

TEST_P(PrepareTest, SubstituteReplacesTheVariableButNotTheXOfExp) {
    const struct {
        const char* formula;
        long double x;
        const char* substituted;
    } cases[] = {
        {"2,5 * Sin(X) + |x| : PI", -4.0L, "#2.5#*sin(#-4#)+abs(#-4#)/#3.14159265358979#"},
        {"x", 0.00002L, "#2E-5#"},
        {"exp(x)", 1.0L, "exp(#1#)"},
        {"2x", 1.5L, "#21.5#"},
        {"2x", -1.0L, "#2-1#"},
        {"xx", 0.5L, "#0.50.5#"},
        {"x", -2.5e20L, "#-2.5E20#"},
    };
    for (const auto& c : cases) {
        const std::string prepared = Prepared(c.formula);
        const std::string copy = prepared;
        EXPECT_EQ(solver::SubstituteVariable(prepared, 'x', c.x),
                  WithSeparator(c.substituted, separator()))
            << c.formula;
        EXPECT_EQ(prepared, copy);
    }
}

// A letter that the number text itself contains is replaced once, not
// searched for again in what replaced it (which would never end).
TEST_P(PrepareTest, SubstituteEndsWhenTheNumberTextContainsTheLetter) {
    EXPECT_EQ(solver::SubstituteVariable("#E#+#E#", 'E', 1e20L), "#1E20#+#1E20#");
    EXPECT_EQ(solver::SubstituteVariable("#1#", '1', 10.0L), "#10#");
}

}  // namespace
