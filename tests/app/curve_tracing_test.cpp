// Tracing along a curve through the real widgets: the arrow keys on the
// focused picture move a cross along the chosen function and to the next
// listed one, the status line reads «x = …; y = …; y=…», the view follows,
// Escape and a click end tracing, and the canvas never holds the cross.
// Without a chosen function the keys scroll the view as ever.
#include <QScrollArea>
#include <QScrollBar>

#include "app/canvas_widget.h"
#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

// Sends key clicks to the picture and checks the trace through the marker the picture reports, the
// status text and the scroll bars. Expected positions are worked out by hand: canvas point (1000,
// 1000) is the origin and a unit is 20 pixels. Each test builds its functions, chooses a row if it
// wants tracing, scrolls to the origin and focuses the picture before the first arrow key.
class CurveTraceTest : public MainFormTest {
protected:
    CanvasWidget* Picture() { return Find<CanvasWidget>("Image1"); }
    QScrollArea* Box() { return Find<QScrollArea>("ScrollBox1"); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Picture(), key, modifiers);
    }
    void FocusPicture() {
        // Focus arrives only once the window is active, which may take some turns of the event
        // loop, hence the wait.
        Picture()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Picture()->hasFocus(); }));
    }
    // In the picture's own pixels, so the result can be compared with TraceMarker() and used as a
    // click position.
    QRect Visible() {
        return QRect(Box()->horizontalScrollBar()->value(), Box()->verticalScrollBar()->value(),
                     Box()->viewport()->width(), Box()->viewport()->height());
    }
};

TEST_F(CurveTraceTest, ArrowsMoveAlongTheChosenCurveAndUpGoesToTheNext) {
    Start();
    Build("x^2");
    Build("2*x");
    Find<QListWidget>("FunctionList")->setCurrentRow(0);
    form_->ScrollToPoint(1000, 1000);
    // QRect::center() rounds down: a view 600 wide from 0 gives 299, and the added 1 makes it 300.
    const int middle = Visible().center().x() + (Visible().width() % 2 == 0 ? 1 : 0);
    FocusPicture();
    const QImage before = form_->Plot().GetCanvas().Image().copy();

    Press(Qt::Key_Right);
    ASSERT_TRUE(form_->Trace().Active());
    const std::optional<QPoint> start = Picture()->TraceMarker();
    ASSERT_TRUE(start);
    EXPECT_LE(std::abs(start->x() - middle), 1) << "starts in the middle of the view";
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    Press(Qt::Key_Right, Qt::ShiftModifier);
    const QPoint there = *Picture()->TraceMarker();
    // The two Left presses take 2 pixels off and Shift+Right adds 10, hence 8.
    EXPECT_EQ(there.x(), start->x() + 8);
    // Undoes the canvas mapping: a marker in column 1008 means x = 0.4, and x^2 then puts it in
    // row 1000 - 3.2, rounded to 997.
    const double x = (there.x() - 1000) / 20.0;
    EXPECT_EQ(there.y(), static_cast<int>(std::nearbyint(1000 - 20 * x * x)));
    EXPECT_TRUE(StatusText().startsWith("x = ")) << StatusText().toStdString();
    EXPECT_TRUE(StatusText().endsWith("; y=x^2")) << StatusText().toStdString();

    Press(Qt::Key_Up);
    EXPECT_TRUE(StatusText().endsWith("; y=2*x"));
    EXPECT_EQ(Picture()->TraceMarker()->x(), there.x()) << "the same x";
    EXPECT_EQ(Find<QListWidget>("FunctionList")->currentRow(), 1);
    Press(Qt::Key_Up);
    EXPECT_TRUE(StatusText().endsWith("; y=x^2")) << "round the list";
    Press(Qt::Key_Down);
    EXPECT_TRUE(StatusText().endsWith("; y=2*x"));
    EXPECT_EQ(form_->Plot().GetCanvas().Image(), before) << "the cross is no drawing";

    Press(Qt::Key_Escape);
    EXPECT_FALSE(form_->Trace().Active());
    EXPECT_FALSE(Picture()->TraceMarker());
    EXPECT_EQ(StatusText(), "Готово");
}

TEST_F(CurveTraceTest, TheStatusHasAllFifteenDigits) {
    Start();
    Build("sin(x)");
    Find<QListWidget>("FunctionList")->setCurrentRow(0);
    form_->ScrollToPoint(1000, 1000);
    FocusPicture();
    Press(Qt::Key_Right);
    // To the left end of the band (x = -50), then 1001 samples right.
    for (int k = 0; k < 110; ++k) {
        // 110 steps of 10 pixels exceed the 1000 from the origin to the left end, so the cross
        // stops there and its exact starting column no longer matters.
        Press(Qt::Key_Left, Qt::ShiftModifier);
    }
    for (int k = 0; k < 100; ++k) {
        Press(Qt::Key_Right, Qt::ShiftModifier);
    }
    // 1001 pixels of 0.05 from -50 end at 0.05.
    Press(Qt::Key_Right);
    EXPECT_EQ(StatusText(), "x = 0.05; y = 0.0499791692706783; y=sin(x)");
}

TEST_F(CurveTraceTest, TheViewFollowsTheCrossAndAClickEndsTracing) {
    Start();
    Build("x");
    Find<QListWidget>("FunctionList")->setCurrentRow(0);
    form_->ScrollToPoint(1000, 1000);
    FocusPicture();
    Press(Qt::Key_Right);
    for (int k = 0; k < 60; ++k) {
        // Sixty steps of 10 pixels move the cross 600 right and, on y=x, 600 up, so the view has
        // to follow both ways.
        Press(Qt::Key_Right, Qt::ShiftModifier);
        ASSERT_TRUE(Visible().contains(*Picture()->TraceMarker())) << k;
    }
    EXPECT_GT(Box()->horizontalScrollBar()->value(), 1000);
    QTest::mouseClick(Picture(), Qt::LeftButton, {}, Visible().center());
    EXPECT_FALSE(form_->Trace().Active());
    EXPECT_FALSE(Picture()->TraceMarker());
}

TEST_F(CurveTraceTest, WithoutAChosenFunctionTheArrowsScroll) {
    Start();
    Build("x");
    form_->ScrollToPoint(1000, 1000);
    FocusPicture();
    const int before = Box()->horizontalScrollBar()->value();
    Press(Qt::Key_Right);
    EXPECT_FALSE(form_->Trace().Active());
    EXPECT_FALSE(Picture()->TraceMarker());
    EXPECT_GT(Box()->horizontalScrollBar()->value(), before);
}

}  // namespace
}  // namespace kurvana::testing
