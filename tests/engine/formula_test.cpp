// The compiled formula: its results and failures, the formulas it cannot
// replay, the separator in force at the call, and evaluation from several
// threads at once. (Its agreement with the text path over random formulas
// is in evaluate_differential_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/solver.h"
#include "tests/support/case_name.h"
#include "tests/support/prepared.h"
#include "tests/support/same_bits.h"
#include "tests/support/separator_guard.h"
#include "tests/support/shown_result.h"

namespace {

using kurvana::testing::Prepared;
using kurvana::testing::SameBits;
using kurvana::testing::SeparatorGuard;
using kurvana::testing::Shown;
using solver::Status;

// A formula is evaluated in two ways that must agree: compiled once and given x as a number, or as
// text into which x is written before the whole is evaluated. Prepared turns the typed formula
// into the form both take, and the guard has to set the decimal separator before either
// evaluation, as both depend on it. Outcomes are mostly compared as shown text, which covers
// numbers and failure messages alike. The later tests cover evaluation of many values, long
// formulas, shared use by threads, and the exceptions that belong to failed results.
std::string TextPath(const std::string& prepared, long double x) {
    return Shown(solver::TryEvaluateExpression(solver::SubstituteVariable(prepared, 'x', x)));
}

// The shown text is what both paths must give, either a number of at most 15 digits or the message
// of a failure.
struct FormulaCase {
    const char* name;
    const char* formula;
    long double x;
    const char* shown;
};

// Googletest finds this by argument-dependent lookup and names a failing case by its formula
// instead of dumping the bytes of the struct.
void PrintTo(const FormulaCase& c, std::ostream* out) {
    *out << c.formula;
}

class FormulaCaseTest : public ::testing::TestWithParam<FormulaCase> {
protected:
    // Googletest builds a new fixture for each case, so the separator is set before the body
    // prepares or evaluates anything.
    SeparatorGuard separator_{'.'};
};

// The shown outcome, and the same bits as the text's.
TEST_P(FormulaCaseTest, GivesWhatTheTextGives) {
    const FormulaCase& c = GetParam();
    const std::string prepared = Prepared(c.formula);
    const solver::Result<long double> compiled = solver::Formula(prepared, 'x').TryEvaluate(c.x);
    const solver::Result<long double> text =
        solver::TryEvaluateExpression(solver::SubstituteVariable(prepared, 'x', c.x));
    EXPECT_EQ(Shown(compiled), c.shown);
    EXPECT_EQ(Shown(text), c.shown);
    EXPECT_EQ(compiled.status, text.status);
    // The shown text has only 15 digits, so a difference in the last bits appears only here. The
    // values are compared after failures as well, so both paths must leave the same value beside a
    // failed status.
    EXPECT_TRUE(SameBits(compiled.value, text.value)) << Shown(compiled);
}

// Several results follow from x being written as text: "2x" at 1.5 reads as 21.5, while 2exp(x)+x
// at 1 gives 2 + e + 1. At 0.0001, x^2000 would be 1e-8000, too small for a long double, and the
// negative power is reported as a division by zero, not an overflow. The subnormal 3e-4940 keeps
// only about 37 significant bits, which is why its 15 digits read 2.99999999998816.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaCaseTest,
    ::testing::Values(
        FormulaCase{"WorkedExample", "2,5 * Sin(X) + |x| : PI", -4, "3.16524578300498"},
        FormulaCase{"XAlone", "x", 0.00002L, "2E-5"},
        FormulaCase{"XRoundedTo15Digits", "x", 1.0L / 3.0L, "0.333333333333333"},
        FormulaCase{"NegativeXIsOneNumber", "x^2", -2, "4"},
        FormulaCase{"DigitBeforeXJoinsItsNumber", "2x", 1.5L, "21.5"},
        FormulaCase{"DigitBeforeNegativeXIsNoNumber", "2x", -1, "Error!"},
        FormulaCase{"TwoXsAreOneRun", "xx", 1, "11"},
        FormulaCase{"XOfExpIsNoVariable", "2exp(x)+x", 1, "5.71828182845905"},
        FormulaCase{"DomainError", "ln(x)", 0, "Error!"},
        FormulaCase{"DivisorBelowTheTolerance", "1/x", 0.000009L, "Error!"},
        FormulaCase{"Overflow", "x^5000", 10, "Floating point overflow"},
        FormulaCase{"DivisionByZero", "x^(-2000)", 0.0001L, "Floating point division by zero"},
        FormulaCase{"InvalidOperation", "x^3.000001", -2, "Invalid floating point operation"},
        // A typed run that is no number fails where the rewriting takes it:
        // after a power that overflows first, before one that would.
        FormulaCase{"OverflowBeforeABadNumber", "x^5000+1.2.3^2", 10, "Floating point overflow"},
        FormulaCase{"BadNumberBeforeAnOverflow", "1.2.3^2+x^5000", 10, "Error!"},
        // A sum is formed term by term up to a failure that ends the text.
        FormulaCase{"SumOverflowsBeforeAStrayLetter", "x+xq",
                    std::numeric_limits<long double>::max(), "Floating point overflow"},
        FormulaCase{"StrayLetterAfterASum", "x+xq", 1, "Error!"},
        FormulaCase{"SumOverflowsBeforeABadNumber", "x+x+1.2.3",
                    std::numeric_limits<long double>::max(), "Floating point overflow"},
        FormulaCase{"BadNumberAfterASum", "x+x+1.2.3", 1, "Error!"},
        FormulaCase{"NegatedPartOfZero", "(-x)*1", 0, "0"},
        // A typed number of more than 15 digits is rounded when a part or a
        // function puts it into the text.
        FormulaCase{"LongNumberInParenthesesIsRounded", "(0.1234567890123456789)+x", 0,
                    "0.123456789012346"},
        FormulaCase{"LongNumberThroughAbsIsRounded", "|0.1234567890123456789|+x", 0,
                    "0.123456789012346"},
        FormulaCase{"SubnormalXPassesThroughItsText", "(x)", 3e-4940L, "2.99999999998816E-4940"},
        FormulaCase{"InfiniteXIsNoNumber", "x", std::numeric_limits<long double>::infinity(),
                    "Error!"},
        FormulaCase{"NaNIsNoNumber", "sin(x)", std::numeric_limits<long double>::quiet_NaN(),
                    "Error!"},
        FormulaCase{"EmptyFormula", "", 1, "Error!"}),
    kurvana::testing::CaseName{});

