// The view with its origin shift: the mapping forms, the samples of a curve,
// the axes and labels, and the pointer readout of a moved plane, each
// against the unshifted forms it must agree with.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/solver.h"
#include "raster/nearest.h"
#include "tests/oracles/straightforward_order.h"
#include "tests/support/case_name.h"
#include "view/curve_samples.h"
#include "view/plot_view.h"
#include "view/pointer.h"
#include "view/view_state.h"
#include "view_test_support.h"

namespace kurvana::testing {
namespace {

// The centre is set apart from PoleWidth and PoleHeight, which keep their defaults; cases with a
// centre of 1001 or 999 therefore tell the forms that use the centre from those that use the
// canvas halves.
ViewState View(std::int32_t edin, std::int32_t zena, std::int32_t shiftX = 0,
               std::int32_t shiftY = 0, std::int32_t centerX = 1000, std::int32_t centerY = 1000) {
    ViewState view;
    view.Edin = edin;
    view.Zena = zena;
    view.ShiftX = shiftX;
    view.ShiftY = shiftY;
    view.CenterX = centerX;
    view.CenterY = centerY;
    return view;
}

// Edin is the number of pixels in a division and Zena the value of one, so a pixel is worth zena /
// edin: 0.25 for QuarterPixels, 7/3 for Thirds.
struct ScaleCase {
    const char* name;
    std::int32_t edin, zena, centerX, centerY;
};

class ZeroShiftFormsTest : public ::testing::TestWithParam<ScaleCase> {};

// The unshifted forms as they are defined, written out here: rounding first
// and the origin added for columns, the origin first and rounding after for
// rows, the 32-bit hundredfold for the readout, the canvas halves for
// crossing points.
TEST_P(ZeroShiftFormsTest, AreTheUnshiftedFormsForEveryOffset) {
    const ScaleCase& c = GetParam();
    const ViewState view = View(c.edin, c.zena, 0, 0, c.centerX, c.centerY);
    const long double edin = c.edin;
    const long double zena = c.zena;
    // One pixel more than the 1000 on either side of the centre, so both edges of the default
    // canvas are covered.
    for (std::int64_t d = -1001; d <= 1001; ++d) {
        const double x = OffsetToValue(view, d);
        // Values that fall on halves of a pixel, where the order matters.
        for (const long double y :
             {static_cast<long double>(x), x + 0.5L * zena / edin, -0.375L * d * zena / edin}) {
            // The second y lies half a pixel above the first. The third lies 0.375 * d pixels from
            // the origin, which is a half for d = 4, namely 1.5.
            ASSERT_EQ(ValueToColumn(view, x), nearest(edin * x / zena) + c.centerX) << d;
            // An odd centre shows why the order counts. At d = 0 the second y is half a pixel up:
            // 1001 - 0.5 = 1000.5 rounds to the even 1000, while rounding the half first would
            // give 1001 - 0 = 1001.
            ASSERT_EQ(ValueToRow(view, y), nearest(c.centerY - edin * y / zena)) << d;
            const CrossingPositionResult position = CrossingPosition(view, x, y);
            ASSERT_EQ(position.X, nearest(edin * x / zena + view.PoleWidth / 2.0L)) << d;
            ASSERT_EQ(position.Y, nearest(view.PoleHeight / 2.0L - edin * y / zena)) << d;
        }
        // Multiplying unsigned makes the wrap well defined, and the cast brings the sign back: d =
        // -1 gives 4294967196, which is -100.
        const auto hundredfold = static_cast<std::int32_t>(100u * static_cast<std::uint32_t>(d));
        // Rounds to whole hundredths before dividing. For Thirds, d = 1 gives 100 / 3 * 7 =
        // 233.33, then 233, then 2.33.
        ASSERT_EQ(ReadoutValue(view, d), nearest(hundredfold / edin * zena) / 100.0L) << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ZeroShiftFormsTest,
                         ::testing::Values(ScaleCase{"Default", 20, 1, 1000, 1000},
                                           ScaleCase{"QuarterPixels", 4, 1, 1001, 1001},
                                           ScaleCase{"EighthsOfADivision", 20, 8, 1000, 999},
                                           ScaleCase{"Thirds", 3, 7, 1000, 1000},
                                           ScaleCase{"Mirrored", -20, 3, 1000, 1000}),
                         CaseName{});

// Shifts are counted in divisions; multiplied by edin they become pixels. A positive shiftX moves
// the plane left and a positive shiftY moves it down.
struct ShiftCase {
    const char* name;
    std::int32_t edin, zena, shiftX, shiftY;
};

class ShiftedFormsTest : public ::testing::TestWithParam<ShiftCase> {};

// The band of columns stays; each shows the value of the column the shift
// brought there.
TEST_P(ShiftedFormsTest, SamplesTheSameColumnsAtTheShiftedAbscissas) {
    const ShiftCase& c = GetParam();
    const ViewState shifted = View(c.edin, c.zena, c.shiftX, c.shiftY);
    const ViewState unshifted = View(c.edin, c.zena);
    // Widened before multiplying, so the product and the offsets added to it are 64-bit.
    // SixtyToTheRight gives 60 * 20 = 1200 pixels.
    const std::int64_t shift = std::int64_t{c.shiftX} * c.edin;
    const SampleGrid grid(shifted);
    for (int k = 0; k < kSampleCount; ++k) {
        // Checked first, because the value compared next means something only when there is one.
        ASSERT_TRUE(grid.abscissa[k].HasValue());
        // With a shift of 1200 pixels the sample at the centre column takes the value of unshifted
        // offset 1200, which is 1200 / 20 = 60.
        ASSERT_EQ(grid.abscissa[k].value, OffsetToValue(unshifted, kFirstOffset + k + shift)) << k;
        // The column does not contain the shift: the same pixels are sampled and only their
        // abscissas move.
        ASSERT_EQ(grid.column[k].value, 1000 + kFirstOffset + k) << k;
    }
}

TEST_P(ShiftedFormsTest, MapValuesToTheUnshiftedPixelsMovedByTheShift) {
    const ShiftCase& c = GetParam();
    const ViewState shifted = View(c.edin, c.zena, c.shiftX, c.shiftY);
    const ViewState unshifted = View(c.edin, c.zena);
    const std::int64_t shiftX = std::int64_t{c.shiftX} * c.edin;
    const std::int64_t shiftY = std::int64_t{c.shiftY} * c.edin;
    for (std::int64_t d = -1001; d <= 1001; d += 3) {
        // Chosen around the moved centre, so the shifted columns stay near the canvas while the
        // unshifted ones may lie 10^9 pixels away.
        const double x = OffsetToValue(unshifted, d + shiftX);
        // Columns are rounded before the origin is added, so a whole-pixel shift comes out
        // exactly, odd or even.
        ASSERT_EQ(ValueToColumn(shifted, x), ValueToColumn(unshifted, x) - shiftX) << d;
        // Rounding the row after adding an even shift gives what rounding
        // before it gives, halves included.
        if (shiftY % 2 == 0) {
            // Only OddUnitSegment, with -5 * 7 = -35 pixels, is left out. There a value half a
            // pixel up gives 1000 - 35 - 0.5 = 964.5, which rounds to 964, while the unshifted
            // 999.5 rounds to 1000 and would move to 965.
            const long double y = x * 0.75L + 0.5L * c.zena / c.edin;
            ASSERT_EQ(ValueToRow(shifted, y), ValueToRow(unshifted, y) + shiftY) << d;
        }
        // x stands on a whole pixel, so no half can arise and the crossing point is compared for
        // odd shifts as well.
        const CrossingPositionResult moved = CrossingPosition(shifted, x, x);
        const CrossingPositionResult still = CrossingPosition(unshifted, x, x);
        ASSERT_EQ(moved.X, still.X - static_cast<double>(shiftX)) << d;
        ASSERT_EQ(moved.Y, still.Y + static_cast<double>(shiftY)) << d;
    }
    // The pixel offsets of a canvas pixel count from the origin wherever it
    // lies.
    EXPECT_EQ(ColumnOffset(shifted, 1000), shiftX);
    EXPECT_EQ(RowOffset(shifted, 1000), shiftY);
    EXPECT_EQ(ValueToColumn(shifted, 0), 1000 - shiftX);
    EXPECT_EQ(ValueToRow(shifted, 0), 1000 + shiftY);
}

// The last two cases reach the same 10^9 pixels from opposite ends: 1 * 1000000000 and 10000 *
// 100000.
INSTANTIATE_TEST_SUITE_P(Cases, ShiftedFormsTest,
                         ::testing::Values(ShiftCase{"SixtyToTheRight", 20, 1, 60, 0},
                                           ShiftCase{"LeftAndUp", 20, 1, -3, 7},
                                           ShiftCase{"OddUnitSegment", 7, 3, 1001, -5},
                                           ShiftCase{"LargeDivisionValue", 40, 1000000000, -12, 12},
                                           ShiftCase{"Mirrored", -20, 1, 10, -10},
                                           // The limit: 10^9 pixels each way.
                                           ShiftCase{"AtTheLimitWithTheSmallestUnit", 1, 1000000000,
                                                     1000000000, -1000000000},
                                           ShiftCase{"AtTheLimitWithTheLargestUnit", 10000, 1,
                                                     -100000, 100000}),
                         CaseName{});

TEST(ShiftLimitTest, AllowsAtMostTenToTheNinePixelsEachWay) {
    // The limit itself is allowed: 50000000 * 20 is exactly 10^9. One division more makes
    // 1000000020 and is refused, whatever the sign of the shift or of the unit.
    EXPECT_TRUE(IsShiftWithinLimit(50000000, -50000000, 20));
    EXPECT_FALSE(IsShiftWithinLimit(50000001, 0, 20));
    EXPECT_FALSE(IsShiftWithinLimit(0, -50000001, -20));
    EXPECT_TRUE(IsShiftWithinLimit(1000000000, 0, 1));
    // The smallest 64-bit number has no positive counterpart, so a check that simply negated it
    // would overflow; it has to be refused like other huge shifts.
    EXPECT_FALSE(IsShiftWithinLimit(INT64_MIN, 0, 1));
    EXPECT_TRUE(IsShiftWithinLimit(INT64_MAX, INT64_MIN + 1, 0)) << "a zero unit moves no pixel";
}

// The readout of a shifted view.
class ShiftedPointerTest : public PlaneTest {
protected:
    PointerHandler pointer{plot};
};

TEST_F(ShiftedPointerTest, ReadsTheTrueCoordinatesAndNamesTheFunctionsThere) {
    // Set directly on the view with no redraw in between: the handler takes the shift at the
    // moment of the move.
    view.ShiftX = 60;
    view.ShiftY = -2;
    pointer.PointerMoved(1000, 1000);
    EXPECT_EQ(status.Last(), "60;-2");
    // One pixel right and one up add 0.05 to each coordinate: 60 + 0.05 and -2 + 0.05.
    pointer.PointerMoved(1001, 999);
    EXPECT_EQ(status.Last(), "60.05;-1.95");
    List("x-62");
    List("x");
    pointer.PointerMoved(1000, 1000);
    // At x = 60 the first function is -2, exactly the pointed row. y = x is 60 there, 62 divisions
    // higher, and is not named.
    EXPECT_EQ(status.Last(), "60;-2 ; y=x-62");
}

TEST_F(ShiftedPointerTest, ReadsOffsetsWhoseHundredfoldLeavesThirtyTwoBits) {
    // 100 * 30000000 wraps in 32 bits; the shifted view reads it whole.
    view.Edin = 1;
    // The hundredfold would be 3000000000, above the 32-bit maximum of 2147483647.
    view.ShiftX = 30000000;
    view.ShiftY = -1000000000;
    pointer.PointerMoved(1000, 1000);
    EXPECT_EQ(status.Last(), "30000000;-1000000000");
    // With one pixel to a division the corner lies 1000 units from the centre, so the vertical
    // offset goes past 10^9: -1000000000 - 1000.
    pointer.PointerMoved(0, 2000);
    EXPECT_EQ(status.Last(), "29999000;-1000001000");
}

// The empty plane of a small canvas: 200 x 200 pixels, origin (100, 100),
// five divisions of 20 pixels each way.
class ShiftedAxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The separator is held by the solver rather than by the fixture, so it is set before each
        // test and set to '\0' afterwards.
        solver::SetDecimalSeparator('.');
        view.PoleWidth = 200;
        view.PoleHeight = 200;
        // Takes the height before the width, and leaves the unshifted plane drawn, which the last
        // test of this fixture uses as its reference.
        plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
    }
    void TearDown() override { solver::SetDecimalSeparator('\0'); }

