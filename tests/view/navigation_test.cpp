// Moving about the plane: the point under the pointer stays under it through
// a zoom or a pan, steps, the start-up view, the history and the limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "view/navigation.h"
#include "view/options.h"
#include "view_test_support.h"

namespace kurvana::testing {
namespace {

// The scroll box of a window showing 1280 x 760 pixels of the default
// canvas.
class FakeScrollBox : public NavigationPort {
public:
    ScrollBox Scroll() const override { return box; }
    // Clamps as a scroll box does, so a test sees the position actually reached and not the one
    // asked for. A pan or zoom that relied on a position outside the range would miss its point
    // here.
    void SetScroll(int horizontal, int vertical) override {
        box.Horizontal = std::clamp(horizontal, 0, box.HorizontalMax);
        box.Vertical = std::clamp(vertical, 0, box.VerticalMax);
    }
    void ShowScale(std::int32_t edin, std::int32_t zena) override {
        shown.push_back(ZoomScale{edin, zena});
    }

    // The scroll starts at 600, 700 and can reach 720 across and 1240 down, which is the canvas
    // less the visible part. Both starting values differ from the centred position 360, 620, so a
    // return to the centre can be told from no movement.
    ScrollBox box{600, 700, 2000 - 1280, 2000 - 760, 1280, 760};
    std::vector<ZoomScale> shown;
};

class NavigationTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        // Makes the starting view the first entry of the history, which is why the tests below
        // count from a size of 1.
        navigation.StartAt();
    }

    // The value a canvas column or row shows.
    long double ColumnValue(std::int64_t column) const {
        // The cast comes before the division so that fractions of a division survive. At Edin 20,
        // Zena 1 and no shift, column 1050 lies 50 pixels from the origin and shows 2.5.
        return static_cast<long double>(ColumnOffset(view, column)) / view.Edin * view.Zena;
    }
    long double RowValue(std::int64_t row) const {
        return static_cast<long double>(RowOffset(view, row)) / view.Edin * view.Zena;
    }
    // How many pixels of the present scale lie between two values.
    long double Pixels(long double a, long double b) const {
        // Uses the scale at the time of the call, so after a zoom the distance is measured in the
        // new pixels. The absolute value also covers a negative Edin.
        return std::fabs((a - b) * view.Edin / view.Zena);
    }

    // Declared before navigation, which is built on it and keeps using it, so that it is
    // constructed first and destroyed last.
    FakeScrollBox port;
    PlaneNavigation navigation{plot, port};
};

struct ZoomCase {
    const char* name;
    std::int32_t edin, zena, shiftX, shiftY;
    int pointerX, pointerY;  // within the visible part
    int notches;
    ZoomScale scale;  // after the zoom
};

class ZoomPointTest : public NavigationTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomPointTest, KeepsThePlanePointUnderThePointerWithinHalfAPixel) {
    const ZoomCase& c = GetParam();
    view.Edin = c.edin;
    view.Zena = c.zena;
    view.ShiftX = c.shiftX;
    view.ShiftY = c.shiftY;
    const ScrollBox before = port.box;
    // The values under the pointer are taken before the zoom, because the view and port.box both
    // change in it; "before" is a copy for the same reason.
    const long double x = ColumnValue(before.Horizontal + c.pointerX);
    const long double y = RowValue(before.Vertical + c.pointerY);

    navigation.ZoomAt(c.notches, before.Horizontal + c.pointerX, before.Vertical + c.pointerY);

