// Hidden entries of the table stay listed but are left out of every redraw
// and of the pointer readout.
#include <gtest/gtest.h>

#include <string>

#include "view/pointer.h"
#include "view_test_support.h"

namespace kurvana::testing {
namespace {

class HiddenEntriesTest : public PlaneTest {};

// A second plane of its own, for the picture a table gives.
struct OtherPlane {
    OtherPlane() { plot.SetupCanvas(view.PoleHeight, view.PoleWidth); }
    void List(const std::string& expr, Color color, std::int32_t width) {
        ASSERT_TRUE(AddFunction(table, list, "function", expr, color, width));
    }
    ViewState view;
    GridSettings grid;
    FunctionTable table;
    RecordingStatus status;
    RecordingList list;
    PlotView plot{view, grid, table, status};
};

TEST_F(HiddenEntriesTest, ARedrawDrawsThePictureOfTheShownEntriesAlone) {
    List("x", 0x0000FF, 3);
    List("sin(x)", 0x00FF00, 5);
    List("-x", 0xFF0000, 1);
    table.Hidden[1] = true;
    plot.RedrawList();
    EXPECT_EQ(status.Utf8Texts(),
              (std::vector<std::string>{"строится график x", "Построение графикаx", "Готово",
                                        "строится график -x", "Построение графика-x", "Готово",
                                        "Все графики из списка построены"}));

    // The same picture as a table of the two shown entries gives.
    OtherPlane twoShown;
    twoShown.List("x", 0x0000FF, 3);
    twoShown.List("-x", 0xFF0000, 1);
    twoShown.plot.RedrawList();
    EXPECT_EQ(Picture(), twoShown.plot.GetCanvas().Image());
    EXPECT_EQ(table.FuncCount, 3);

    // Every entry hidden: the empty plane, but the list is not empty.
    table.Hidden[0] = table.Hidden[2] = true;
    status.texts.clear();
    plot.RedrawList();
    plot.DrawAllFunctions(false);
    EXPECT_EQ(status.Utf8Texts(), (std::vector<std::string>{"Все графики из списка построены"}));
    const OtherPlane empty;
    EXPECT_EQ(Picture(), empty.plot.GetCanvas().Image());
}

TEST_F(HiddenEntriesTest, TheReadoutNamesOnlyTheShownFunctions) {
    PointerHandler pointer{plot};
    List("2*x");
    List("x+0");
    List("sin(x)");
    table.Hidden[1] = true;
    pointer.PointerMoved(1000, 1000);
    EXPECT_EQ(status.Last(), "0;0 ; y=2*x; y=sin(x)");
    table.Hidden[0] = table.Hidden[2] = true;
    pointer.PointerMoved(1000, 1000);
    EXPECT_EQ(status.Last(), "0;0 ") << "the list is not empty, only hidden";
}

}  // namespace
}  // namespace kurvana::testing
