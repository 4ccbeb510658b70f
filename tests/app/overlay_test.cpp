// The overlays of the picture: the rubber band of a drag in progress and the
// ring of a chosen crossing point are painted on the widget only; the canvas,
// and the files written from it, stay exactly as they would be without them.
#include <QImage>
#include <QTabWidget>

#include "app/canvas_widget.h"
#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

class OverlayTest : public MainFormTest {
protected:
    CanvasWidget* Picture() { return Find<CanvasWidget>("Image1"); }
    const QImage& Canvas() { return form_->Plot().GetCanvas().Image(); }
    // What the widget shows of a rectangle of the canvas.
    QImage Shown(const QRect& rect) {
        return Picture()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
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
    void SendMoveWithoutButtons(QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, Picture()->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Picture(), &move);
    }
};

TEST_F(OverlayTest, ARubberBandFollowsTheHeldButtonOnTheWidgetOnly) {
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

TEST_F(OverlayTest, AClickWithoutMovingShowsNoBand) {
    Start();
    QTest::mousePress(Picture(), Qt::LeftButton, {}, QPoint(900, 900));
    EXPECT_FALSE(Picture()->RubberBand());
    QTest::mouseRelease(Picture(), Qt::LeftButton, {}, QPoint(900, 900));
    const QRect area(880, 880, 40, 40);
    EXPECT_EQ(Shown(area), Canvas().copy(area));
}

// A box that opens during a drag takes its release; the band must not stay
// on the picture after it.
TEST_F(OverlayTest, ABandWhoseReleaseWentElsewhereEndsAtTheNextMove) {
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