    EXPECT_EQ((ZoomScale{view.Edin, view.Zena}), c.scale);
    ASSERT_EQ(port.shown.size(), 1u);
    EXPECT_EQ(port.shown.back(), c.scale) << "the fields show the new scale";
    // Half a pixel, give or take the rounding of the values compared.
    EXPECT_LE(Pixels(ColumnValue(port.box.Horizontal + c.pointerX), x), 0.5L + 1e-9L);
    EXPECT_LE(Pixels(RowValue(port.box.Vertical + c.pointerY), y), 0.5L + 1e-9L);
    // The shift took up all it could: the scroll moved by half a division at
    // most.
    EXPECT_LE(std::abs(port.box.Horizontal - before.Horizontal), std::abs(view.Edin) / 2 + 1);
    // The shift moves in whole divisions, so the scroll has to make up at most half of one, plus a
    // pixel for rounding. At Edin 200 that allows 101 pixels.
    EXPECT_LE(std::abs(port.box.Vertical - before.Vertical), std::abs(view.Edin) / 2 + 1);
    // The zoom redraws the list, which is empty here and says so, and then reports the scale, so
    // the order of the two texts matters.
    EXPECT_EQ(status.Utf8Texts(),
              (std::vector<std::string>{"Список функций пуст",
                                        Cp1251ToUtf8(ScaleText(c.scale.Edin, c.scale.Zena))}));
}

// Zooming in first lowers Zena to 1 and then raises Edin: two notches from 20, 2 go through 20, 1
// to 40, 1. Zooming out first lowers Edin to 20 and then raises Zena: two notches from 40, 1 go
// through 20, 1 to 20, 2. Three notches in from 20 pass 40 and 100 and end at 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomPointTest,
    ::testing::Values(
        ZoomCase{"InAtTheMiddle", 20, 1, 0, 0, 640, 380, 1, {40, 1}},
        ZoomCase{"ThreeInNearACorner", 20, 1, 0, 0, 3, 7, 3, {200, 1}},
        ZoomCase{"OutAtTheFarCorner", 20, 1, 0, 0, 1279, 759, -1, {20, 2}},
        ZoomCase{"OutOfAMovedPlane", 40, 1, 100, -40, 333, 222, -2, {20, 2}},
        ZoomCase{"InFromATypedScale", 30, 3, -7, 9, 1000, 100, 1, {30, 2}},
        ZoomCase{"InThroughBothLadders", 20, 2, 5, 5, 77, 555, 2, {40, 1}},
        ZoomCase{"OutFromTheLargestUnit", 10000, 1, 3, -3, 640, 380, -1, {4000, 1}},
        ZoomCase{"InOnAMirroredPlane", -20, 1, 4, 0, 100, 600, 1, {-40, 1}},
        // A division of 1000 pixels would not fit the scroll
        // range of 720.
        ZoomCase{
            "ManyNotchesStopWhereADivisionOutgrowsTheScroll", 100, 1, 0, 0, 640, 380, 9, {400, 1}}),
    CaseName{});

TEST_F(NavigationTest, ZoomingInAndOutByTheSameNotchesGivesBackTheScaleAndThePoint) {
    const int pointerX = 511;
    const int pointerY = 77;
    const long double x = ColumnValue(port.box.Horizontal + pointerX);
    const long double y = RowValue(port.box.Vertical + pointerY);
    navigation.ZoomAt(3, port.box.Horizontal + pointerX, port.box.Vertical + pointerY);
    EXPECT_EQ(view.Edin, 200);
    // The pointer keeps its place in the window, so its canvas position is worked out again from
    // the scroll the first zoom left.
    navigation.ZoomAt(-3, port.box.Horizontal + pointerX, port.box.Vertical + pointerY);
    EXPECT_EQ((ZoomScale{view.Edin, view.Zena}), (ZoomScale{20, 1}));
    // Each zoom may be off by half a pixel of its own scale. Half a pixel at Edin 200 is 0.05
    // pixels at Edin 20, so together they stay within 1.
    EXPECT_LE(Pixels(ColumnValue(port.box.Horizontal + pointerX), x), 1);
    EXPECT_LE(Pixels(RowValue(port.box.Vertical + pointerY), y), 1);
}

