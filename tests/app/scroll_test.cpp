// The wheel over the picture and the readout after a scroll: Shift + wheel
// scrolls sideways by the steps the plain wheel scrolls up and down, Ctrl +
// wheel moves nothing, and a scroll makes the readout again for the canvas
// pixel that comes under the resting pointer.
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/canvas_widget.h"
#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

class ScrollTest : public MainFormTest {
protected:
    CanvasWidget* Picture() { return Find<CanvasWidget>("Image1"); }
    QScrollBar* Horizontal() { return Find<QScrollArea>("ScrollBox1")->horizontalScrollBar(); }
    QScrollBar* Vertical() { return Find<QScrollArea>("ScrollBox1")->verticalScrollBar(); }

    // One notch of the wheel towards the user over the picture (where the
    // picture, which takes no wheel, hands it on: the viewport), or over
    // another widget.
    void WheelDown(Qt::KeyboardModifiers modifiers, QWidget* over = nullptr) {
        QWidget* widget = over != nullptr ? over : Find<QScrollArea>("ScrollBox1")->viewport();
        const QPointF at = widget->rect().center();
        QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    }

    struct Moved {
        int sideways;
        int down;
    };
    Moved Scrolled(Qt::KeyboardModifiers modifiers, QWidget* over = nullptr) {
        const int h = Horizontal()->value();
        const int v = Vertical()->value();
        WheelDown(modifiers, over);
        return {Horizontal()->value() - h, Vertical()->value() - v};
    }

    void SendMove(QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, Picture()->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Picture(), &move);
    }
};

TEST_F(ScrollTest, ShiftWheelScrollsSidewaysAndControlWheelMovesNothing) {
    Start();
    const Moved plain = Scrolled(Qt::NoModifier);
    EXPECT_EQ(plain.sideways, 0);
    ASSERT_GT(plain.down, 0);
    EXPECT_LT(plain.down, Vertical()->pageStep()) << "a line step, not a page";

    const Moved shifted = Scrolled(Qt::ShiftModifier);
    EXPECT_EQ(shifted.sideways, plain.down) << "to the right, by the plain wheel's steps";
    EXPECT_EQ(shifted.down, 0);

    for (QWidget* over : {Find<QScrollArea>("ScrollBox1")->viewport(),
                          static_cast<QWidget*>(Vertical()), static_cast<QWidget*>(Horizontal())}) {
        const Moved controlled = Scrolled(Qt::ControlModifier, over);
        EXPECT_EQ(controlled.sideways, 0);
        EXPECT_EQ(controlled.down, 0);
    }
}

TEST_F(ScrollTest, AScrollMakesTheReadoutForThePixelNowUnderThePointer) {
    Start();
    Build(QStringLiteral("x"));
    SendMove(QPoint(1000, 1000));
    EXPECT_EQ(StatusText(), "0;0 ; y=x");

    Vertical()->setValue(Vertical()->value() + 40);
    EXPECT_EQ(StatusText(), "0;-2 ") << "the pointer rests over (1000, 1040)";
    Horizontal()->setValue(Horizontal()->value() + 40);
    EXPECT_EQ(StatusText(), "2;-2 ");
    const Moved shifted = Scrolled(Qt::ShiftModifier);
    ASSERT_GT(shifted.sideways, 0);
    EXPECT_EQ(StatusText(),
              FromCp1251(form_->Pointer().CoordinateText(1040 + shifted.sideways, 1040)) + " ");

    // A pointer that has left the picture has no readout to make.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Picture(), &leave);
    const QString status = StatusText();
    Vertical()->setValue(Vertical()->value() - 40);
    EXPECT_EQ(StatusText(), status);
}

}  // namespace
}  // namespace kurvana::testing