TEST(FormulaTest, NegativeZeroIsWrittenAsZero) {
    SeparatorGuard separator('.');
    const solver::Result<long double> result =
        solver::Formula(Prepared("x"), 'x').TryEvaluate(-0.0L);
    ASSERT_TRUE(result.HasValue());
    // An ordinary comparison would pass for -0 too, as it equals 0; only the bits show that the
    // sign is gone.
    EXPECT_TRUE(SameBits(result.value, 0.0L));
}

// The separator is the one in force when the formula is evaluated, as for
// the text: a formula compiled under "." reads "2.5" as no number under ",".
TEST(FormulaTest, UsesTheSeparatorInForceAtTheCall) {
    SeparatorGuard separator('.');
    const std::string prepared = Prepared("2.5*x");
    const solver::Formula formula(prepared, 'x');
    EXPECT_EQ(Shown(formula.TryEvaluate(2)), "5");
    // The formula is not compiled again after this change, so the evaluations below show that the
    // separator is not fixed at compilation.
    const SeparatorGuard comma(',');
    EXPECT_EQ(Shown(formula.TryEvaluate(2)), "Error!");
    EXPECT_EQ(TextPath(prepared, 2), "Error!");
    // The results are sized beforehand because TryEvaluateMany needs as many of them as there are
    // values and refuses spans that differ.
    std::vector<solver::Result<long double>> results(1);
    const long double xs[] = {2};
    formula.TryEvaluateMany(xs, results);
    EXPECT_EQ(Shown(results[0]), "Error!");
}

TEST(FormulaTest, EvaluateManyGivesEachValueItsOwnResult) {
    SeparatorGuard separator('.');
    const solver::Formula formula(Prepared("ln(x)*exp(x)"), 'x');
    // Failures stand between good values, so one of them must neither stop the run nor shift the
    // results after it. The checks below use positions 1 and 4, so keep ln(-1) and exp(12000)
    // there; the latter is about 1e5211, beyond the largest long double of about 1e4932.
    const std::vector<long double> xs = {
        1, -1, 2, std::numeric_limits<long double>::infinity(), 12000, 0.5L};
    std::vector<solver::Result<long double>> results(xs.size());
    formula.TryEvaluateMany(xs, results);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_EQ(Shown(results[i]), Shown(formula.TryEvaluate(xs[i]))) << i;
    }
    // The loop compares the two calls only with each other; these fixed texts also catch a mistake
    // that both share.
    EXPECT_EQ(Shown(results[1]), "Error!");
    EXPECT_EQ(Shown(results[4]), "Floating point overflow");
}