TEST(ScaleTextTest, NamesBothValues) {
    EXPECT_EQ(Cp1251ToUtf8(ScaleText(20, 1)), "Масштаб: единичный отрезок 20, цена деления 1");
    EXPECT_EQ(Cp1251ToUtf8(ScaleText(4000, 1000000000)),
              "Масштаб: единичный отрезок 4000, цена деления 1000000000");
}

TEST_F(NavigationTest, AtTheEndOfTheLaddersTheScaleStaysAndTheStatusSaysSo) {
    // With the default range of 720, the scroll limit would also stop the zoom; the large range
    // leaves the end of the ladder as the only reason.
    port.box.HorizontalMax = port.box.VerticalMax = 20000;  // a large canvas
    view.Edin = 10000;
    navigation.ZoomAt(1, 1000, 1000);
    EXPECT_EQ(view.Edin, 10000);
    EXPECT_EQ(status.Utf8Texts(),
              (std::vector<std::string>{"Масштаб больше не увеличивается: единичный отрезок 10000, "
                                        "цена деления 1"}));
    view.Edin = 20;
    view.Zena = 1000000000;
    navigation.ZoomAtMiddle(-1);
    EXPECT_EQ(status.Utf8Texts().back(),
              "Масштаб больше не уменьшается: единичный отрезок 20, цена деления 1000000000");
    // The scroll range of the window is a limit too.
    port.box.HorizontalMax = 399;
    // The next step would be 1000, more than the horizontal range of 399. The vertical range is
    // still 20000, so the smaller of the two decides.
    view.Edin = 400;
    view.Zena = 1;
    navigation.ZoomAtMiddle(1);
    EXPECT_EQ(view.Edin, 400);
    EXPECT_EQ(status.Utf8Texts().back(),
              "Масштаб больше не увеличивается: единичный отрезок 400, цена деления 1");
    EXPECT_TRUE(port.shown.empty());
    // A refused zoom records nothing, not even the scales set directly in this test.
    EXPECT_EQ(navigation.History().Size(), 1u);
}

struct PanCase {
    const char* name;
    int dx, dy;
    int horizontal, vertical;  // the scroll positions before
};

class PanTest : public NavigationTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(PanTest, MovesByWholeDivisionsAndTheScrollTakesUpTheRest) {
    const PanCase& c = GetParam();
    port.box.Horizontal = c.horizontal;
    port.box.Vertical = c.vertical;
    // Offsets from the origin, not canvas positions, identify the plane point at the top left,
    // since the shift and the scroll may both change.
    const std::int64_t column = ColumnOffset(view, c.horizontal);
    const std::int64_t row = RowOffset(view, c.vertical);

    navigation.Pan(c.dx, c.dy);

    // The pixel that was at the top left of what is shown is at (dx, dy).
    EXPECT_EQ(ColumnOffset(view, port.box.Horizontal + c.dx), column);
    EXPECT_EQ(RowOffset(view, port.box.Vertical + c.dy), row);
    EXPECT_TRUE(port.shown.size() == 1u && port.shown[0] == (ZoomScale{20, 1}));
    EXPECT_EQ(status.Last(), Cp("В центре поля ") + std::to_string(view.ShiftX) + ";" +
                                 std::to_string(view.ShiftY));
}

// At Edin 20 a pan of -1200 is exactly 60 divisions, which the shift can take alone. From scroll 0
// a pan of 5 would need scroll -5, so the shift must give way by a division, for example to -1
// with the scroll at 15. At the far edge, -9 from 720 would need 729, and a shift of 1 brings it
// back to 709.
INSTANTIATE_TEST_SUITE_P(Cases, PanTest,
                         ::testing::Values(PanCase{"SixtyUnitsLeft", -1200, 0, 600, 700},
                                           PanCase{"AFewPixelsEachWay", 37, -13, 600, 700},
                                           PanCase{"PastTheLeftEdgeOfTheScroll", 5, 5, 0, 0},
                                           PanCase{"PastTheFarEdges", -9, -11, 720, 1240},
                                           PanCase{"FarDown", 0, 5000, 600, 700}),
                         CaseName{});

