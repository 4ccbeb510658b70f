#include "crossings/crossing_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/solver.h"
#include "tests/crossings/fakes.h"
#include "tests/oracles/straightforward_order.h"
#include "tests/support/case_name.h"
#include "tests/support/separator_guard.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

using kurvana::testing::PrintTo;

using testing::RecordingLines;
using testing::RecordingStatus;
using testing::SeparatorGuard;
using Kind = solver::ArithmeticError::Kind;

ViewState Scale(std::int32_t edin, std::int32_t zena) {
    ViewState view;
    view.Edin = edin;
    view.Zena = zena;
    return view;
}

// Everything one search leaves behind.
struct Outcome {
    std::vector<std::string> lines;
    std::vector<std::string> statuses;
    CrossingsState state;
    std::optional<Kind> failure;
    std::string failureText;
};

// The order a search runs in: the program's, or the straightforward oracle.
enum class Order { Program, Straightforward };

Outcome Search(const ViewState& view, const std::string& first, const std::string& second,
               Order order = Order::Program) {
    Outcome outcome;
    RecordingLines lines;
    RecordingStatus status;
    outcome.state.LastCrossing = 77;  // the search must start its numbering afresh
    try {
        if (order == Order::Program) {
            FindCrossings(outcome.state, view, status, lines, ToCp1251(first), ToCp1251(second));
        } else {
            testing::StraightforwardFindCrossings(outcome.state, view, status, lines,
                                                  ToCp1251(first), ToCp1251(second));
        }
    } catch (const solver::ArithmeticError& error) {
        outcome.failure = error.kind();
        outcome.failureText = error.what();
    }
    outcome.lines = lines.lines;
    outcome.statuses = status.Utf8Texts();
    return outcome;
}

class SearchTest : public ::testing::Test {
protected:
    SeparatorGuard separator_{'.'};
};

struct Point {
    double X;
    double Y;
};

struct SearchCase {
    const char* name;
    std::int32_t edin;
    char separator;
    const char* first;
    const char* second;
    std::vector<std::string> lines;
    std::vector<Point> points;
    int errors;  // "Error!" statuses
};

class SearchCaseTest : public SearchTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchCaseTest, ListsTheCrossingSamples) {
    const SearchCase& c = GetParam();
    const SeparatorGuard separator(c.separator);
    const Outcome outcome = Search(Scale(c.edin, 1), c.first, c.second);

