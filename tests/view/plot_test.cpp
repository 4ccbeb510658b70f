#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/solver.h"
#include "tests/oracles/straightforward_order.h"
#include "tests/support/case_name.h"
#include "view/plot_view.h"
#include "view_test_support.h"

namespace kurvana::testing {
namespace {

using kurvana::testing::PrintTo;

using Kind = solver::ArithmeticError::Kind;

// The rows of a column that carry the curve's colour.
std::set<int> CurveRows(const Canvas& canvas, int column, Color color = kCurve) {
    std::set<int> rows;
    for (int y = 0; y < canvas.Height(); ++y) {
        if (canvas.Pixel(column, y) == color) {
            rows.insert(y);
        }
    }
    return rows;
}

std::set<int> Range(int first, int last) {
    std::set<int> rows;
    for (int y = first; y <= last; ++y) {
        rows.insert(y);
    }
    return rows;
}

// The order a test draws in: the program's, or the straightforward oracle.
enum class Order { Program, Straightforward };

std::string OrderName(Order order) {
    return order == Order::Program ? "program" : "straightforward";
}

bool DrawIn(Order order, PlotView& plot, const std::string& expr, Color color, std::int32_t width,
            bool report) {
    return order == Order::Program ? plot.DrawFunction(expr, color, width, report)
                                   : StraightforwardDrawFunction(plot, expr, color, width, report);
}

void DrawAllIn(Order order, PlotView& plot, bool report) {
    if (order == Order::Program) {
        plot.DrawAllFunctions(report);
    } else {
        StraightforwardDrawAllFunctions(plot, report);
    }
}

constexpr Order kBothOrders[] = {Order::Straightforward, Order::Program};

using PlotTest = PlaneTest;

TEST_F(PlotTest, StraightLineRunsThroughTheOriginOnePixelPerColumn) {
    EXPECT_TRUE(plot.DrawFunction("x", kCurve, 1, false));
    for (int x = 1; x < 2000; ++x) {
        ASSERT_EQ(CurveRows(plot.GetCanvas(), x), std::set<int>{2000 - x}) << "column " << x;
    }
    EXPECT_TRUE(CurveRows(plot.GetCanvas(), 0).empty());  // row 2000 is off the canvas
    EXPECT_TRUE(status.texts.empty());
}

TEST_F(PlotTest, ConstantIsARowAcrossTheCanvas) {
    EXPECT_TRUE(plot.DrawFunction("5", kCurve, 1, true));
    for (int x = 0; x < 2000; ++x) {
        ASSERT_EQ(CurveRows(plot.GetCanvas(), x), std::set<int>{900}) << "column " << x;
    }
    EXPECT_EQ(status.texts, (std::vector<std::string>{Cp("Построение графика5"), Cp("Готово")}));
}

TEST_F(PlotTest, SegmentsLeaveOutTheirEndPointAndBreakAtAFailingSample) {
    // 1/x: x = -0.1 gives row 1200, x = -0.05 row 1400, x = 0 fails, x = 0.05
    // row 600. The segment 998 -> 999 stops short of (999, 1400); the
    // segments touching column 1000 are not drawn.
    EXPECT_TRUE(plot.DrawFunction("1/x", kCurve, 1, false));
    const Canvas& canvas = plot.GetCanvas();
    EXPECT_EQ(CurveRows(canvas, 999), Range(1300, 1399));
    EXPECT_TRUE(CurveRows(canvas, 1000).empty());
    EXPECT_EQ(*CurveRows(canvas, 1001).begin(), 600);
    EXPECT_EQ(status.texts, (std::vector<std::string>{"Error!", "Error!"}));
}

TEST_F(PlotTest, ReportEndsWithDoneAfterTheErrors) {
    plot.DrawFunction("1/x", kCurve, 1, true);
    EXPECT_EQ(status.texts, (std::vector<std::string>{Cp("Построение графика1/x"), "Error!",
                                                      "Error!", Cp("Готово")}));
}

TEST_F(PlotTest, NoVerticalJoinAtThePolesOfTheTangent) {
    EXPECT_TRUE(plot.DrawFunction("tg(x)", kCurve, 1, false));
    const Canvas& canvas = plot.GetCanvas();
    // tg(1.55) is about 48.1 (row 38) and tg(1.60) about -34.2 (row 1684):
    // the columns on both sides of each pole hold only their branch's end,
    // nothing of a join across the middle rows.
    for (const int column : {1031, 1032, 968, 969}) {
        const std::set<int> rows = CurveRows(canvas, column);
        ASSERT_FALSE(rows.empty()) << column;
        for (const int y : rows) {
            EXPECT_TRUE(y < 700 || y > 1450) << "column " << column << " row " << y;
        }
    }
}

TEST_F(PlotTest, ParabolaIsContinuous) {
    EXPECT_TRUE(plot.DrawFunction("x^2", kCurve, 1, false));
    // Every column between the two arms where it leaves the top carries the curve.
    for (int x = 1000 - 140; x <= 1000 + 140; ++x) {
        ASSERT_FALSE(CurveRows(plot.GetCanvas(), x).empty()) << x;
    }
}

TEST_F(PlotTest, ExpressionFailingEverywhereDrawsNothingAndReportsEachStep) {
    const QImage before = Picture().copy();
    EXPECT_FALSE(plot.DrawFunction("ln(0)", kCurve, 1, false));
    EXPECT_EQ(Picture(), before);
    // Each step fails at its first sample and goes on with the next.
    EXPECT_EQ(status.texts, std::vector<std::string>(2001, "Error!"));
}

TEST_F(PlotTest, StepWhoseSecondSampleFailsDoesNotCount) {
    // Defined only at x = 0: the one step starting there moves the pen and
    // fails at its second sample, so no step completes.
    const QImage before = Picture().copy();
    EXPECT_FALSE(plot.DrawFunction("arcsin(x*x+1)", kCurve, 1, false));
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(status.texts, std::vector<std::string>(2001, "Error!"));
}

struct JumpCase {
    const char* name;
    const char* expr;  // a step of 2 * height between columns 1000 and 1001
    bool joined;
};

class JumpTest : public PlaneTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, StepsOfAThousandScaledUnitsOrMoreAreLeftOut) {
    plot.DrawFunction(GetParam().expr, kCurve, 1, false);
    // The samples are -h at x = 0 (column 1000) and +h at x = 0.05.
    int middle = 0;
    for (int y = 700; y <= 1300; ++y) {
        middle += At(1000, y) == kCurve || At(1001, y) == kCurve;
    }
    EXPECT_EQ(middle > 0, GetParam().joined) << middle;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumpTest,
    ::testing::Values(JumpCase{"ExactlyAThousandIsLeftOut", "|x-0.025|/(x-0.025)*25",
                               false},  // exactly 1000
                      JumpCase{"JustUnderAThousandIsJoined", "|x-0.025|/(x-0.025)*24.9", true},
                      JumpCase{"OverAThousandIsLeftOut", "|x-0.025|/(x-0.025)*26", false}),
    kurvana::testing::CaseName{});

struct FarCase {
    const char* name;
    const char* expr;
    int column, row;    // a sample on the canvas, drawn as the start of its step
    int emptyColumn;    // a column whose values lie far off the canvas
    const char* error;  // the message of the samples that fail, if any
};

// The case's name, so that the test list reads as text.
class FarValueTest : public PlaneTest, public ::testing::WithParamInterface<FarCase> {};

// Values whose rows lie beyond the 64-bit range are far off the canvas, and
// an overflow of the evaluation skips only its sample: the visible part of
// the curve is drawn and the result is true.
TEST_P(FarValueTest, DrawsTheVisiblePartWithResultTrue) {
    const FarCase& c = GetParam();
    for (const Order order : kBothOrders) {
        SCOPED_TRACE(OrderName(order));
        plot.DrawAxes();
        status.texts.clear();
        EXPECT_TRUE(DrawIn(order, plot, c.expr, kCurve, 1, true));
        EXPECT_EQ(At(c.column, c.row), kCurve);
        EXPECT_TRUE(CurveRows(plot.GetCanvas(), c.emptyColumn).empty());
        ASSERT_GE(status.texts.size(), 2u);
        EXPECT_EQ(status.texts.front(), Cp("Построение графика") + c.expr);
        EXPECT_EQ(status.texts.back(), Cp("Готово"));
        const std::vector<std::string> middle(status.texts.begin() + 1, status.texts.end() - 1);
        if (c.error == nullptr) {
            EXPECT_TRUE(middle.empty()) << middle.front();
        } else {
            EXPECT_FALSE(middle.empty());
            EXPECT_EQ(std::count(middle.begin(), middle.end(), c.error),
                      static_cast<std::ptrdiff_t>(middle.size()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FarValueTest,
    ::testing::Values(FarCase{"PowerTwelve", "x^12", 1020, 980, 100, nullptr},
                      FarCase{"PowerEleven", "x^11", 980, 1020, 100, nullptr},
                      FarCase{"Exponential", "exp(x)", 1040, 852, 1900, nullptr},
                      FarCase{"PowerOfTen", "10^x", 1020, 800, 1900, nullptr},
                      // exp(x) beyond about 11356 overflows the evaluation.
                      FarCase{"ExponentialOfExponential", "exp(exp(x))", 1000, 946, 1900,
                              "Floating point overflow"},
                      FarCase{"PowerOfTenOfSquare", "10^(x^2)", 1020, 800, 1900, nullptr}),
    kurvana::testing::CaseName{});

TEST_F(PlotTest, ArithmeticErrorAtASampleSkipsItWithItsOwnMessage) {
    // The exponent reaches 100000 only at x = 1 (column 1020), where the
    // evaluation overflows; elsewhere the value is 0, on the axis row.
    EXPECT_TRUE(plot.DrawFunction("exp(100000-100000000*(x-1)^2)", kCurve, 1, false));
    EXPECT_EQ(At(1018, 1000), kCurve);
    EXPECT_NE(At(1019, 1000), kCurve);  // the step to x = 1 is not drawn
    EXPECT_NE(At(1020, 1000), kCurve);
    EXPECT_EQ(At(1021, 1000), kCurve);
    EXPECT_EQ(status.texts,
              std::vector<std::string>(2, "Floating point overflow"));  // as end and as start
}

TEST_F(PlotTest, RowsFarOutsideTheThirtyTwoBitRangeAreNotWrappedOntoTheCanvas) {
    // Row 1000 - 20 * 214748389.8 = 500 - 2^32: its low 32 bits would be 500.
    const QImage before = Picture().copy();
    EXPECT_TRUE(plot.DrawFunction("214748389.8", kCurve, 1, false));
    EXPECT_EQ(Picture(), before);
}

TEST_F(PlotTest, SegmentsReachingFarOffTheCanvasKeepTheirVisiblePart) {
    // The line from (1500, -4e12) to (1503, 6e12) crosses the canvas at
    // column 1500 + 3 * 0.4 = 1501.2, so every row of column 1501 is on it;
    // holding each end at the 32-bit limits on its own would put the
    // crossing at 1501.5 instead.
    Canvas& canvas = plot.GetCanvas();
    canvas.SetPenColor(kCurve);
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.MoveTo(1500, -4000000000000);
    canvas.LineTo(1503, 6000000000000);
    EXPECT_EQ(CurveRows(canvas, 1501), Range(0, 1999));
    EXPECT_TRUE(CurveRows(canvas, 1500).empty());
    EXPECT_TRUE(CurveRows(canvas, 1502).empty());
    // A segment wholly beyond the 32-bit range draws nothing at all.
    const QImage before = Picture().copy();
    canvas.MoveTo(10, 4294967296 + 10);
    canvas.LineTo(1900, 4294967296 + 1900);
    EXPECT_EQ(Picture(), before);
}

struct PenCase {
    const char* name;
    Color color;
    std::int32_t width;
    Color drawnColor;
    std::int32_t drawnWidth;
};

class RecordPenTest : public PlaneTest, public ::testing::WithParamInterface<PenCase> {};

TEST_P(RecordPenTest, OutOfRangeWidthsDrawClampedAndColoursAsTheCanvasShowsThem) {
    const PenCase& c = GetParam();
    plot.DrawFunction("sin(x)", c.drawnColor, c.drawnWidth, false);
    const QImage expected = Picture().copy();
    plot.DrawAxes();
    List("sin(x)", c.color, c.width);
    plot.DrawAllFunctions(false);
    EXPECT_EQ(Picture(), expected);
    EXPECT_EQ(table.Functions[0].Width, c.width);  // the record keeps its values
    EXPECT_EQ(table.Functions[0].Color, c.color);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordPenTest,
    ::testing::Values(PenCase{"HugeWidthDrawsTwenty", kCurve, 100000, kCurve, 20},
                      PenCase{"NegativeWidthDrawsOne", kCurve, -5, kCurve, 1},
                      PenCase{"ZeroWidthDrawsOne", kCurve, 0, kCurve, 1},
                      PenCase{"HighByteIsIgnored", 0x7F0000FF, 3, 0x0000FF, 3},
                      // System colours draw as the grid's would: button face, and black
                      // for an index without a colour.
                      PenCase{"ButtonFace", static_cast<Color>(0xFF00000F), 2, 0xC0C0C0, 2},
                      PenCase{"SystemIndexWithoutAColourIsBlack", -1, 2, clBlack, 2}),
    kurvana::testing::CaseName{});

TEST_F(PlotTest, NegativeEdinTurnsTheCurveAboutTheOrigin) {
    view.Edin = -20;
    plot.DrawAxes();
    EXPECT_TRUE(plot.DrawFunction("5", kCurve, 1, false));
    for (int x = 0; x < 2000; ++x) {
        ASSERT_EQ(CurveRows(plot.GetCanvas(), x), std::set<int>{1100}) << "column " << x;
    }
}

struct ZenaZeroCase {
    const char* expr;
    Kind kind;  // of the first step's mapping
};

class ZenaZeroTest : public PlaneTest, public ::testing::WithParamInterface<ZenaZeroCase> {};

TEST_P(ZenaZeroTest, FirstMappedSampleFailsAndNothingIsDrawn) {
    // Every abscissa is 0 at Zena 0. The row is mapped before the column: a
    // value other than 0 is divided by zero there; a value of 0 makes 0 / 0.
    view.Zena = 0;
    for (const Order order : kBothOrders) {
        SCOPED_TRACE(OrderName(order));
        status.texts.clear();
        const QImage before = Picture().copy();
        try {
            DrawIn(order, plot, GetParam().expr, kCurve, 1, true);
            FAIL() << GetParam().expr << " did not fail";
        } catch (const solver::ArithmeticError& error) {
            EXPECT_EQ(error.kind(), GetParam().kind) << GetParam().expr;
        }
        EXPECT_EQ(Picture(), before);
        EXPECT_EQ(status.texts,
                  std::vector<std::string>{Cp("Построение графика") + GetParam().expr});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ZenaZeroTest,
                         ::testing::Values(ZenaZeroCase{"5", Kind::DivisionByZero},
                                           ZenaZeroCase{"x-3", Kind::DivisionByZero},
                                           ZenaZeroCase{"x", Kind::InvalidOperation}),
                         kurvana::testing::CaseNameFromText(&ZenaZeroCase::expr));

TEST_F(PlotTest, DrawAllFunctionsOnAnEmptyTableSaysSoEvenWithoutReport) {
    plot.DrawAllFunctions(false);
    EXPECT_EQ(status.texts, std::vector<std::string>{Cp("Список функций пуст")});
}

TEST_F(PlotTest, RebuildReportsEachFunctionThenTheEnd) {
    List("x");
    List("5");
    plot.RedrawList();
    EXPECT_EQ(status.texts, (std::vector<std::string>{
                                Cp("строится график x"), Cp("Построение графикаx"), Cp("Готово"),
                                Cp("строится график 5"), Cp("Построение графика5"), Cp("Готово"),
                                Cp("Все графики из списка построены")}));
}

TEST_F(PlotTest, RebuildOfALongExpressionKeepsItWhole) {
    std::string expr = "x";
    for (int k = 0; k < 48; ++k) {
        expr += "+0";
    }
    expr += "+12";
    ASSERT_EQ(expr.size(), 100u);
    List(expr);
    plot.RedrawList();
    EXPECT_EQ(status.texts.front(), Cp("строится график ") + expr);
}

// One run of DrawAllFunctions: the picture, every status text and the
// failure that ended it, if any.
struct Outcome {
    QImage picture;
    std::vector<std::string> texts;
    std::optional<solver::ArithmeticError::Kind> failure;
};

class EvaluationOrderTest : public ::testing::TestWithParam<int> {};

Outcome RunMix(const std::vector<std::string>& exprs, Order order, int threads, bool report,
               std::int32_t zena) {
    const SeparatorGuard separator('.');
    ViewState view;
    view.Zena = zena;
    GridSettings grid;
    FunctionTable table;
    RecordingStatus status;
    RecordingList list;
    PlotView plot(view, grid, table, status);
    plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
    plot.SetThreadCount(threads);
    Color color = 0x102030;
    for (const std::string& expr : exprs) {
        AddFunction(table, list, "function", expr, color, 1 + static_cast<int>(color % 3));
        color += 0x0F1E2D;
    }
    status.texts.clear();
    Outcome outcome;
    try {
        DrawAllIn(order, plot, report);
    } catch (const solver::ArithmeticError& error) {
        outcome.failure = error.kind();
    }
    outcome.picture = plot.GetCanvas().Image().copy();
    outcome.texts = status.texts;
    return outcome;
}

// Curves with failing points, poles, steep parts, rows that leave the 64-bit
// range partway along and samples whose evaluation overflows.
const std::vector<std::string> kMix = {"sin(x)",
                                       "1/x",
                                       "ln(x)",
                                       "x^2",
                                       "tg(x)",
                                       "|x|-3",
                                       "ln(0)",
                                       "1/(x-1)",
                                       "exp(x)",
                                       "x^3",
                                       "cos(x)",
                                       "exp(exp(x))",
                                       "exp(100000-100000000*(x-1)^2)"};

TEST_P(EvaluationOrderTest, TheProgramGivesTheStraightforwardPixelsTextsAndErrors) {
    const int threads = GetParam();
    for (const bool report : {false, true}) {
        for (const std::int32_t zena : {1, 3, 0}) {
            const Outcome reference = RunMix(kMix, Order::Straightforward, 1, report, zena);
            const Outcome fast = RunMix(kMix, Order::Program, threads, report, zena);
            EXPECT_EQ(fast.picture, reference.picture) << "report " << report << " zena " << zena;
            EXPECT_EQ(fast.texts, reference.texts) << "report " << report << " zena " << zena;
            EXPECT_EQ(fast.failure, reference.failure) << "report " << report << " zena " << zena;
        }
    }
    // The mix really has failing points of both kinds, and none of them
    // stops the list: every curve is drawn.
    const Outcome reference = RunMix(kMix, Order::Straightforward, 1, true, 1);
    EXPECT_FALSE(reference.failure);
    EXPECT_NE(std::find(reference.texts.begin(), reference.texts.end(), "Error!"),
              reference.texts.end());
    EXPECT_NE(std::find(reference.texts.begin(), reference.texts.end(), "Floating point overflow"),
              reference.texts.end());
    EXPECT_EQ(reference.texts.back(), Cp("Все графики из списка построены"));
    // At Zena 0 every curve that reaches the mapping fails; each is tried.
    const Outcome zero = RunMix(kMix, Order::Straightforward, 1, true, 0);
    EXPECT_EQ(zero.failure, Kind::InvalidOperation);
    EXPECT_NE(std::find(zero.texts.begin(), zero.texts.end(),
                        Cp("строится график exp(100000-100000000*(x-1)^2)")),
              zero.texts.end());
}

TEST_P(EvaluationOrderTest, SingleCurvesGiveTheStraightforwardResultsToo) {
    // DrawFunction alone splits its samples between threads.
    const auto run = [](Order order, int threads) {
        const SeparatorGuard separator('.');
        ViewState view;
        GridSettings grid;
        FunctionTable table;
        RecordingStatus status;
        PlotView plot(view, grid, table, status);
        plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
        plot.SetThreadCount(threads);
        std::vector<std::string> results;
        for (const std::string& expr : kMix) {
            try {
                results.push_back(DrawIn(order, plot, expr, kCurve, 2, true) ? "true" : "false");
            } catch (const solver::ArithmeticError& error) {
                results.push_back(error.what());
            }
        }
        results.insert(results.end(), status.texts.begin(), status.texts.end());
        return std::pair{plot.GetCanvas().Image().copy(), results};
    };
    const auto reference = run(Order::Straightforward, 1);
    const auto fast = run(Order::Program, GetParam());
    EXPECT_EQ(fast.first, reference.first);
    EXPECT_EQ(fast.second, reference.second);
}

INSTANTIATE_TEST_SUITE_P(Threads, EvaluationOrderTest, ::testing::Values(1, 2, 4),
                         kurvana::testing::CaseName{});

TEST(EvaluationOrderEdgeTest, EdinZeroFailsAlikeInBothOrders) {
    for (const Order order : kBothOrders) {
        SCOPED_TRACE(OrderName(order));
        ViewState view;
        GridSettings grid;
        FunctionTable table;
        RecordingStatus status;
        RecordingList list;
        PlotView plot(view, grid, table, status);
        plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
        AddFunction(table, list, "function", "x", kCurve, 1);
        AddFunction(table, list, "function", "x+1", kCurve, 1);
        view.Edin = 0;
        try {
            DrawAllIn(order, plot, true);
            FAIL() << "Edin 0 did not fail";
        } catch (const solver::ArithmeticError& error) {
            EXPECT_EQ(error.kind(), Kind::DivisionByZero);
        }
        // Each entry is tried; the failure comes once, after the last.
        EXPECT_EQ(status.texts, (std::vector<std::string>{
                                    Cp("строится график x"), Cp("Построение графикаx"),
                                    Cp("строится график x+1"), Cp("Построение графикаx+1")}));
    }
}

// A status line that fails (as when memory runs out) on one text.
class FailingStatus : public StatusSink {
public:
    explicit FailingStatus(std::string failOn) : failOn_(std::move(failOn)) {}
    void ShowStatus(const std::string& text) override {
        if (text == failOn_) {
            throw std::bad_alloc();
        }
        texts.push_back(text);
    }
    std::vector<std::string> texts;

private:
    std::string failOn_;
};

TEST_P(EvaluationOrderTest, AFailingEntryLeavesTheOthersDrawnAndFailsOnceAfterTheLast) {
    for (const Order order : kBothOrders) {
        SCOPED_TRACE(OrderName(order));
        const SeparatorGuard separator('.');
        ViewState view;
        GridSettings grid;
        FunctionTable table;
        FailingStatus status(Cp("Построение графика5"));
        RecordingList list;
        PlotView plot(view, grid, table, status);
        plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
        plot.SetThreadCount(GetParam());
        AddFunction(table, list, "function", "x", kCurve, 1);
        AddFunction(table, list, "function", "5", kCurve, 1);
        AddFunction(table, list, "function", "-x", kCurve, 1);
        EXPECT_THROW(DrawAllIn(order, plot, true), std::bad_alloc);
        const Canvas& canvas = plot.GetCanvas();
        EXPECT_EQ(canvas.Pixel(1040, 960), kCurve) << "x, before the failure, stays";
        EXPECT_EQ(canvas.Pixel(1040, 1040), kCurve) << "-x, after it, is drawn";
        EXPECT_NE(canvas.Pixel(300, 900), kCurve) << "5 failed before it was drawn";
        EXPECT_EQ(status.texts.back(), Cp("Готово"));
        EXPECT_NE(std::find(status.texts.begin(), status.texts.end(), Cp("строится график -x")),
                  status.texts.end());
    }
}

TEST_F(PlotTest, EachDrawingIsAtTheScaleAndOriginOfItsMoment) {
    // The same plot view through changes of Edin, Zena and the origin, each
    // drawing against the straightforward order's at that view.
    struct Step {
        std::int32_t edin, zena, width;
    };
    for (const Step step : {Step{20, 1, 2000}, Step{10, 1, 2000}, Step{10, 3, 2000},
                            Step{10, 3, 1001}, Step{-7, 2, 1001}}) {
        SCOPED_TRACE(::testing::Message() << step.edin << " " << step.zena << " " << step.width);
        view.Edin = step.edin;
        view.Zena = step.zena;
        if (step.width != view.PoleWidth) {
            view.PoleWidth = step.width;
            plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
        }
        plot.DrawAxes();
        plot.DrawFunction("x^2/3-2", kCurve, 2, false);
        const QImage drawn = Picture().copy();
        plot.DrawAxes();
        StraightforwardDrawFunction(plot, "x^2/3-2", kCurve, 2, false);
        EXPECT_EQ(drawn, Picture());
    }
}

TEST_F(PlotTest, AListWithAnOverflowingCurveFirstRedrawsTheNextToo) {
    constexpr Color kSine = 0x0000C0;
    List("exp(exp(x))");
    List("sin(x)", kSine);
    for (const Order order : kBothOrders) {
        SCOPED_TRACE(OrderName(order));
        plot.DrawAxes();
        DrawAllIn(order, plot, false);
        EXPECT_EQ(At(1000, 946), kCurve);  // e at x = 0
        EXPECT_EQ(At(1031, 980), kSine);   // sin(1.55) is about 1
    }
}

}  // namespace
}  // namespace kurvana::testing