TEST_F(NavigationTest, APanOfNothingChangesNothing) {
    navigation.Pan(0, 0);
    EXPECT_TRUE(status.texts.empty());
    EXPECT_EQ(navigation.History().Size(), 1u);
}

TEST_F(NavigationTest, StepsMoveTheViewOneDivisionAndLeaveTheScroll) {
    navigation.Step(1, 0);
    navigation.Step(0, -1);
    EXPECT_EQ(view.ShiftX, 1);
    EXPECT_EQ(view.ShiftY, -1);
    EXPECT_EQ(port.box.Horizontal, 600);
    EXPECT_EQ(port.box.Vertical, 700);
    EXPECT_EQ(status.Utf8Texts().back(), "В центре поля 1;-1");
    // The starting view and one entry for each of the two steps.
    EXPECT_EQ(navigation.History().Size(), 3u);
}

TEST_F(NavigationTest, HomeReturnsToTheStartUpScaleUnshiftedWithTheOriginInTheMiddle) {
    navigation.ZoomAt(2, 1300, 900);
    navigation.Pan(-400, 300);
    navigation.GoHome();
    EXPECT_EQ(view.Edin, 20);
    EXPECT_EQ(view.Zena, 1);
    EXPECT_EQ(view.ShiftX, 0);
    EXPECT_EQ(view.ShiftY, 0);
    // Column 1000 holds the unshifted origin and 640 is half the visible width, so the origin is
    // centred in the window; the scroll does not return to its starting 600.
    EXPECT_EQ(port.box.Horizontal, 1000 - 640);
    EXPECT_EQ(port.box.Vertical, 1000 - 380);
    EXPECT_EQ(port.shown.back(), (ZoomScale{20, 1}));
    EXPECT_EQ(status.Utf8Texts().back(), "Исходный вид: единичный отрезок 20, цена деления 1");
    // The picture is the start-up one.
    PlotView fresh(view, grid, table, status);
    // This second plot shares the view, so it draws whatever the view now holds; equal pictures
    // show that going home also redrew the canvas.
    fresh.SetupCanvas(view.PoleHeight, view.PoleWidth);
    EXPECT_EQ(Picture(), fresh.GetCanvas().Image());
}

TEST_F(NavigationTest, BackAndForwardReturnToEachViewWithItsScroll) {
    navigation.ZoomAt(1, 1000, 1000);  // 40, 1
    const ScrollBox zoomed = port.box;
    navigation.Pan(-100, 0);
    // At Edin 40 a pan of 100 pixels is two and a half divisions, so it is split between shift and
    // scroll, and a history entry needs both to bring the view back.
    const std::int32_t pannedShift = view.ShiftX;

    navigation.GoBack();
    EXPECT_EQ(view.Edin, 40);
    EXPECT_EQ(port.box.Horizontal, zoomed.Horizontal);
    EXPECT_EQ(status.Utf8Texts().back(),
              "Предыдущий вид: единичный отрезок 40, цена деления 1, в центре поля 0;0");
    navigation.GoBack();
    EXPECT_EQ(view.Edin, 20);
    EXPECT_EQ(port.box.Horizontal, 600);
    navigation.GoBack();
    EXPECT_EQ(status.Utf8Texts().back(), "Предыдущего вида нет");

    navigation.GoForward();
    navigation.GoForward();
    EXPECT_EQ(view.ShiftX, pannedShift);
    EXPECT_EQ(view.Edin, 40);
    navigation.GoForward();
    EXPECT_EQ(status.Utf8Texts().back(), "Следующего вида нет");

    // A new view after going back drops the views ahead.
    navigation.GoBack();
    // The step is taken from the zoomed view, one entry before the last, so the panned view ahead
    // of it is discarded and there is nothing to go forward to.
    navigation.Step(0, 1);
    navigation.GoForward();
    EXPECT_EQ(status.Utf8Texts().back(), "Следующего вида нет");
    EXPECT_EQ(view.ShiftY, 1);
}