    ASSERT_FALSE(outcome.failure) << outcome.failureText;
    EXPECT_EQ(outcome.lines, c.lines);
    EXPECT_EQ(outcome.state.LastCrossing, static_cast<int>(c.lines.size()) - 1);
    ASSERT_EQ(c.points.size(), c.lines.size());
    for (std::size_t k = 0; k < c.points.size(); ++k) {
        EXPECT_EQ(outcome.state.CrossingPoints[k].X, c.points[k].X) << "entry " << k;
        EXPECT_EQ(outcome.state.CrossingPoints[k].Y, c.points[k].Y) << "entry " << k;
    }
    EXPECT_EQ(outcome.statuses, std::vector<std::string>(c.errors, "Error!"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchCaseTest,
    ::testing::Values(
        // The neighbours of x = 0 each see an equal pair at one of their own
        // neighbours, so only the sample on the crossing is listed.
        SearchCase{"SlopesThroughOrigin", 20, '.', "x", "2*x", {"0 ; 0"}, {{1000, 1000}}, 0},
        // A crossing between two samples is listed at both of them.
        SearchCase{"BetweenSamples",
                   40,
                   '.',
                   "x",
                   "0.01",
                   {"0 ; 0", "0.025 ; 0.025"},
                   {{1000, 1000}, {1001, 999}},
                   0},
        SearchCase{"BetweenSamplesComma",
                   40,
                   ',',
                   "x",
                   "0,01",
                   {"0 ; 0", "0,025 ; 0,025"},
                   {{1000, 1000}, {1001, 999}},
                   0},
        // A touching point is found only when a sample falls on it.
        SearchCase{"TouchingAtSample", 20, '.', "x^2", "0", {"0 ; 0"}, {{1000, 1000}}, 0},
        SearchCase{"TouchingBetweenSamples", 20, '.', "(x-0.01)^2", "0", {}, {}, 0},
        SearchCase{"SteepCrossing", 20, '.', "100*x+1", "0", {}, {}, 0},
        // x = 0 fails as a sample and as the neighbour of x = -0.05 and
        // x = 0.05; the search goes on past it.
        SearchCase{"PoleSkipped",
                   20,
                   '.',
                   "1/x",
                   "x",
                   {"-1 ; -1", "1 ; 1"},
                   {{980, 1020}, {1020, 980}},
                   3},
        // Values one extended unit apart are not equal: every comparison is
        // made at the evaluator's precision, without a tolerance.
        SearchCase{"NearlyEqual", 1000, '.', "x+0.00000000000000000011", "x", {}, {}, 0},
        // 10 * f1(0) rounds to 2^54; times Edin 1024 the 64-bit product wraps
        // to 0, which equals R2, and f1 changes sign between the neighbours.
        // The term with ln leaves only x = 0 with all six values.
        SearchCase{"WrappedProduct",
                   1024,
                   '.',
                   "1801439850948198.4-1801439850948198.4*(2*(1024*x)^2-2*1024*x)"
                   "+0*ln(2.25-(1024*x)^2)",
                   "0",
                   {"0 ; 1.8014398509482E15"},
                   {{1000, -1844674407370954240.0}},
                   2000},
        SearchCase{"Prompts",
                   20,
                   '.',
                   "Выберите первую функцию",
                   "Выберите вторую функцию",
                   {},
                   {},
                   2001}),
    kurvana::testing::CaseName{});

struct IdenticalCase {
    const char* expr;
    std::size_t lineCount;
    const char* firstLine;
    const char* lastLine;
    int errors;
};

class IdenticalTest : public SearchTest, public ::testing::WithParamInterface<IdenticalCase> {};

// Two identical expressions meet at every sample whose six values exist.
TEST_P(IdenticalTest, ListsEverySampleThatEvaluates) {
    const IdenticalCase& c = GetParam();
    const Outcome outcome = Search(ViewState{}, c.expr, c.expr);

    ASSERT_FALSE(outcome.failure) << outcome.failureText;
    ASSERT_EQ(outcome.lines.size(), c.lineCount);
    EXPECT_EQ(outcome.lines.front(), c.firstLine);
    EXPECT_EQ(outcome.lines.back(), c.lastLine);
    EXPECT_EQ(outcome.state.LastCrossing, static_cast<int>(c.lineCount) - 1);
    // Entry k is the point of line k: the columns run up to the last sample.
    const std::size_t firstColumn = 2001 - c.lineCount;
    for (std::size_t k = 0; k < c.lineCount; ++k) {
        ASSERT_EQ(outcome.state.CrossingPoints[k].X, static_cast<double>(firstColumn + k));
    }
    EXPECT_EQ(outcome.statuses, std::vector<std::string>(c.errors, "Error!"));
}

INSTANTIATE_TEST_SUITE_P(Cases, IdenticalTest,
                         ::testing::Values(IdenticalCase{"sin(x)", 2001, "-50 ; 0.262374853703929",
                                                         "50 ; -0.262374853703929", 0},
                                           // ln fails up to x = 0.00001; x = 0.05 still has the
                                           // failing x = 0 as a neighbour.
                                           IdenticalCase{"ln(x)", 999, "0.1 ; -2.30258509299405",
                                                         "50 ; 3.91202300542815", 1002}),
                         kurvana::testing::CaseNameFromText(&IdenticalCase::expr));

struct FailureCase {
    const char* name;
    std::int32_t edin;
    std::int32_t zena;
    const char* first;
    const char* second;
    Kind kind;
    std::vector<std::string> lines;  // kept from before the failure
    std::vector<Point> points;
    int lastCrossing;
};

class FailureTest : public SearchTest, public ::testing::WithParamInterface<FailureCase> {};

// A zero scale (which the commands refuse) fails at the first sample.
TEST_P(FailureTest, EndsTheSearchKeepingWhatWasFound) {
    const FailureCase& c = GetParam();
    const Outcome outcome = Search(Scale(c.edin, c.zena), c.first, c.second);

    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(*outcome.failure, c.kind) << outcome.failureText;
    EXPECT_EQ(outcome.lines, c.lines);
    EXPECT_EQ(outcome.state.LastCrossing, c.lastCrossing);
    for (std::size_t k = 0; k < c.points.size(); ++k) {
        EXPECT_EQ(outcome.state.CrossingPoints[k].X, c.points[k].X) << "entry " << k;
        EXPECT_EQ(outcome.state.CrossingPoints[k].Y, c.points[k].Y) << "entry " << k;
    }
    EXPECT_TRUE(outcome.statuses.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTest,
    ::testing::Values(FailureCase{"EdinZero", 0, 1, "x", "2*x", Kind::DivisionByZero, {}, {}, -1},
                      // 0 / 0 when the heights are scaled.
                      FailureCase{
                          "ZenaZero", 20, 0, "x", "2*x", Kind::InvalidOperation, {}, {}, -1}),
    kurvana::testing::CaseName{});

struct GoingOnCase {
    const char* name;
    const char* first;
    const char* second;
    std::vector<std::string> lines;  // the first lines found
    std::size_t lineCount;
    std::vector<Point> points;  // of the first lines
    const char* status;         // the message of the failing samples, if any
};

// The case's name, so that the test list reads as text.
class GoingOnTest : public SearchTest, public ::testing::WithParamInterface<GoingOnCase> {};

// Samples far off the canvas and samples whose evaluation overflows are
// skipped; the search goes on to its last sample.
TEST_P(GoingOnTest, SkipsFarAndFailingSamplesAndGoesOn) {
    const GoingOnCase& c = GetParam();
    for (const Order order : {Order::Program, Order::Straightforward}) {
        SCOPED_TRACE(order == Order::Program ? "program" : "straightforward");
        const Outcome outcome = Search(Scale(20, 1), c.first, c.second, order);
        ASSERT_FALSE(outcome.failure) << outcome.failureText;
        ASSERT_EQ(outcome.lines.size(), c.lineCount);
        EXPECT_EQ(
            std::vector<std::string>(outcome.lines.begin(), outcome.lines.begin() + c.lines.size()),
            c.lines);
        EXPECT_EQ(outcome.state.LastCrossing, static_cast<int>(c.lineCount) - 1);
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_EQ(outcome.state.CrossingPoints[k].X, c.points[k].X) << "entry " << k;
            EXPECT_EQ(outcome.state.CrossingPoints[k].Y, c.points[k].Y) << "entry " << k;
        }
        if (c.status == nullptr) {
            EXPECT_TRUE(outcome.statuses.empty()) << outcome.statuses.front();
        } else {
            ASSERT_FALSE(outcome.statuses.empty());
            EXPECT_EQ(std::count(outcome.statuses.begin(), outcome.statuses.end(), c.status),
                      static_cast<std::ptrdiff_t>(outcome.statuses.size()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoingOnTest,
                         ::testing::Values(
                             // exp(x) leaves the range of the scaled heights from x = 41.4 on.
                             GoingOnCase{"ExponentialAgainstSquare",
                                         "exp(x)",
                                         "x^2",
                                         {"-0.7 ; 0.49658530379141"},
                                         1,
                                         {{986, 990}},
                                         nullptr},
                             // 10 * f beyond the 64-bit range cannot be rounded (from x = 0.15);
                             // from about x = 37.9 on the evaluation itself overflows.
                             GoingOnCase{"TenfoldBeyondRange",
                                         "exp(x*300)",
                                         "1",
                                         {"0 ; 1"},
                                         1,
                                         {{1000, 980}},
                                         "Floating point overflow"},
                             // The evaluator's own overflow from x+ = 40.05 on.
                             GoingOnCase{"EvaluationOverflow",
                                         "x+exp(300000*(x-40))",
                                         "0",
                                         {"0 ; 0"},
                                         1,
                                         {{1000, 1000}},
                                         "Floating point overflow"},
                             // Every sample meets; the rows lie beyond the 64-bit range, so the
                             // points are held far above the canvas.
                             GoingOnCase{"RowBeyondRange",
                                         "500000000000000000",
                                         "500000000000000000",
                                         {"-50 ; 5E17", "-49.95 ; 5E17"},
                                         2001,
                                         {{0, -9223372036854775808.0}, {1, -9223372036854775808.0}},
                                         nullptr}),
                         kurvana::testing::CaseName{});

// Evaluating each value once must leave exactly what evaluating every
// sample afresh leaves: lines, points, each "Error!" at its moment, and the
// failure.
class ReuseTest : public SearchTest,
                  public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(ReuseTest, MatchesTheStraightforwardOrder) {
    const auto& [first, second] = GetParam();
    for (const ViewState& view : {Scale(20, 1), Scale(7, 3), Scale(0, 1)}) {
        const Outcome reused = Search(view, first, second, Order::Program);
        const Outcome fresh = Search(view, first, second, Order::Straightforward);
        EXPECT_EQ(reused.lines, fresh.lines);
        EXPECT_EQ(reused.statuses, fresh.statuses);
        EXPECT_EQ(reused.failure, fresh.failure);
        EXPECT_EQ(reused.failureText, fresh.failureText);
        EXPECT_EQ(reused.state.LastCrossing, fresh.state.LastCrossing);
        for (int k = 0; k < kCrossingCapacity; ++k) {
            ASSERT_EQ(reused.state.CrossingPoints[k].X, fresh.state.CrossingPoints[k].X) << k;
            ASSERT_EQ(reused.state.CrossingPoints[k].Y, fresh.state.CrossingPoints[k].Y) << k;
        }
    }
}

// "1/x and x"
std::string PairName(const std::pair<const char*, const char*>& functions) {
    return std::string(functions.first) + " and " + functions.second;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReuseTest,
                         ::testing::Values(std::pair{"1/x", "x"}, std::pair{"ln(x)", "ln(x)"},
                                           std::pair{"tg(x)", "ctg(x)"},
                                           std::pair{"arcsin(x/10)", "x/10"},
                                           // Errors of the second function just before the first
                                           // one overflows.
                                           std::pair{"x+exp(300000*(x-40))", "ln(39.95-x)"},
                                           std::pair{"ln(1-x)", "exp(x*300)"}),
                         kurvana::testing::CaseName{PairName});

}  // namespace
}  // namespace kurvana
