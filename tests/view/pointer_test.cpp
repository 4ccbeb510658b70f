/*
 * Drives a pointer handler over a plotted plane and checks what it leaves behind: status texts,
 * the readout flag, the selection corners and the pixels of the dashed frame. A move turns a pixel
 * into coordinates and names the listed functions whose value lands on that row; moving to bare
 * background puts the ready text back. A selection takes a press and then a release, and a click
 * between the two redraws the picture without older frames. Expected numbers follow from the
 * default view, with the origin at pixel (1000, 1000) and 20 pixels to a division.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "view/pointer.h"
#include "view_test_support.h"

namespace kurvana::testing {
namespace {

using kurvana::testing::PrintTo;

class PointerTest : public PlaneTest {
protected:
    // Bound to the plot of the base fixture, which is built before this member, so changes a test
    // makes to the view or the list reach the handler.
    PointerHandler pointer{plot};
};

TEST_F(PointerTest, OriginWithAnEmptyListReadsZeroZero) {
    pointer.PointerMoved(1000, 1000);
    EXPECT_EQ(status.texts, std::vector<std::string>{"0;0"});
    EXPECT_TRUE(pointer.PointerReadout);
}

// 2*x and sin(x) are 0 at x = 0 and land on row 1000; x+1 is 1, row 980, and stays out. The list
// is filled, so two texts arrive: the bare coordinates, then the line with the names.
TEST_F(PointerTest, OriginNamesEveryFunctionThroughItInTableOrder) {
    List("2*x");
    List("x+1");
    List("sin(x)");
    pointer.PointerMoved(1000, 1000);
    EXPECT_EQ(status.texts, (std::vector<std::string>{"0;0", "0;0 ; y=2*x; y=sin(x)"}));
}

TEST_F(PointerTest, ListedFunctionsAddABlankEvenWhenNoneMatches) {
    List("x+1");
    List("ln(x)");  // fails at x = 0: left out silently
    pointer.PointerMoved(1000, 1000);
    EXPECT_EQ(status.Last(), "0;0 ");
}

TEST_F(PointerTest, SameExpressionListedTwiceIsNamedTwice) {
    List("x");
    List("x");
    // Column 1020 is (1020 - 1000) / 20 = 1 and row 980 is (1000 - 980) / 20 = 1, a point on y =
    // x.
    pointer.PointerMoved(1020, 980);
    EXPECT_EQ(status.Last(), "1;1 ; y=x; y=x");
}

TEST_F(PointerTest, ReadoutUsesTheDecimalSeparator) {
    pointer.PointerMoved(1001, 999);
    EXPECT_EQ(status.Last(), "0.05;0.05");
    const SeparatorGuard comma(',');
    pointer.PointerMoved(1001, 999);
    EXPECT_EQ(status.Last(), "0,05;0,05");
    // One pixel is 1/20 = 0.05, and rows grow downwards: 1003 is three pixels below the origin,
    // hence -0,15.
    pointer.PointerMoved(999, 1003);
    EXPECT_EQ(status.Last(), "-0,05;-0,15");
}

TEST_F(PointerTest, SteepCurveIsNamedOnTheOneRowItsValueRoundsTo) {
    // 10*x at column 1001 is 0.5, row 990; the drawn segment to the next
    // column also crosses rows 981 ... 989 of this column.
    List("10*x");
    plot.DrawAllFunctions(false);
    // Makes sure the loop below passes over a row that is painted but must not be named; without
    // it the test would hold even if no segment were drawn.
    ASSERT_EQ(At(1001, 988), kCurve);
    for (int y = 975; y <= 995; ++y) {
        pointer.PointerMoved(1001, y);
        const bool named = status.Last().find("; y=10*x") != std::string::npos;
        EXPECT_EQ(named, y == 990) << "row " << y;
    }
}

TEST_F(PointerTest, RowTestComparesTheLowThirtyTwoBits) {
    // Row 1000 - 20 * 214748389.8 = 500 - 2^32, whose low 32 bits are 500.
    List("214748389.8");
    pointer.PointerMoved(1000, 500);
    // The readout comes from the pixel, (1000 - 500) / 20 = 25, while the name comes from the
    // wrapped row, so the two disagree on purpose.
    EXPECT_EQ(status.Last(), "0;25 ; y=214748389.8");
}

// A pixel to point at and the last status text expected there. The texts end in a blank because
// the list is not empty.
struct FarPointerCase {
    const char* name;
    const char* expr;
    int x, y;
    const char* readout;
};

// The case's name, so that the test list reads as text.
class FarPointerTest : public PointerTest, public ::testing::WithParamInterface<FarPointerCase> {};

// A value beyond the 64-bit row range, or one whose evaluation fails, names
// nothing and raises nothing. Row 0 is where the held row's low 32 bits
// would land.
TEST_P(FarPointerTest, NamesNothingAndRaisesNothing) {
    const FarPointerCase& c = GetParam();
    // A well-behaved neighbour that is off row 0 as well: at column 0 it lies on row 2000, at
    // column 1900 on row 100.
    List("x");
    List(c.expr);
    // For x^12 at column 0, x is -50 and the value about 2.4e20; times 20 pixels that is far above
    // the 64-bit limit of about 9.2e18.
    EXPECT_NO_THROW(pointer.PointerMoved(c.x, c.y));
    EXPECT_EQ(status.Last(), c.readout);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FarPointerTest,
    ::testing::Values(FarPointerCase{"PowerTwelveLeft", "x^12", 0, 0, "-50;50 "},
                      FarPointerCase{"ExponentialRight", "exp(x)", 1900, 0, "45;50 "},
                      FarPointerCase{"OverflowingEvaluation", "exp(exp(x))", 1900, 0, "45;50 "},
                      FarPointerCase{"PowerOfTenOfSquare", "10^(x^2)", 1900, 0, "45;50 "}),
    kurvana::testing::CaseName{});

// The first call comes before any readout and must stay silent. Of the two calls after the move
// only one writes, because restoring the text also clears PointerReadout.
TEST_F(PointerTest, BareBackgroundRestoresReadyOnlyAfterAReadout) {
    pointer.PointerOnBackground();
    EXPECT_TRUE(status.texts.empty());
    pointer.PointerMoved(1000, 1000);
    pointer.PointerOnBackground();
    pointer.PointerOnBackground();
    EXPECT_EQ(status.texts, (std::vector<std::string>{"0;0", Cp("Готово")}));
    EXPECT_FALSE(pointer.PointerReadout);
}

// With no pixels to a division a pixel has no coordinates, so the move must end before it divides,
// writes a text or sets the flag.
TEST_F(PointerTest, EdinZeroShowsNoReadoutAndRaisesNothing) {
    List("x");
    view.Edin = 0;
    EXPECT_NO_THROW(pointer.PointerMoved(1000, 1000));
    EXPECT_TRUE(status.texts.empty());
    EXPECT_FALSE(pointer.PointerReadout);
}

// The frame tests draw on a green canvas, so the white gaps show.
class FrameTest : public PointerTest {
protected:
    static constexpr Color kGreen = 0x00FF00;
    void SetUp() override {
        // The fill has to follow the base setup, so that green is what each test starts from.
        PointerTest::SetUp();
        plot.GetCanvas().Image().fill(QColor(0, 255, 0));
    }
    // Dashes are red and their gaps are painted white, so either colour means the frame passed
    // here; green means it did not.
    bool OnFrame(int x, int y) const {
        const Color c = At(x, y);
        return c == clRed || c == clWhite;
    }
    // Press and release with no click between them, so frames already on the canvas are not
    // erased.
    void Drag(int x1, int y1, int x2, int y2) {
        pointer.StartSelection(x1, y1);
        pointer.FinishSelection(x2, y2);
    }
};

struct DragCase {
    const char* name;
    int x1, y1, x2, y2;
};

class FrameDragTest : public FrameTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(FrameDragTest, FrameCoversItsFourSidesAndSelectionIsOrdered) {
    const DragCase& d = GetParam();
    Drag(d.x1, d.y1, d.x2, d.y2);
    // The corners come out sorted whichever one was pressed: UpLeft starts at (200, 150) and still
    // gives X1 = 100 and Y1 = 100.
    EXPECT_EQ(pointer.Selection.X1, 100);
    EXPECT_EQ(pointer.Selection.X2, 200);
    EXPECT_EQ(pointer.Selection.Y1, 100);
    EXPECT_EQ(pointer.Selection.Y2, 150);
    EXPECT_TRUE(pointer.Selection.active);
    int red = 0;
    int white = 0;
    for (int y = 95; y <= 155; ++y) {
        for (int x = 95; x <= 205; ++x) {
            const bool side = ((y == 100 || y == 150) && x >= 100 && x <= 200) ||
                              ((x == 100 || x == 200) && y >= 100 && y <= 150);
            // The scan reaches five pixels past the frame and covers its inside, so a stray or
            // missing pixel shows up; both end pixels of a side belong to it.
            ASSERT_EQ(OnFrame(x, y), side) << x << "," << y;
            red += At(x, y) == clRed;
            white += At(x, y) == clWhite;
        }
    }
    // The outline has 2 * 101 + 2 * 51 - 4 = 300 pixels, so more than 100 of each colour proves
    // real dashes with real gaps.
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 100);
    // The dashed pen must not leak into whatever is drawn next.
    EXPECT_EQ(plot.GetCanvas().Style(), PenStyle::Solid);
}

INSTANTIATE_TEST_SUITE_P(Directions, FrameDragTest,
                         ::testing::Values(DragCase{"DownRight", 100, 100, 200, 150},
                                           DragCase{"UpLeft", 200, 150, 100, 100},
                                           DragCase{"DownLeft", 200, 100, 100, 150},
                                           DragCase{"UpRight", 100, 150, 200, 100}),
                         kurvana::testing::CaseName{});

// Where dashes fall depends on where a line starts, so equal pictures mean the frame does not
// start from the pressed corner.
TEST_F(FrameTest, BothDirectionsDrawTheSamePixels) {
    Drag(100, 100, 200, 150);
    const QImage forward = Picture().copy();
    plot.GetCanvas().Image().fill(QColor(0, 255, 0));
    Drag(200, 150, 100, 100);
    EXPECT_EQ(Picture(), forward);
}

TEST_F(FrameTest, ReleaseAtThePressPointDrawsNothingAndEndsTheSelection) {
    // Leaves an active selection behind, so the false below shows that the empty drag ended it.
    Drag(100, 100, 200, 150);
    plot.GetCanvas().Image().fill(QColor(0, 255, 0));
    const QImage before = Picture().copy();
    Drag(300, 300, 300, 300);
    EXPECT_FALSE(pointer.Selection.active);
    EXPECT_EQ(Picture(), before);
}

// No width but some height still counts as a selection. Both upright sides fall on column 300, and
// the end row 140 is included.
TEST_F(FrameTest, ReleaseStraightBelowDrawsALineAndSelects) {
    Drag(300, 100, 300, 140);
    EXPECT_TRUE(pointer.Selection.active);
    for (int y = 100; y <= 140; ++y) {
        ASSERT_TRUE(OnFrame(300, y)) << y;
    }
    EXPECT_FALSE(OnFrame(300, 141));
    EXPECT_FALSE(OnFrame(301, 120));
}

// Clipping concerns the drawing only: the corners keep 2500 and -40. Just the left side and the
// bottom side are visible, and the inside stays unpainted.
TEST_F(FrameTest, FrameOutsideTheCanvasIsClippedAndKept) {
    Drag(1990, 1990, 2500, -40);
    EXPECT_EQ(pointer.Selection.X1, 1990);
    EXPECT_EQ(pointer.Selection.X2, 2500);
    EXPECT_EQ(pointer.Selection.Y1, -40);
    EXPECT_EQ(pointer.Selection.Y2, 1990);
    EXPECT_TRUE(OnFrame(1990, 500));
    EXPECT_TRUE(OnFrame(1995, 1990));
    EXPECT_FALSE(OnFrame(1995, 500));
}

TEST_F(PointerTest, ClickBeforeReleaseLeavesExactlyTheNewFrame) {
    List("5");
    pointer.StartSelection(105, 105);
    pointer.FinishSelection(205, 155);  // an earlier frame
    // A left drag ending inside the picture: press, click, release.
    pointer.StartSelection(405, 405);
    // Forget the texts so far, so that the check after the click sees only what the click wrote.
    status.texts.clear();
    pointer.DropSelection();
    EXPECT_FALSE(pointer.Selection.active);
    EXPECT_TRUE(status.texts.empty());  // redrawn without progress messages
    // The release still needs the corner of the press at (405, 405), so the click may end the
    // selection but must not lose that point.
    pointer.FinishSelection(505, 455);
    EXPECT_TRUE(pointer.Selection.active);
    for (int x = 105; x <= 205; ++x) {
        ASSERT_EQ(At(x, 105) == clRed || At(x, 155) == clRed, false) << x;  // the old frame is gone
    }
    // y = 5 lies on row 1000 - 20 * 5 = 900.
    EXPECT_EQ(At(300, 900), kCurve);  // the curve is back
    int red = 0;
    for (int x = 405; x <= 505; ++x) {
        red += At(x, 405) == clRed;
    }
    EXPECT_GT(red, 10);
}

TEST_F(PointerTest, DragEndingOutsideKeepsEarlierFrames) {
    pointer.StartSelection(100, 100);
    pointer.FinishSelection(200, 150);
    const int oldRed = [&] {
        int red = 0;
        for (int x = 100; x <= 200; ++x) {
            red += At(x, 100) == clRed;
        }
        return red;
    }();
    pointer.StartSelection(300, 300);
    // The new frame spans columns -20 to 300 and rows 300 to 2100, so it cannot touch the counted
    // row 100.
    pointer.FinishSelection(-20, 2100);  // no click outside the picture
    int red = 0;
    for (int x = 100; x <= 200; ++x) {
        red += At(x, 100) == clRed;
    }
    EXPECT_EQ(red, oldRed);
    EXPECT_GT(red, 10);
    EXPECT_EQ(pointer.Selection.X1, -20);
    EXPECT_EQ(pointer.Selection.Y2, 2100);
}

TEST_F(PointerTest, ClickKeepsTheCornersAndSelectionSurvivesOtherRedraws) {
    pointer.StartSelection(100, 100);
    pointer.FinishSelection(200, 150);
    // A redraw of the list leaves the selection active; only DropSelection ends it here, and even
    // then the corners stay readable.
    plot.RedrawList();
    EXPECT_TRUE(pointer.Selection.active);
    pointer.DropSelection();
    EXPECT_FALSE(pointer.Selection.active);
    EXPECT_EQ(pointer.Selection.X1, 100);
    EXPECT_EQ(pointer.Selection.X2, 200);
}

}  // namespace
}  // namespace kurvana::testing
