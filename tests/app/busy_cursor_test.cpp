// The busy cursor of the commands that redraw, and the boxes they open under it.
#include <functional>
#include <optional>

#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/busy_cursor.h"
#include "app/canvas_widget.h"
#include "app/widget_dialogs.h"
#include "main_form_fixture.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

using BusyCursorTest = MainFormTest;

// Commands that redraw show the busy cursor while they work; a box they
// open is asked for under it (the real boxes show the arrow), and no command,
// not even a failing one, leaves it behind.
class RedrawCursorTest;

// The redrawing commands are run one by one, and after each the application's override cursor must
// be gone. A case holds a lambda that gets the running fixture and works the window through it,
// while the shared test body does the checks before and after. The fixture class is declared ahead
// because this struct names it and the fixture in turn takes the struct as its parameter. The last
// two tests look at the cursor while a box is open.
struct RedrawCase {
    const char* name;
    std::function<void(RedrawCursorTest&)> run;
};

// The using lines make the inherited helpers public. The lambdas in the case list are not members
// of the fixture, so they could not call protected ones.
class RedrawCursorTest : public BusyCursorTest, public ::testing::WithParamInterface<RedrawCase> {
public:
    using BusyCursorTest::Build;
    using BusyCursorTest::Click;
    using BusyCursorTest::dialogs_;
    using BusyCursorTest::Find;
    using BusyCursorTest::ShowPage;
    using BusyCursorTest::Trigger;
    using BusyCursorTest::Type;
};

TEST_P(RedrawCursorTest, TheCommandLeavesNoBusyCursorBehind) {
    Start();
    Build("x");
    // overrideCursor is null only when no override is left. Checking it first keeps a cursor left
    // by Start or Build from being blamed on the command.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    GetParam().run(*this);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    dialogs_.reports.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RedrawCursorTest,
    ::testing::Values(
        RedrawCase{"Build", [](RedrawCursorTest& test) { test.Build("2*x"); }},
        RedrawCase{"DeleteSelected",
                   [](RedrawCursorTest& test) {
                       // The row has to be selected first, so that the button has a function to
                       // delete.
                       test.Find<QListWidget>("FunctionList")->setCurrentRow(0);
                       test.Click("DeleteSelected");
                   }},
        RedrawCase{"ReBuildAll", [](RedrawCursorTest& test) { test.Click("ReBuildAll"); }},
        RedrawCase{"ClearPoleButton",
                   [](RedrawCursorTest& test) { test.Click("ClearPoleButton"); }},
        RedrawCase{"RefusedUnitSegment",
                   [](RedrawCursorTest& test) {
                       test.ShowPage(1);
                       test.Type("EdinEdit", "0");
                       test.Click("EdinRefresh");
                       // Shows that the command really took the path of refusal; without this the
                       // case could pass on an ordinary redraw.
                       EXPECT_EQ(test.dialogs_.informations.size(), 1u) << "zero was refused";
                   }},
        RedrawCase{"DivisionValue",
                   [](RedrawCursorTest& test) {
                       test.ShowPage(1);
                       test.Type("ZenaEdit", "2");
                       test.Click("ZenaRefresh");
                   }},
        RedrawCase{"GridStyle",
                   [](RedrawCursorTest& test) {
                       test.ShowPage(1);
                       test.Click("style2");
                   }},
        RedrawCase{"GridColour",
                   [](RedrawCursorTest& test) {
                       auto* colours = test.Find<QComboBox>("GridColor");
                       colours->setCurrentIndex(0);
                       // setCurrentIndex called from code does not emit activated, so the signal
                       // of a user's choice is sent by hand.
                       emit colours->activated(0);
                   }},
        RedrawCase{"PictureClick",
                   [](RedrawCursorTest& test) {
                       QTest::mouseClick(test.Find<CanvasWidget>("Image1"), Qt::LeftButton, {},
                                         QPoint(900, 900));
                   }},
        RedrawCase{"OpenCancelled",
                   [](RedrawCursorTest& test) {
                       // The empty answer stands for a cancelled dialog and must be scripted
                       // before the command asks for it.
                       test.dialogs_.ExpectFile(ScriptedDialogs::Kind::OpenFile, std::nullopt);
                       test.Trigger("MOpen");
                   }}),
    kurvana::testing::CaseName{});

TEST_F(BusyCursorTest, ABoxOpenedByARedrawIsAskedForUnderTheBusyCursor) {
    Start();
    Build("ln(0)");  // no point on the canvas: the error box after the drawing
    EXPECT_EQ(dialogs_.errors.size(), 1u);
    // Comparing the whole vector checks two things: one box was opened, and the busy cursor was on
    // at that moment.
    EXPECT_EQ(dialogs_.busyAtBoxes, std::vector<bool>{true});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The real boxes and dialogs, opened inside a busy command.
TEST(WidgetDialogsCursorTest, ABoxShowsTheArrowAndTheBusyCursorComesBackAfterIt) {
    WidgetDialogs dialogs;
    // Sets the wait cursor for the rest of the test, so the box below opens inside a busy command.
    const BusyCursor busy;
    // Optional because Qt::ArrowCursor has the value 0: a zeroed shape would pass the check below
    // even if no box had been seen.
    std::optional<Qt::CursorShape> whileShown;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            whileShown = QGuiApplication::overrideCursor()->shape();
            box->accept();
        }
    });
    // Has to start before ShowInformation, which blocks until the box is closed; the timer fires
    // from the box's own event loop. It repeats, so a tick that comes before the box is active
    // does nothing and the next one tries again.
    answerer.start(10);
    dialogs.ShowInformation("text");
    EXPECT_EQ(whileShown, Qt::ArrowCursor);
    // The box may take away only its own arrow. The wait cursor must be back, since busy is still
    // in scope.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

}  // namespace
}  // namespace kurvana::testing
