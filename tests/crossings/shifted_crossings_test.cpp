// The crossing search and the crossings page in a view whose plane has been
// moved: the sweep covers the band shown, and a found point is found again
// after the view moves, the plane moved to it when it lies off the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "crossings/crossings_page.h"
#include "engine/solver.h"
#include "tests/crossings/fakes.h"
#include "tests/oracles/straightforward_order.h"
#include "text/codepage.h"
#include "view/navigation.h"

namespace kurvana {
namespace {

using testing::FakePagePort;
using testing::RecordingLines;
using testing::RecordingStatus;

// Fields not passed here keep the defaults of ViewState.
ViewState Shifted(std::int32_t edin, std::int32_t zena, std::int32_t shiftX, std::int32_t shiftY) {
    ViewState view;
    view.Edin = edin;
    view.Zena = zena;
    view.ShiftX = shiftX;
    view.ShiftY = shiftY;
    return view;
}

// The decimal separator is set through a free function and so outlives a test object; it is put
// back to '\0' after each test to keep it from reaching later ones.
class ShiftedSearchTest : public ::testing::Test {
protected:
    void SetUp() override { solver::SetDecimalSeparator('.'); }
    void TearDown() override { solver::SetDecimalSeparator('\0'); }
};

TEST_F(ShiftedSearchTest, SweepsTheColumnsShownAtTheValuesTheyShow) {
    CrossingsState state;
    RecordingLines lines;
    RecordingStatus status;
    // At 20 pixels a unit, columns 0 to 2000 around a centre of x = 60 cover x from 10 to 110. The
    // crossing is therefore in column 1000, while its row is 1000 - 60 * 20 = -200: a point above
    // the canvas is still recorded.
    FindCrossings(state, Shifted(20, 1, 60, 0), status, lines, "x", "60");
    EXPECT_EQ(lines.lines, std::vector<std::string>{"60 ; 60"});
    EXPECT_EQ(state.CrossingPoints[0].X, 1000);
    EXPECT_EQ(state.CrossingPoints[0].Y, -200) << "y = 60 lies above the canvas";
    EXPECT_EQ(state.CrossingValues[0].X, 60);
    EXPECT_EQ(state.CrossingValues[0].Y, 60);

    // Shifting by 60 vertically as well brings y = 60 to the centre row. The search writes its
    // points from index 0 again, but its line is appended to the recorder, which is why the lines
    // are cleared before the next search.
    FindCrossings(state, Shifted(20, 1, 60, 60), status, lines, "x", "60");
    EXPECT_EQ(state.CrossingPoints[0].Y, 1000);
    // Nothing of an unshifted sweep reaches x = 60.
    lines.lines.clear();
    FindCrossings(state, Shifted(20, 1, 0, 0), status, lines, "x", "60");
    EXPECT_TRUE(lines.lines.empty());
}

TEST_F(ShiftedSearchTest, MatchesTheStraightforwardOrderInTheShiftedView) {
    // The views combine positive and negative shifts with three different scales.
    for (const ViewState& view :
         {Shifted(20, 1, 60, -3), Shifted(7, 3, -1001, 50), Shifted(40, 1000000, 12, 12)}) {
        // The second pair has its pole at x = 60, the centre column of the first view, and the
        // third pair is equal in every column.
        for (const auto& [first, second] :
             {std::pair{"sin(x)", "cos(x)"}, std::pair{"1/(x-60)", "x-60"}, std::pair{"x", "x"}}) {
            CrossingsState program;
            CrossingsState reference;
            RecordingLines programLines;
            RecordingLines referenceLines;
            RecordingStatus programStatus;
            RecordingStatus referenceStatus;
            FindCrossings(program, view, programStatus, programLines, first, second);
            testing::StraightforwardFindCrossings(reference, view, referenceStatus, referenceLines,
                                                  first, second);
            // Asserted before the points, so that the loop below, bounded by the program's
            // LastCrossing, also fits the reference. Points and values are compared exactly,
            // without a tolerance.
            ASSERT_EQ(programLines.lines, referenceLines.lines) << first << " " << second;
            ASSERT_EQ(programStatus.texts, referenceStatus.texts);
            ASSERT_EQ(program.LastCrossing, reference.LastCrossing);
            for (int k = 0; k <= program.LastCrossing; ++k) {
                ASSERT_EQ(program.CrossingPoints[k].X, reference.CrossingPoints[k].X) << k;
                ASSERT_EQ(program.CrossingPoints[k].Y, reference.CrossingPoints[k].Y) << k;
                ASSERT_EQ(program.CrossingValues[k].X, reference.CrossingValues[k].X) << k;
                ASSERT_EQ(program.CrossingValues[k].Y, reference.CrossingValues[k].Y) << k;
            }
        }
    }
}

// The scroll box of a window showing 1000 x 600 pixels of the canvas.
class FakeScrollBox : public NavigationPort {
public:
    ScrollBox Scroll() const override { return box; }
    void SetScroll(int horizontal, int vertical) override {
        // Positions outside the range are held at its ends, so a test reads back the position
        // actually reached, not the one requested.
        box.Horizontal = std::clamp(horizontal, 0, box.HorizontalMax);
        box.Vertical = std::clamp(vertical, 0, box.VerticalMax);
    }
    void ShowScale(std::int32_t, std::int32_t) override {}