TEST_F(NavigationTest, AnAppliedScaleIsAViewOfTheHistory) {
    SetEdinFromText(plot, dialogs, "30");
    // The scale was changed through the options and not through navigation, so it enters the
    // history by this call.
    navigation.NoteView();
    navigation.GoBack();
    EXPECT_EQ(view.Edin, 20);
    EXPECT_EQ(port.shown.back(), (ZoomScale{20, 1}));
    navigation.GoForward();
    EXPECT_EQ(view.Edin, 30);
    // One that was not noted is recorded before the next move.
    SetZenaFromText(plot, dialogs, "5");
    // Going back first records the unnoted scale 30, 5 and then returns to the entry before it,
    // 30, 1. Without that record it would skip to 20, 1.
    navigation.GoBack();
    EXPECT_EQ(view.Zena, 1);
    EXPECT_EQ(view.Edin, 30);
}

TEST_F(NavigationTest, MovesPastTheShiftLimitAreRefusedAndChangeNothing) {
    view.ShiftX = 50000000;  // 10^9 pixels at Edin 20
    navigation.Step(1, 0);
    EXPECT_EQ(view.ShiftX, 50000000);
    EXPECT_EQ(status.Utf8Texts(),
              std::vector<std::string>{
                  "Начало координат не может уйти от середины поля дальше чем на 1000000000 "
                  "пикселей"});
    // Both moves would pass the limit: the pan carries the view five divisions further out, and
    // the zoom to Edin 40 would double the distance to 2000000000 pixels. Each refusal writes one
    // text, which with the step makes three.
    navigation.Pan(-100, 0);
    navigation.ZoomAtMiddle(1);
    EXPECT_EQ(view.ShiftX, 50000000);
    EXPECT_EQ(view.Edin, 20);
    EXPECT_EQ(status.texts.size(), 3u);
    EXPECT_EQ(status.Last(), ShiftLimitText());
    EXPECT_TRUE(port.shown.empty());
    // So is a unit segment that would take the shifted origin past it.
    SetEdinFromText(plot, dialogs, "21");
    EXPECT_EQ(view.Edin, 20);
    EXPECT_EQ(status.Last(), ShiftLimitText());
    navigation.Step(-1, 0);
    // The limit applies to where a move ends: 49999999 divisions of 20 are 999999980 pixels,
    // within it again.
    EXPECT_EQ(view.ShiftX, 49999999) << "back towards the origin is allowed";
}

TEST_F(NavigationTest, APointOffTheCanvasIsBroughtToItsMiddle) {
    // On the canvas: the view stays.
    CrossingPositionResult point = navigation.BringIntoView(3, 0.5);
    // Three divisions of 20 to the right of column 1000, and half a division above row 1000.
    EXPECT_EQ(point.X, 1060);
    EXPECT_EQ(point.Y, 990);
    EXPECT_TRUE(status.texts.empty());

    point = navigation.BringIntoView(2, 1000.25);
    EXPECT_EQ(view.ShiftX, 0) << "only the axis it lies off";
    // Unshifted, the point would lie at row -19005. The shift takes the 1000 whole divisions and
    // the remaining 0.25 leaves it 5 pixels above the middle, at row 995.
    EXPECT_EQ(view.ShiftY, 1000);
    EXPECT_EQ(point.X, 1040);
    EXPECT_EQ(point.Y, 995);
    EXPECT_EQ(status.Utf8Texts().back(), "В центре поля 0;1000");

    // This would need a shift of 2 * 10^13 pixels, so it is refused and the shift of the previous
    // call stays.
    point = navigation.BringIntoView(0, 1e12);
    EXPECT_EQ(view.ShiftY, 1000);
    EXPECT_LT(point.Y, 0) << "too far: it keeps its place off the canvas";
    EXPECT_EQ(status.Last(), ShiftLimitText());
}

}  // namespace
}  // namespace kurvana::testing