    // Writes the shift into the view the plot was built on and redraws; assigning the shift alone
    // would change no pixel.
    void Draw(std::int32_t shiftX, std::int32_t shiftY) {
        view.ShiftX = shiftX;
        view.ShiftY = shiftY;
        plot.DrawAxes();
    }
    const Canvas& Picture() const { return plot.GetCanvas(); }

    // The text's box at (x, y) holds exactly what TextOut writes there on
    // white: the label stands there, whole and uncrossed.
    void ExpectLabel(const std::string& text, int x, int y) const {
        // The reference text is written at the same position on a canvas of the same size, so the
        // two boxes can be compared pixel by pixel.
        Canvas alone(Picture().Width(), Picture().Height());
        alone.TextOut(x, y, text);
        const QSize box = Canvas::TextExtent(text);
        for (int row = y; row < y + box.height(); ++row) {
            for (int column = x; column < x + box.width(); ++column) {
                // A failed assertion leaves this helper only; the calling test goes on to its next
                // label.
                ASSERT_EQ(Picture().Pixel(column, row), alone.Pixel(column, row))
                    << "label " << text << " at " << x << "," << y << ": pixel " << column << ","
                    << row;
            }
        }
    }
    // The columns (or rows) whose every pixel outside the label boxes is
    // black: the axes drawn.
    std::set<int> BlackColumns() const {
        std::set<int> columns;
        for (int x = 0; x < Picture().Width(); ++x) {
            int black = 0;
            for (int y = 0; y < Picture().Height(); ++y) {
                black += Picture().Pixel(x, y) == clBlack;
            }
            // The count stands in for an unbroken line: more than 150 of 200 pixels must be black,
            // which leaves room for labels. A column that merely crosses the x axis gets one black
            // pixel from it.
            if (black > Picture().Height() * 3 / 4) {
                columns.insert(x);
            }
        }
        return columns;
    }
    // The same count with the directions exchanged, which finds the x axis.
    std::set<int> BlackRows() const {
        std::set<int> rows;
        for (int y = 0; y < Picture().Height(); ++y) {
            int black = 0;
            for (int x = 0; x < Picture().Width(); ++x) {
                black += Picture().Pixel(x, y) == clBlack;
            }
            if (black > Picture().Width() * 3 / 4) {
                rows.insert(y);
            }
        }
        return rows;
    }

