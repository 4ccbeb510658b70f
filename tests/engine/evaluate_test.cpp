// The evaluator: the worked example, tables of outcomes by topic (operators,
// parentheses, numbers side by side, functions, domains, powers, failures),
// the two failure classes, deep nesting and long inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/detail/nesting.h"
#include "engine/solver.h"
#include "tests/support/case_name.h"
#include "tests/support/prepared.h"
#include "tests/support/separator_guard.h"

namespace {

using kurvana::testing::Prepared;
using kurvana::testing::SeparatorGuard;
using kurvana::testing::WithSeparator;
using solver::ArithmeticError;
using Kind = solver::ArithmeticError::Kind;

long double Evaluate(const std::string& formula, long double x) {
    return solver::EvaluateExpression(solver::SubstituteVariable(Prepared(formula), 'x', x));
}

long double Read(const std::string& text) {
    return *solver::ReadNumber(text);
}

// What an evaluation comes to: the number text of its value, "Error!", or
// the message of an arithmetic failure.
std::string Outcome(const std::string& formula, long double x) {
    try {
        return solver::WriteNumber(Evaluate(formula, x));
    } catch (const solver::Error& error) {
        return error.what();
    } catch (const ArithmeticError& error) {
        return error.what();
    }
}

// A formula, the x it is evaluated at and what that comes to (Outcome), all
// written with "." as the separator.
struct OutcomeRow {
    const char* formula;
    long double x;
    const char* outcome;
};

class EvaluateTest : public ::testing::TestWithParam<char> {
protected:
    char separator() const { return GetParam(); }

    // Every row, in the separator of the test.
    void ExpectOutcomes(std::span<const OutcomeRow> rows) const {
        for (const OutcomeRow& row : rows) {
            EXPECT_EQ(Outcome(WithSeparator(row.formula, separator()), row.x),
                      WithSeparator(row.outcome, separator()))
                << row.formula << " at x = " << solver::WriteNumber(row.x);
        }
    }

