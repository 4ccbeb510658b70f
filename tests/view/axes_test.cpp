#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/solver.h"
#include "tests/support/case_name.h"
#include "view/plot_view.h"
#include "view_test_support.h"

namespace kurvana::testing {
namespace {

// Whether the canvas shows the text with its top-left corner at (x, y): the
// text as the canvas writes it on a blank canvas, pixel for pixel over the
// box that its ink spans.
bool ShowsText(const Canvas& canvas, int x, int y, const std::string& text) {
    Canvas alone(120, 30);
    alone.TextOut(0, 0, text);
    int right = -1;
    int bottom = -1;
    for (int row = 0; row < alone.Height(); ++row) {
        for (int column = 0; column < alone.Width(); ++column) {
            if (alone.Pixel(column, row) != clWhite) {
                right = std::max(right, column);
                bottom = std::max(bottom, row);
            }
        }
    }
    if (right < 0) {
        return false;
    }
    for (int row = 0; row <= bottom; ++row) {
        for (int column = 0; column <= right; ++column) {
            if (canvas.Pixel(x + column, y + row) != alone.Pixel(column, row)) {
                return false;
            }
        }
    }
    return true;
}

// The columns whose pixel in the given row has the colour.
std::set<int> ColumnsOf(const Canvas& canvas, int row, Color color) {
    std::set<int> columns;
    for (int x = 0; x < canvas.Width(); ++x) {
        if (canvas.Pixel(x, row) == color) {
            columns.insert(x);
        }
    }
    return columns;
}

std::set<int> RowsOf(const Canvas& canvas, int column, Color color) {
    std::set<int> rows;
    for (int y = 0; y < canvas.Height(); ++y) {
        if (canvas.Pixel(column, y) == color) {
            rows.insert(y);
        }
    }
    return rows;
}

std::set<int> EveryTwentiethBut1000() {
    std::set<int> lines;
    for (int i = 0; i < 2000; i += 20) {
        if (i != 1000) {
            lines.insert(i);
        }
    }
    return lines;
}

using AxesTest = PlaneTest;

TEST_F(AxesTest, DefaultPlaneHasAxesThroughTheOriginAndFiftyGridLinesEachWay) {
    const Canvas& canvas = plot.GetCanvas();
    // The axes are black wherever no grid line crosses them.
    for (int i = 0; i < 2000; ++i) {
        if (i % 20 != 0 || i == 1000) {
            ASSERT_EQ(At(i, 1000), clBlack) << "x axis at column " << i;
            ASSERT_EQ(At(1000, i), clBlack) << "y axis at row " << i;
        }
    }
    // Grid lines every 20 pixels, 50 to each side (the 50th to the right and
    // below lies at 2000, just off the canvas); rows 1010 and 990 show them
    // apart from the labels.
    EXPECT_EQ(ColumnsOf(canvas, 1010 - 200, clMedGray), EveryTwentiethBut1000());
    EXPECT_EQ(RowsOf(canvas, 1010 - 200, clMedGray), EveryTwentiethBut1000());
    EXPECT_EQ(ColumnsOf(canvas, 1990, clMedGray), EveryTwentiethBut1000());
}

TEST_F(AxesTest, LabelsSitBesideTheirGridLinesAndTheOriginHasNone) {
    const Canvas& canvas = plot.GetCanvas();
    EXPECT_TRUE(ShowsText(canvas, 1021, 1001, "1"));
    EXPECT_TRUE(ShowsText(canvas, 981, 1001, "-1"));
    EXPECT_TRUE(ShowsText(canvas, 1001, 981, "1"));
    EXPECT_TRUE(ShowsText(canvas, 1001, 1021, "-1"));
    EXPECT_TRUE(ShowsText(canvas, 1, 1001, "-50"));
    EXPECT_TRUE(ShowsText(canvas, 1001, 1, "50"));
    EXPECT_TRUE(ShowsText(canvas, 1981, 1001, "49"));
    EXPECT_FALSE(ShowsText(canvas, 1021, 1001, "2"));
    // Nothing at all just right of and below the origin.
    for (int y = 1001; y < 1020; ++y) {
        for (int x = 1001; x < 1020; ++x) {
            ASSERT_EQ(At(x, y), clWhite) << x << "," << y;
        }
    }
}

TEST_F(AxesTest, ZenaScalesTheLabels) {
    view.Zena = 5;
    plot.DrawAxes();
    const Canvas& canvas = plot.GetCanvas();
    EXPECT_TRUE(ShowsText(canvas, 1021, 1001, "5"));
    EXPECT_TRUE(ShowsText(canvas, 1041, 1001, "10"));
    EXPECT_TRUE(ShowsText(canvas, 981, 1001, "-5"));
    EXPECT_TRUE(ShowsText(canvas, 1001, 961, "10"));
}

TEST_F(AxesTest, LabelsBeyondTheThirtyTwoBitRangeShowTheirTrueValue) {
    view.Edin = 100;
    view.Zena = 1073741824;  // 2^30: the second label is 2^31
    plot.DrawAxes();
    EXPECT_TRUE(ShowsText(plot.GetCanvas(), 1101, 1001, "1073741824"));
    EXPECT_TRUE(ShowsText(plot.GetCanvas(), 1201, 1001, "2147483648"));
    EXPECT_TRUE(ShowsText(plot.GetCanvas(), 801, 1001, "-2147483648"));
}

TEST_F(AxesTest, ZenaZeroLabelsEveryLineZero) {
    view.Zena = 0;
    plot.DrawAxes();
    EXPECT_TRUE(ShowsText(plot.GetCanvas(), 1021, 1001, "0"));
    EXPECT_TRUE(ShowsText(plot.GetCanvas(), 1001, 1021, "0"));
}

TEST_F(AxesTest, LabelBoxesCoverEarlierLinesAndLaterLinesCrossThem) {
    // With divisions of 5 pixels the label "-2" at (991, 1001) is written
    // after the grid line of row 1005 and before the one of row 1010.
    view.Edin = 5;
    plot.DrawAxes();
    EXPECT_EQ(At(1500, 1005), clMedGray);
    for (int x = 997; x <= 999; ++x) {
        EXPECT_NE(At(x, 1005), clMedGray) << x;
    }
    EXPECT_EQ(At(999, 1010), clMedGray);
}

struct CountCase {
    std::int32_t edin;
    int count;  // nearest(CenterX / Edin)
};

class GridCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(GridCountTest, CountComesFromCenterXAndServesTheHorizontalLinesToo) {
    // On a canvas twice as tall as wide, the horizontal lines stop after the
    // count taken from CenterX, well inside the canvas.
    ViewState view;
    view.PoleWidth = 2000;
    view.PoleHeight = 4000;
    view.Edin = GetParam().edin;
    GridSettings grid;
    FunctionTable table;
    RecordingStatus status;
    PlotView plot(view, grid, table, status);
    plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
    std::set<int> expected;
    for (int i = 1; i <= GetParam().count; ++i) {
        expected.insert(2000 - i * GetParam().edin);
        expected.insert(2000 + i * GetParam().edin);
    }
    EXPECT_EQ(RowsOf(plot.GetCanvas(), 1999, clMedGray), expected);
}

// "Edin 20"
std::string EdinName(const CountCase& c) {
    return "Edin " + std::to_string(c.edin);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridCountTest,
                         ::testing::Values(CountCase{20, 50}, CountCase{30, 33},
                                           CountCase{80, 12},  // 12.5 goes to 12
                                           CountCase{400, 2},  // 2.5 goes to 2
                                           CountCase{-20, 0}),
                         kurvana::testing::CaseName{EdinName});

TEST_F(AxesTest, StyleNoneDrawsTheLabelsButNoGridLines) {
    grid.GridPenStyle = PenStyle::None;
    plot.DrawAxes();
    EXPECT_TRUE(ColumnsOf(plot.GetCanvas(), 810, clMedGray).empty());
    EXPECT_TRUE(RowsOf(plot.GetCanvas(), 810, clMedGray).empty());
    EXPECT_TRUE(ShowsText(plot.GetCanvas(), 1021, 1001, "1"));
    EXPECT_EQ(At(1000, 500), clBlack);
}

TEST_F(AxesTest, DottedGridLinesLeaveGapsAndUseTheGridColour) {
    grid.GridPenStyle = PenStyle::Dotted;
    grid.PoleColor = 0xC0DCC0;
    plot.DrawAxes();
    const std::set<int> dots = RowsOf(plot.GetCanvas(), 1020, 0xC0DCC0);
    EXPECT_GT(dots.size(), 300u);
    EXPECT_LT(dots.size(), 1700u);
}

TEST_F(AxesTest, EdinZeroDrawsTheAxesThenFailsAtTheCount) {
    List("x");
    plot.DrawAllFunctions(false);
    view.Edin = 0;
    try {
        plot.DrawAxes();
        FAIL() << "DrawAxes with Edin 0 did not fail";
    } catch (const solver::ArithmeticError& error) {
        EXPECT_EQ(error.kind(), solver::ArithmeticError::Kind::DivisionByZero);
    }
    EXPECT_EQ(At(500, 1000), clBlack);
    EXPECT_EQ(At(1000, 500), clBlack);
    EXPECT_EQ(At(1020, 500), clWhite);  // no grid line
    EXPECT_EQ(At(1100, 900), clWhite);  // the curve is gone
}

TEST_F(AxesTest, ClearPoleRemovesTheCurvesAndRebuildBringsThemBack) {
    const QImage empty = Picture().copy();
    List("x");
    List("5");
    plot.RedrawList();
    const QImage curves = Picture().copy();
    EXPECT_EQ(At(1100, 900), kCurve);
    status.texts.clear();
    plot.ClearPicture();
    EXPECT_EQ(Picture(), empty);
    EXPECT_TRUE(status.texts.empty());
    plot.RedrawList();
    EXPECT_EQ(Picture(), curves);
}

}  // namespace
}  // namespace kurvana::testing