TEST(FormulaTest, EvaluateManyRefusesSpansOfDifferentSizes) {
    const solver::Formula formula("#x#", 'x');
    const long double xs[] = {1, 2};
    std::vector<solver::Result<long double>> results(1);
    // Two values against one result must be refused with an exception, not by a status in the
    // results.
    EXPECT_THROW(formula.TryEvaluateMany(xs, results), std::invalid_argument);
}

// Long formulas need more registers than a replay keeps on the stack.
TEST(FormulaTest, LongFormulas) {
    SeparatorGuard separator('.');
    std::string sum = "sin(x)";
    // The length starts at 6 and grows by 7 while it stays within 32767, so the sum ends at 32766
    // characters with 4681 sines.
    while (sum.size() + 7 <= 32767) {
        sum += "+sin(x)";
    }
    const std::string prepared = Prepared(sum);
    const solver::Formula formula(prepared, 'x');
    EXPECT_EQ(Shown(formula.TryEvaluate(1)), TextPath(prepared, 1));
    std::vector<solver::Result<long double>> results(2);
    const long double xs[] = {1, 2};
    formula.TryEvaluateMany(xs, results);
    // The second value is the one checked, as x = 1 has already been compared through TryEvaluate;
    // it has to come out right after another value in the same call.
    EXPECT_EQ(Shown(results[1]), TextPath(prepared, 2));
}

// One formula, shared by four threads that each evaluate a whole plot.
TEST(FormulaTest, ThreadsEvaluateOneFormulaAtTheSameTime) {
    SeparatorGuard separator('.');
    const solver::Formula formula(Prepared("arctg(x)*(x+1)/(x-1)+ln|x|"), 'x');
    // The plot runs from -50 to 50 in steps of 0.05, 2001 points in all. It meets failures too: i
    // = 0 asks for the logarithm of 0, and i = 20 divides by x - 1 = 0. Comparing shown text holds
    // the threads to these failures as well.
    auto plot = [&formula] {
        std::vector<std::string> shown;
        for (int i = -1000; i <= 1000; ++i) {
            shown.push_back(Shown(formula.TryEvaluate(static_cast<long double>(i) / 20.0L)));
        }
        return shown;
    };
    // The reference plot is finished before a thread starts, so the threads only read it.
    const std::vector<std::string> expected = plot();
    // Each thread counts in its own element, so no lock is needed. The elements are ints because a
    // vector<bool> may pack several flags into one word, and threads writing them would race.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop changes it while threads run. The rest
        // is captured by reference, which holds because the threads are joined before these locals
        // go out of scope.
        threads.emplace_back([&, t] {
            for (int exactInText = 0; exactInText < 8; ++exactInText) {
                mismatches[t] += plot() != expected ? 1 : 0;
            }
        });
    }
    // The joins must come before the counts are read: they make the writes of the threads visible
    // here.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(ResultTest, FailuresShowAndRaiseTheirExceptions) {
    EXPECT_STREQ(solver::StatusMessage(Status::Error), solver::Error().what());
    // Each arithmetic status is paired with the exception kind it must raise; Error has an
    // exception type of its own and is checked apart.
    const struct {
        Status status;
        solver::ArithmeticError::Kind kind;
    } arithmetic[] = {
        {Status::DivisionByZero, solver::ArithmeticError::Kind::DivisionByZero},
        {Status::InvalidOperation, solver::ArithmeticError::Kind::InvalidOperation},
        {Status::Overflow, solver::ArithmeticError::Kind::Overflow},
    };
    for (const auto& a : arithmetic) {
        EXPECT_STREQ(solver::StatusMessage(a.status), solver::ArithmeticError(a.kind).what());
        try {
            solver::Result<long double>{0, a.status}.ValueOrThrow();
            // This is reached only if ValueOrThrow returns, which would otherwise let the test
            // pass without an exception.
            ADD_FAILURE() << "nothing raised";
        } catch (const solver::ArithmeticError& error) {
            EXPECT_EQ(error.kind(), a.kind);
        }
    }
    // The extra parentheses keep the comma inside the braces from splitting the expression into
    // two macro arguments.
    EXPECT_THROW((solver::Result<long double>{0, Status::Error}.ValueOrThrow()), solver::Error);
    EXPECT_EQ(solver::Result<long double>{2.5L}.ValueOrThrow(), 2.5L);
    // Value is no failure, so asking to throw it is a misuse by the caller and raises a
    // logic_error instead of an engine exception.
    EXPECT_THROW(solver::ThrowFailure(Status::Value), std::logic_error);
}

}  // namespace
