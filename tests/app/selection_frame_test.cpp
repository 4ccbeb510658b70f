// The selection frame: a left drag frames a region, a band on the widget while the button is held.
#include <array>

#include <QImage>
#include <QMouseEvent>

#include "app/canvas_widget.h"
#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

class SelectionFrameTest : public MainFormTest {
protected:
    // The red pixels of the frame's top line between two columns.
    int RedOnRow(int row, int fromColumn, int toColumn) {
        int red = 0;
        for (int x = fromColumn; x <= toColumn; ++x) {
            red += Pixel(x, row) == clRed ? 1 : 0;
        }
        return red;
    }
    static int RedOnRow(const QImage& image, int row, int fromColumn, int toColumn) {
        int red = 0;
        for (int x = fromColumn; x <= toColumn; ++x) {
            red += image.pixel(x, row) == qRgb(255, 0, 0) ? 1 : 0;
        }
        return red;
    }
    // A move with the left button held, as the system delivers it.
    void DragTo(QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, Picture()->mapToGlobal(point), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Picture(), &move);
    }
    void SendMoveWithoutButtons(QPoint point) { SendMove(Picture(), point); }
};

TEST_F(SelectionFrameTest, ALeftDragOnThePictureLeavesExactlyTheNewFrame) {
    Start();
    Drag(QPoint(900, 900), QPoint(950, 940));
    EXPECT_TRUE(form_->Pointer().Selection.active);
    EXPECT_GT(RedOnRow(900, 900, 950), 0);
    Drag(QPoint(1100, 1100), QPoint(1050, 1060));  // bottom-right to top-left
    EXPECT_EQ(RedOnRow(900, 900, 950), 0) << "the click before the release erased the old frame";
    EXPECT_GT(RedOnRow(1060, 1050, 1100), 0);
    const SelectionFrame& selection = form_->Pointer().Selection;
    EXPECT_EQ((std::array{selection.X1, selection.Y1, selection.X2, selection.Y2}),
              (std::array{1050, 1060, 1100, 1100}));
}

TEST_F(SelectionFrameTest, ADragEndingOffThePictureKeepsTheOldFrames) {
    Start();
    Drag(QPoint(900, 900), QPoint(950, 940));
    Drag(QPoint(1900, 1100), QPoint(2100, 1150));  // released beyond the canvas
    EXPECT_GT(RedOnRow(900, 900, 950), 0);
    EXPECT_GT(RedOnRow(1100, 1900, 1999), 0);
    EXPECT_TRUE(form_->Pointer().Selection.active);
}

TEST_F(SelectionFrameTest, AClickOnThePictureRedrawsAndEndsTheSelection) {
    Start();
    Drag(QPoint(900, 900), QPoint(950, 940));
    QTest::mouseClick(Picture(), Qt::LeftButton, {}, QPoint(700, 700));
    EXPECT_FALSE(form_->Pointer().Selection.active);
    EXPECT_EQ(RedOnRow(900, 900, 950), 0);
}

// The click and the release of one left-button release are one event of the
// picture: a click whose redraw fails ends it before the release's frame.
// No command sets a zero unit segment; the test gives the view one
// directly, so that the redraw fails.
TEST_F(SelectionFrameTest, AClickThatFailsEndsTheReleaseBeforeItsFrame) {
    Start();
    form_->Plot().View().Edin = 0;
    QTest::mousePress(Picture(), Qt::LeftButton, {}, QPoint(900, 900));
    QTest::mouseRelease(Picture(), Qt::LeftButton, {}, QPoint(950, 940));
    ASSERT_EQ(dialogs_.reports.size(), 1u);
    EXPECT_EQ(dialogs_.reports[0], "Floating point division by zero.");
    EXPECT_FALSE(form_->Pointer().Selection.active);
    EXPECT_EQ(RedOnRow(900, 900, 950), 0);
    dialogs_.reports.clear();

    // The next release is handled in full again.
    form_->Plot().View().Edin = 20;
    Drag(QPoint(900, 900), QPoint(950, 940));
    EXPECT_TRUE(form_->Pointer().Selection.active);
    EXPECT_GT(RedOnRow(900, 900, 950), 0);
}

TEST_F(SelectionFrameTest, ARubberBandFollowsTheHeldButtonOnTheWidgetOnly) {
    Start();
    Build("x", kBlue);
    const QImage before = Canvas().copy();
    const QRect area(880, 880, 100, 100);  // row 900 is row 20 of it, column 950 column 70

    QTest::mousePress(Picture(), Qt::LeftButton, {}, QPoint(950, 940));
    DragTo(QPoint(920, 910));
    DragTo(QPoint(900, 900));  // from the bottom right to the top left
    ASSERT_EQ(Picture()->RubberBand(), QRect(QPoint(900, 900), QPoint(950, 940)));
    EXPECT_EQ(Canvas(), before) << "nothing is drawn on the canvas during the drag";
    const QImage shown = Shown(area);
    EXPECT_GT(RedOnRow(shown, 20, 20, 70), 10) << "the band's top line";
    EXPECT_GT(RedOnRow(shown, 60, 20, 70), 10) << "its bottom line";
    EXPECT_EQ(RedOnRow(shown, 30, 41, 69), 0) << "nothing left of the band before the last move";
    EXPECT_EQ(shown.pixel(45, 45), Canvas().pixel(925, 925)) << "the inside is the canvas";

    QTest::mouseRelease(Picture(), Qt::LeftButton, {}, QPoint(900, 900));
    EXPECT_FALSE(Picture()->RubberBand());
    EXPECT_GT(RedOnRow(Canvas(), 900, 900, 950), 10) << "the release draws the frame on the canvas";
    EXPECT_EQ(Shown(area), Canvas().copy(area)) << "the widget shows the canvas alone again";
}

TEST_F(SelectionFrameTest, AClickWithoutMovingShowsNoBand) {
    Start();
    QTest::mousePress(Picture(), Qt::LeftButton, {}, QPoint(900, 900));
    EXPECT_FALSE(Picture()->RubberBand());
    QTest::mouseRelease(Picture(), Qt::LeftButton, {}, QPoint(900, 900));
    const QRect area(880, 880, 40, 40);
    EXPECT_EQ(Shown(area), Canvas().copy(area));
}

// A box that opens during a drag takes its release; the band must not stay
// on the picture after it.
TEST_F(SelectionFrameTest, ABandWhoseReleaseWentElsewhereEndsAtTheNextMove) {
    Start();
    QTest::mousePress(Picture(), Qt::LeftButton, {}, QPoint(900, 900));
    DragTo(QPoint(950, 940));
    ASSERT_TRUE(Picture()->RubberBand());
    SendMoveWithoutButtons(QPoint(960, 950));
    EXPECT_FALSE(Picture()->RubberBand());
    const QRect area(880, 880, 100, 100);
    EXPECT_EQ(Shown(area), Canvas().copy(area));
}

}  // namespace
}  // namespace kurvana::testing