    SeparatorGuard separator_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Separators, EvaluateTest, ::testing::Values('.', ','),
                         kurvana::testing::CaseName{});

// Each working text of the worked example evaluates to the same value; the
// last two rows show that it is the sum of the two 15-digit terms.
TEST_P(EvaluateTest, WorkedExample) {
    const long double expected = Read(WithSeparator("1.89200623826982", separator())) +
                                 Read(WithSeparator("1.27323954473516", separator()));
    for (const char* text :
         {"#2.5#*sin(#-4#)+abs(#-4#)/#3.14159265358979#",
          "#2.5#*sin#-4#+abs(#-4#)/#3.14159265358979#", "#2.5#*sin#-4#+abs#-4#/#3.14159265358979#",
          "#2.5#*sin#-4#+#4#/#3.14159265358979#",
          "#2.5#*#0.756802495307928#+#4#/#3.14159265358979#",
          "#1.89200623826982#+#4#/#3.14159265358979#", "#1.89200623826982#+#1.27323954473516#"}) {
        EXPECT_EQ(solver::EvaluateExpression(WithSeparator(text, separator())), expected) << text;
    }
    EXPECT_EQ(Evaluate("2,5 * Sin(X) + |x| : PI", -4.0L), expected);
    EXPECT_EQ(solver::WriteNumber(expected), WithSeparator("3.16524578300498", separator()));
}

TEST_P(EvaluateTest, Operators) {
    const OutcomeRow rows[] = {
        {"2+3*4", 0, "14"},
        {"8/2*4", 0, "16"},
        {"8/2/4", 0, "1"},
        // A sign stands only at the start of a term, and as many as wanted.
        {"2*-3", 0, "Error!"},
        {"2^-1", 0, "Error!"},
        {"2*(-3)", 0, "-6"},
        {"+-+x", 1.5L, "-1.5"},
        {"5+-3", 0, "2"},
        {"--x", 2, "2"},
        // An operator needs a number on both sides.
        {"2*", 0, "Error!"},
        {"*2", 0, "Error!"},
        {"2+", 0, "Error!"},
    };
    ExpectOutcomes(rows);
}

// Missing closing parentheses are added at the end; anything else that does
// not pair up, or pairs up around nothing, fails.
TEST_P(EvaluateTest, Parentheses) {
    const OutcomeRow rows[] = {
        {"((x+1", 2, "3"},   {"2*(3+(4", 0, "14"},  {"x)", 1, "Error!"},
        {"()", 0, "Error!"}, {"(())", 0, "Error!"},
    };
    ExpectOutcomes(rows);
}

TEST_P(EvaluateTest, AbsoluteValueBars) {
    const OutcomeRow rows[] = {
        {"|x|-|x-1|", -1, "-1"},
        {"|x", -3, "3"},
        {"||", 0, "Error!"},
        {"||x|-1|", 2, "Error!"},
    };
    ExpectOutcomes(rows);
}

// There is no implicit multiplication: what stands side by side is added,
// and digits glued to the substituted x run into its number.
TEST_P(EvaluateTest, NumbersSideBySide) {
    const OutcomeRow rows[] = {
        {"2(3)", 0, "5"},
        {"(2)(3)", 0, "5"},
        {"x(x+1)", 2, "5"},
        {"2x", 1.5L, "21.5"},
        {"2x", -1, "Error!"},
        {"2pi", 0, "23.1415926535898"},
        {"2exp(x)+x", 1, "5.71828182845905"},
    };
    ExpectOutcomes(rows);
}

TEST_P(EvaluateTest, NumberTexts) {
    const OutcomeRow rows[] = {
        {"1.2.3", 0, "Error!"},  {"1e5", 0, "Error!"}, {"x*1E5", 1, "Error!"}, {"2#3", 0, "Error!"},
        {"x", 0.00002L, "2E-5"}, {"", 0, "Error!"},    {"   ", 0, "Error!"},
    };
    ExpectOutcomes(rows);
}

TEST_P(EvaluateTest, Functions) {
    const OutcomeRow rows[] = {
        {"ln(1)", 0, "0"},
        {"lg(0.000001)", 0, "-6"},
        {"tg(0)", 0, "0"},
        {"tg(1)", 0, "1.5574077246549"},
        {"ctg(1)", 0, "0.642092615934331"},
        {"cos(0)", 0, "1"},
        {"arcsin(1)", 0, "1.5707963267949"},
        {"arccos(-1)", 0, "3.14159265358979"},
        {"arctg(1)", 0, "0.785398163397448"},
        {"arcctg(0)", 0, "1.5707963267949"},
        {"arcctg(-1)", 0, "2.35619449019234"},
        {"exp(1)", 0, "2.71828182845905"},
        {"sin(-x)", 1, "-0.841470984807897"},
    };
    ExpectOutcomes(rows);
}

// A function's name may run straight into its argument; anything else glued
// to a name, and a name the evaluator does not know, fails.
TEST_P(EvaluateTest, Names) {
    const OutcomeRow rows[] = {
        {"expx", 1, "2.71828182845905"}, {"xexp", 1, "Error!"}, {"eexpx", 1, "Error!"},
        {"pipipi", 0, "Error!"},         {"y", 0, "Error!"},    {"sinh(x)", 1, "Error!"},
    };
    ExpectOutcomes(rows);
}

// A function without parentheses takes the number right after it, and a
// power after that raises the function's value. A chain of them works only
// where the inner function is taken first: functions are taken by their
// rank, not by their place in the text.
TEST_P(EvaluateTest, FunctionsWithoutParentheses) {
    const OutcomeRow rows[] = {
        {"sin x^2", 1, "0.708073418273572"},
        {"2^sin x", 1, "1.79187622382792"},
        {"cos sin x", 1, "Error!"},
        {"ln ln x", 3, "Error!"},
        {"sin cos x", 1, "0.514395258523549"},
        {"sin-x", 1, "Error!"},
        {"abs sin x", -1, "Error!"},
        {"sin abs x", -1, "0.841470984807897"},
    };
    ExpectOutcomes(rows);
}

// Outside a function's domain, and within the tolerance around its edges,
// the evaluation fails with Error.
TEST_P(EvaluateTest, Domains) {
    const OutcomeRow rows[] = {
        {"1/0.000009", 0, "Error!"},
        {"1/0.00002", 0, "50000"},
        {"1/(-0.00002)", 0, "-50000"},
        {"ln(0.000001)", 0, "Error!"},
        {"lg(0)", 0, "Error!"},
        {"tg(pi/2)", 0, "Error!"},
        {"ctg(0)", 0, "Error!"},
        {"arcsin(1.0000001)", 0, "Error!"},
        {"arccos(-1.0000001)", 0, "Error!"},
    };
    ExpectOutcomes(rows);
}

// Sine and cosine of arguments from 2^63 on are 0. A parenthesised part is
// rounded to 15 digits: 9.22337203685478E18.
TEST_P(EvaluateTest, LargeArguments) {
    const OutcomeRow rows[] = {
        {"sin(9223372036854775807)", 0, "0"},
        {"sin 9223372036854775807", 0, "0.530335266220224"},
        {"sin 9223372036854775808", 0, "0"},
        {"tg 9223372036854775808", 0, "Error!"},
    };
    ExpectOutcomes(rows);
}

TEST_P(EvaluateTest, Powers) {
    const OutcomeRow rows[] = {
        {"2^3^2", 0, "64"},
        {"-2^2", 0, "-4"},
        {"x^2", -2, "4"},
        {"0^0", 0, "1"},
        {"0^2", 0, "0"},
        {"0^(-1)", 0, "Error!"},
        {"(-2)^3", 0, "-8"},
        {"(-2)^(-2)", 0, "0.25"},
        {"(-8)^(1/3)", 0, "Error!"},
        {"2^0.5", 0, "1.4142135623731"},
        // The largest exponent of repeated squaring, and the first beyond it.
        {"(-1)^2147483647", 0, "-1"},
        {"(-1)^(-2147483647)", 0, "-1"},
        {"(-1)^2147483648", 0, "Invalid floating point operation"},
        {"1^2147483648", 0, "1"},
        {"2^2147483647", 0, "Floating point overflow"},
        {"0.5^3000000000", 0, "0"},
        {"10^4096", 0, "1E4096"},
    };
    ExpectOutcomes(rows);
}

// The arithmetic's own failures; an underflow is silent.
TEST_P(EvaluateTest, ArithmeticFailures) {
    const OutcomeRow rows[] = {
        {"10^5000", 0, "Floating point overflow"},
        {"x*x", 1e4000L, "Floating point overflow"},
        {"x/0.5", 1e4932L, "Floating point overflow"},
        {"x+x", 1e4932L, "Floating point overflow"},
        {"-x-x", 1e4932L, "Floating point overflow"},
        {"exp(12000)", 0, "Floating point overflow"},
        {"exp(-12000)", 0, "0"},
        {"2^100000.5", 0, "Floating point overflow"},
        {"10^(-5000)", 0, "Floating point overflow"},
        {"0.0001^(-2000)", 0, "Floating point division by zero"},
        {"(-2)^3.000001", 0, "Invalid floating point operation"},
        {"(-2)^3000000000", 0, "Invalid floating point operation"},
    };
    ExpectOutcomes(rows);
}

// An Error before an arithmetic failure ends the evaluation first.
TEST_P(EvaluateTest, TheFirstFailureEndsTheEvaluation) {
    const OutcomeRow rows[] = {
        {"(1/0)+10^5000", 0, "Error!"},
        {"10^5000+(1/0)", 0, "Error!"},
        {"(10^5000)+(1/0)", 0, "Floating point overflow"},
    };
    ExpectOutcomes(rows);
}

// Squares and sums pass through 15-digit number texts; only the final sum
// keeps the full precision.
TEST_P(EvaluateTest, IntermediateValuesAreRoundedFinalSumIsNot) {
    const long double expected = Read(WithSeparator("0.994996248300222", separator())) +
                                 Read(WithSeparator("0.00500375169977727", separator()));
    EXPECT_EQ(Evaluate("sin(x)^2+cos(x)^2", 1.5L), expected);
    EXPECT_NE(expected, 1.0L);
    EXPECT_EQ(Evaluate("x", 1.0L / 3.0L), Read(WithSeparator("0.333333333333333", separator())));
    EXPECT_EQ(Evaluate("1+x", 1e-17L), 1.0L + 1e-17L);
}

TEST(EvaluateErrorTest, ErrorAndArithmeticErrorAreDistinct) {
    static_assert(!std::is_base_of_v<solver::Error, ArithmeticError>);
    static_assert(!std::is_base_of_v<ArithmeticError, solver::Error>);
    EXPECT_STREQ(solver::Error().what(), "Error!");
    const struct {
        Kind kind;
        const char* message;
    } kinds[] = {{Kind::DivisionByZero, "Floating point division by zero"},
                 {Kind::InvalidOperation, "Invalid floating point operation"},
                 {Kind::Overflow, "Floating point overflow"}};
    for (const auto& k : kinds) {
        EXPECT_STREQ(ArithmeticError(k.kind).what(), k.message);
    }
    // A caller that catches Error alone lets an arithmetic failure pass.
    auto catchingError = [](const std::string& formula) {
        try {
            Evaluate(formula, 0);
        } catch (const solver::Error&) {
            return true;
        }
        return false;
    };
    EXPECT_THROW(catchingError("10^5000"), ArithmeticError);
    EXPECT_TRUE(catchingError("1/0"));
}

// The texts given to the evaluator as they are: the character taken for an
// opening mark (after a name or an operator) or for a closing one (before an
// operator) is not examined, a number may run to the end of the text, and a
// closing mark is searched for from the second character after the opening.
TEST_P(EvaluateTest, MarksThatAreTakenButNotExamined) {
    const struct {
        const char* text;
        const char* outcome;
    } cases[] = {
        {"sinq1", "0.841470984807897"},
        {"sin#1", "0.841470984807897"},
        {"#2#^q3", "8"},
        {"#2q^#3#", "8"},
        {"#2#*q3#+#1#", "7"},
        {"q2^#3#", "Error!"},
        {"#2##*#3#", "Error!"},
        {"#2#*##3#", "Error!"},
        {"sin##1#", "Error!"},
        {"-#2#-#-3#", "1"},
        {"#1#^#2#*#3#^#2#", "9"},
        {"#5", "5"},
        {"#.#", "0"},
        {"#5.#+#.5#", "5.5"},
        {"# 1 #", "1"},
        {"#1E#", "1"},
        {"#1e-#", "1"},
        {"#--1#", "Error!"},
        {"#1E99999999999#", "Error!"},
        {"#1E-99999999999#", "0"},
    };
    for (const auto& c : cases) {
        const std::string text = WithSeparator(c.text, separator());
        std::string outcome;
        try {
            outcome = solver::WriteNumber(solver::EvaluateExpression(text));
        } catch (const solver::Error& error) {
            outcome = error.what();
        }
        EXPECT_EQ(outcome, WithSeparator(c.outcome, separator())) << text;
    }
}

TEST(EvaluateErrorTest, TheCallersTextIsLeftAlone) {
    const std::string text = "#2#*(#3#+#4#)";
    const std::string copy = text;
    EXPECT_EQ(solver::EvaluateExpression(text), 14.0L);
    EXPECT_EQ(text, copy);
}

std::string Nested(int depth, const std::string& inner, bool closed) {
    return std::string(depth, '(') + inner + (closed ? std::string(depth, ')') : "");
}

TEST(EvaluateNestingTest, DeepNestingFailsWithErrorInsteadOfExhaustingTheStack) {
    const int deepest = solver::kMaxNestingDepth;
    EXPECT_EQ(solver::EvaluateExpression(Nested(deepest, "#2#", true)), 2.0L);
    EXPECT_EQ(solver::EvaluateExpression(Nested(deepest, "#2#+#1#", false)), 3.0L);
    EXPECT_THROW(solver::EvaluateExpression(Nested(deepest + 1, "#2#", true)), solver::Error);
    EXPECT_THROW(solver::EvaluateExpression(std::string(32767, '(')), solver::Error);
    EXPECT_THROW(solver::EvaluateExpression(Nested(16000, "#1#", true)), solver::Error);
}

// Input lines hold up to 32767 characters.
TEST(EvaluateLongInputTest, LongSumsAndChainsOfFunctions) {
    SeparatorGuard separator('.');
    std::string sum = "x";
    while (sum.size() + 2 <= 32767) {
        sum += "+x";
    }
    const long double terms = static_cast<long double>((sum.size() + 1) / 2);
    EXPECT_EQ(Evaluate(sum, 0.5L), terms * 0.5L);

    std::string functions = "sin(x)";
    while (functions.size() + 7 <= 32767) {
        functions += "+sin(x)";
    }
    const long double term = Read(solver::WriteNumber(std::sin(1.0L)));
    long double expected = 0;
    for (std::size_t i = 0; i < (functions.size() + 1) / 7; ++i) {
        expected += term;
    }
    EXPECT_EQ(Evaluate(functions, 1.0L), expected);

    // 32767 characters of one product chain: every step takes the result of
    // the one before as its left operand.
    std::string product = "1";
    while (product.size() + 2 <= 32767) {
        product += "*1";
    }
    EXPECT_EQ(Evaluate(product, 0), 1.0L);
    EXPECT_THROW(Evaluate(product + "#", 0), solver::Error);
}

// Each thread keeps its own working state: formulas evaluated on four
// threads at once give what they give on one.
TEST(EvaluateThreadTest, ThreadsEvaluateAtTheSameTime) {
    SeparatorGuard separator('.');
    const std::string formulas[] = {"2,5 * Sin(X) + |x| : PI", "x^3-2x", "ln|x|+exp(x/10)",
                                    "arctg(x)*(x+1)/(x-1)"};
    auto plot = [](const std::string& formula) {
        std::vector<std::string> outcomes;
        for (int i = -1000; i <= 1000; ++i) {
            outcomes.push_back(Outcome(formula, static_cast<long double>(i) / 20.0L));
        }
        return outcomes;
    };
    std::vector<std::vector<std::string>> expected;
    for (const std::string& formula : formulas) {
        expected.push_back(plot(formula));
    }
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int exactInText = 0; exactInText < 8; ++exactInText) {
                const int formula = (t + exactInText) % 4;
                mismatches[t] += plot(formulas[formula]) != expected[formula] ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace

// Sine and cosine are the C library's extended ones: their values reach the
// text exactly as the library's would, over a million arguments of the
// magnitudes a plot and the crossing search sample: a quicker argument
// reduction of less precision changes the text of a few arguments in a
// million.
TEST(EvaluateTrigonometryTest, SineAndCosineAreTheLibrarysExtendedValues) {
    SeparatorGuard guard('.');
    const std::string sine = Prepared("sin(x)");
    const std::string cosine = Prepared("cos(x)");
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    int differences = 0;
    for (int k = 0; k < 1000000 && differences < 5; ++k) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
        const long double x = std::ldexp(unit, static_cast<int>(k % 24) - 4) * (k % 2 ? -1.0 : 1.0);
        const bool useSine = k % 3 != 0;
        // The argument reaches the function through its number text.
        const long double argument = *solver::ReadNumber(solver::WriteNumber(x));
        const long double library = useSine ? std::sin(argument) : std::cos(argument);
        const long double expected = *solver::ReadNumber(solver::WriteNumber(library));
        const long double actual =
            solver::EvaluateExpression(solver::SubstituteVariable(useSine ? sine : cosine, 'x', x));
        if (actual != expected) {
            ++differences;
            ADD_FAILURE() << (useSine ? "sin(" : "cos(") << solver::WriteNumber(x) << ")";
        }
    }
}