    // The plot is built from the four members above it, so it has to stay declared last.
    ViewState view;
    GridSettings grid;
    FunctionTable table;
    RecordingStatus status;
    PlotView plot{view, grid, table, status};
};

TEST_F(ShiftedAxesTest, AxisOnTheCanvasMovesAndTheCentreLinesJoinTheGrid) {
    Draw(2, -1);
    // x = 0 at column 100 - 40, y = 0 at row 100 - 20.
    EXPECT_EQ(BlackColumns(), std::set<int>{60});
    EXPECT_EQ(BlackRows(), std::set<int>{80});
    // Column 100 now stands for x = 2 and must be an ordinary grid line, no longer the axis.
    EXPECT_EQ(Picture().Pixel(100, 50), grid.PoleColor) << "the centre column is a grid line";
    EXPECT_EQ(Picture().Pixel(50, 100), grid.PoleColor) << "the centre row is a grid line";
    // Labels under the x axis and right of the y axis, with true values.
    ExpectLabel("2", 101, 81);  // the centre column
    // Each label stands one pixel right of and below its crossing. Column 120 is one division
    // right of the centre, 2 + 1 = 3, and the axis is on row 80, hence (121, 81).
    ExpectLabel("3", 121, 81);
    ExpectLabel("1", 81, 81);
    ExpectLabel("-1", 41, 81);
    ExpectLabel("-1", 61, 101);  // the centre row
    // Row 60 is two divisions above the centre, whose value is -1, so it reads 1; row 140, two
    // below, reads -3.
    ExpectLabel("1", 61, 61);
    ExpectLabel("-3", 61, 141);
}

TEST_F(ShiftedAxesTest, LabelsOfAnAxisLeftOfTheCanvasStandAlongTheLeftEdge) {
    Draw(10, 0);
    EXPECT_EQ(BlackColumns(), std::set<int>{}) << "x = 0 lies at column -100";
    EXPECT_EQ(BlackRows(), std::set<int>{100});
    // Starts at -4 because the line for -5 falls on pixel 200, just outside the canvas.
    for (int j = -4; j <= 5; ++j) {
        // Zero gets no label along the edge. Its place would be (1, 101), where the x label 5
        // stands for j = 5.
        if (j != 0) {
            ExpectLabel(std::to_string(j), 1, 100 - 20 * j + 1);
        }
        // The x axis is still visible, so its labels stay under it with true values: j = 5 is
        // column 0, where x = 10 - 5 = 5.
        ExpectLabel(std::to_string(10 - j), 100 - 20 * j + 1, 101);
    }
}

TEST_F(ShiftedAxesTest, LabelsOfAnAxisRightOfTheCanvasEndOnePixelInsideTheRightEdge) {
    Draw(-10, 0);
    EXPECT_EQ(BlackColumns(), std::set<int>{}) << "x = 0 lies at column 300";
    for (int j = -4; j <= 5; ++j) {
        if (j != 0) {
            const std::string text = std::to_string(j);
            // Here the text's right end is fixed, so the start depends on its width: a text 10
            // pixels wide would start at 189 and end at 198, leaving column 199 free.
            ExpectLabel(text, 200 - 1 - Canvas::TextExtent(text).width(), 100 - 20 * j + 1);
        }
    }
}

TEST_F(ShiftedAxesTest, LabelsOfAnAxisAboveOrBelowTheCanvasStandAlongThatEdge) {
    Draw(0, -10);  // y = 0 at row -100
    EXPECT_EQ(BlackRows(), std::set<int>{});
    EXPECT_EQ(BlackColumns(), std::set<int>{100});
    for (int j = -4; j <= 4; ++j) {
        if (j != 0) {
            // The x labels take row 1, one pixel inside the top edge, since their axis has left
            // the canvas upwards.
            ExpectLabel(std::to_string(j), 100 + 20 * j + 1, 1);
        }
        // The y axis is still on column 100, so these stay beside it; the centre row reads -10.
        ExpectLabel(std::to_string(j - 10), 101, 100 - 20 * j + 1);
    }

    Draw(0, 10);  // y = 0 at row 300
    EXPECT_EQ(BlackRows(), std::set<int>{});
    // Along the bottom the text's lower end is fixed, so its height is taken off, as the width is
    // at the right edge.
    const int top = 200 - 1 - Canvas::TextExtent("1").height();
    for (int j = -5; j <= 4; ++j) {
        if (j != 0) {
            ExpectLabel(std::to_string(j), 100 + 20 * j + 1, top);
        }
    }
}

TEST_F(ShiftedAxesTest, BothAxesOffTheCanvasLeaveEveryLineLabelledAlongTwoEdges) {
    // Both axes lie 40 * 20 = 800 pixels from the centre, x = 0 at column 900 and y = 0 at row
    // 900, so labels go to the right and the bottom edge.
    Draw(-40, 40);
    EXPECT_EQ(BlackRows(), std::set<int>{});
    EXPECT_EQ(BlackColumns(), std::set<int>{});
    const int bottom = 200 - 1 - Canvas::TextExtent("-40").height();
    ExpectLabel("-40", 101, bottom);
    // Column 0 is five divisions left of the centre: -40 - 5 = -45. In the same way row 0 reads 40
    // + 5 = 45.
    ExpectLabel("-45", 1, bottom);
    const std::string up = "45";
    ExpectLabel(up, 200 - 1 - Canvas::TextExtent(up).width(), 1);
}

TEST_F(ShiftedAxesTest, ShiftingBackToZeroDrawsTheUnshiftedPlaneAgain) {
    // Taken before any call of Draw, so this is the plane as the canvas setup left it.
    const QImage unshifted = Picture().Image().copy();
    Draw(3, -4);
    // Without this the final comparison would also hold if a shift had no effect on the picture.
    ASSERT_NE(Picture().Image(), unshifted);
    Draw(0, 0);
    EXPECT_EQ(Picture().Image(), unshifted);
}

// A shifted plot against the straightforward order in the same view, and
// the line y = x through the moved centre against the unshifted one.
TEST(ShiftedPlotTest, DrawsWhatTheStraightforwardOrderDrawsAtTheShiftedAbscissas) {
    // Builds a new view, table, status and plot on each call, so the two orders share no pixels or
    // messages. Only the function that draws the curves differs.
    const auto run = [](bool straightforward, std::int32_t shiftX, std::int32_t shiftY) {
        solver::SetDecimalSeparator('.');
        ViewState view;
        view.ShiftX = shiftX;
        view.ShiftY = shiftY;
        GridSettings grid;
        FunctionTable table;
        RecordingStatus status;
        PlotView plot(view, grid, table, status);
        plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
        std::vector<std::string> results;
        // With a shift of 60 the pole of 1/(x-60) falls on the centre column and ln(x) is defined
        // across the canvas, from 10 to 110. With -75 the canvas runs from -125 to -25, where
        // ln(x) has no value.
        for (const char* expr : {"sin(x)", "1/(x-60)", "ln(x)", "x^2/100", "tg(x)", "x"}) {
            const bool drawn = straightforward
                                   ? StraightforwardDrawFunction(plot, expr, kCurve, 1, true)
                                   : plot.DrawFunction(expr, kCurve, 1, true);
            results.push_back(drawn ? "true" : "false");
        }
        // The messages are compared along with the results, so both orders must also report the
        // same things in the same sequence.
        results.insert(results.end(), status.texts.begin(), status.texts.end());
        solver::SetDecimalSeparator('\0');
        return std::pair{plot.GetCanvas().Image().copy(), results};
    };
    for (const auto& [shiftX, shiftY] : {std::pair{60, 0}, std::pair{-75, 3}}) {
        const auto reference = run(true, shiftX, shiftY);
        const auto program = run(false, shiftX, shiftY);
        EXPECT_EQ(program.first, reference.first) << shiftX << "," << shiftY;
        EXPECT_EQ(program.second, reference.second) << shiftX << "," << shiftY;
    }
}

TEST_F(PlaneTest, TheDiagonalThroughAMovedCentreIsTheUnshiftedDiagonal) {
    // Collects the curve's pixels by colour and ignores the grid, axes and labels, which do differ
    // between the two views.
    const auto curvePixels = [&] {
        std::set<std::pair<int, int>> pixels;
        for (int y = 0; y < 2000; ++y) {
            for (int x = 0; x < 2000; ++x) {
                if (At(x, y) == kCurve) {
                    pixels.insert({x, y});
                }
            }
        }
        return pixels;
    };
    plot.DrawFunction("x", kCurve, 1, false);
    const auto unshifted = curvePixels();
    // Equal shifts put the point (60, 60) at the centre pixel. It lies on y = x, so the line
    // crosses the canvas as before.
    view.ShiftX = 60;
    view.ShiftY = 60;
    // Repaints the plane and so removes the first curve; otherwise its pixels would remain and the
    // comparison would prove nothing.
    plot.DrawAxes();
    plot.DrawFunction("x", kCurve, 1, false);
    EXPECT_EQ(curvePixels(), unshifted);
    // One pixel per column, with column c on row 2000 - c. Column 0 would need row 2000, outside
    // the canvas, which leaves 1999. The count also rules out two empty sets being equal.
    EXPECT_EQ(unshifted.size(), 1999u);
}

}  // namespace
}  // namespace kurvana::testing