    // The window starts in the middle of the canvas: 500 + 1000 / 2 = 1000 across and 700 + 600 /
    // 2 = 1000 down.
    ScrollBox box{500, 700, 1000, 1400, 1000, 600};
};

class NavigatedPageTest : public ShiftedSearchTest {
protected:
    void SetUp() override {
        // The base sets the decimal separator before anything else here runs. The canvas is set up
        // before the navigation starts on the plot, and the page receives the navigation last,
        // which lets a click move the plane.
        ShiftedSearchTest::SetUp();
        plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
        navigation.StartAt();
        page.SetNavigation(&navigation);
    }
    // This fixture installs no onPageChange handler, so opening the page neither fills nor resets
    // the selectors, and the texts are written straight into the port.
    void Search(const char* first, const char* second) {
        page.OpenCrossingsPage();
        port.first.text = first;
        port.second.text = second;
        page.SearchTypedTexts();
    }
    void Click(int line) {
        port.selected = line;
        page.ScrollToSelectedCrossing();
    }

    ViewState view;
    GridSettings grid;
    FunctionTable table;
    CrossingsState state;
    RecordingStatus status;
    FakePagePort port;
    // The order of declaration matters from here on: the navigation is built from the plot and the
    // scroll box, and the page from the state, view, table, status and port above it.
    PlotView plot{view, grid, table, status};
    FakeScrollBox scrollBox;
    PlaneNavigation navigation{plot, scrollBox};
    CrossingsPage page{state, view, table, status, port};
};

TEST_F(NavigatedPageTest, APointIsFoundAgainAfterThePlaneHasMoved) {
    Search("x", "40");
    Click(0);
    // At 20 pixels a unit, 40 lies 800 pixels from the centre: column 1000 + 800, row 1000 - 800.
    EXPECT_EQ(port.scrolls.back(), (std::pair<std::int32_t, std::int32_t>{1800, 200}))
        << "where the search found it";
    // After the step and the zoom, the pixel stored by the search no longer matches the view. The
    // second click has to work from the crossing's value, 40, and the current view.
    navigation.Step(10, 0);
    navigation.ZoomAtMiddle(-1);  // Zena 2
    Click(0);
    EXPECT_EQ(port.scrolls.back(), (std::pair<std::int32_t, std::int32_t>{
                                       static_cast<std::int32_t>(ValueToColumn(view, 40)),
                                       static_cast<std::int32_t>(ValueToRow(view, 40))}));
    EXPECT_EQ(view.Zena, 2);
}

TEST_F(NavigatedPageTest, APointOffTheCanvasMovesThePlaneToIt) {
    Search("x^2", "900");
    ASSERT_EQ(port.lines, (std::vector<std::string>{"-30 ; 900", "30 ; 900"}));
    // The row is 1000 - 900 * 20 = -17000, far above the canvas, while the column, 1000 + 30 * 20
    // = 1600, is on it.
    EXPECT_EQ(state.CrossingPoints[1].Y, 1000 - 18000);
    Click(1);
    // Only the vertical shift changes, because the column was already on the canvas. The point
    // lands on the centre row but stays in column 1600.
    EXPECT_EQ(view.ShiftX, 0);
    EXPECT_EQ(view.ShiftY, 900);
    EXPECT_EQ(port.scrolls.back(), (std::pair<std::int32_t, std::int32_t>{1600, 1000}));
    EXPECT_EQ(plot.GetCanvas().Pixel(1600 + 3, 1000), grid.PoleColor)
        << "the plane is redrawn: y = 900 is the centre row";
    // The status names the new centre of the plane, 0;900, not the point 30;900 that was clicked.
    EXPECT_EQ(status.Utf8Texts().back(), "В центре поля 0;900");
}

}  // namespace
}  // namespace kurvana
