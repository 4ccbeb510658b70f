// Moving about the plane in the window: Ctrl + wheel over the picture, a
// drag with the middle button or with Shift and the left button, the keys
// and the menu «Вид».
#include <cmath>

#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QWheelEvent>

#include "app/canvas_widget.h"
#include "main_form_fixture.h"
#include "view/view_state.h"

namespace kurvana::testing {
namespace {

// Sends wheel, mouse and key events to the main window and checks how the view moves over the
// plane. Two things together decide what is visible: the scale and shift in which the canvas is
// drawn, and the position of the scroll box over that canvas. Positions are therefore canvas
// pixels, usually Scroll() plus an offset into the visible part, and have to be worked out again
// after a move. The outcome is read from the view state, the scroll bars, the canvas pixels, the
// edit fields and the status line.
class PlaneNavigationTest : public MainFormTest {
protected:
    CanvasWidget* Picture() { return Find<CanvasWidget>("Image1"); }
    QScrollArea* Box() { return Find<QScrollArea>("ScrollBox1"); }
    QPoint Scroll() {
        return QPoint(Box()->horizontalScrollBar()->value(), Box()->verticalScrollBar()->value());
    }
    // This is the live canvas, which later redraws change; a test that compares with an earlier
    // picture takes a copy() first.
    const QImage& Canvas() { return form_->Plot().GetCanvas().Image(); }

    // Whether the picture took the turn; one it leaves goes on to the
    // scroll box, which scrolls.
    bool Wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // The turn is given as an angle with no pixel distance; 120 is one notch of a common
        // wheel.
        QWheelEvent wheel(at, Picture()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Picture(), &wheel);
        return wheel.isAccepted();
    }
    // A press, moves and a release of one button, as the system delivers
    // them to the picture that holds the pointer.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A move has no button of its own, so the pressed one is passed in held; on release it is
        // in button and no longer in held.
        QMouseEvent event(type, at, Picture()->mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(Picture(), &event);
    }
    // Hides the base fixture's two-point Drag inside this class, so calls here have to name the
    // button.
    void Drag(QPoint from, QPoint to, Qt::MouseButton button,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, from, button, button, modifiers);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button, modifiers);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
        Mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
    }
    // The value of a canvas column or row in the view shown.
    long double ColumnValue(int column) {
        const ViewState& view = form_->View();
        // Pixels over Edin give divisions, and Zena is the value of one: column 1060 in the
        // starting view gives 60 / 20 * 1 = 3. The cast keeps the fraction in the division.
        return static_cast<long double>(ColumnOffset(view, column)) / view.Edin * view.Zena;
    }
    long double RowValue(int row) {
        const ViewState& view = form_->View();
        return static_cast<long double>(RowOffset(view, row)) / view.Edin * view.Zena;
    }
    long double PixelsAtTheScale(long double difference) {
        // Turns a difference of two such values back into pixels at the present scale, without its
        // sign.
        return std::fabs(difference * form_->View().Edin / form_->View().Zena);
    }
    QString Field(const char* name) { return Find<QLineEdit>(name)->text(); }
};

TEST_F(PlaneNavigationTest, CtrlWheelZoomsInOneRungAboutThePointer) {
    Start();
    Build("sin(x)");
    const QPoint scroll = Scroll();
    const QPoint pointer(1060, 997);  // x = 3, y = -0.15
    const long double x = ColumnValue(pointer.x());
    const long double y = RowValue(pointer.y());

    Wheel(pointer, 120);

    EXPECT_EQ(form_->View().Edin, 40);
    EXPECT_EQ(Field("EdinEdit"), "40");
    EXPECT_EQ(Field("ZenaEdit"), "1");
    EXPECT_EQ(StatusText(), "Масштаб: единичный отрезок 40, цена деления 1");
    // The pointer stands where it stood in the visible part, over the same
    // point of the plane.
    const QPoint now = pointer - scroll + Scroll();
    // Columns and rows are whole pixels, so the point may be off by half a pixel; the 1e-9 leaves
    // room for floating-point rounding.
    EXPECT_LE(PixelsAtTheScale(ColumnValue(now.x()) - x), 0.5L + 1e-9L);
    EXPECT_LE(PixelsAtTheScale(RowValue(now.y()) - y), 0.5L + 1e-9L);
    // The list is redrawn at the new scale: sin(3) at the pointer's column.
    const std::int64_t row = ValueToRow(form_->View(), std::sin(ColumnValue(now.x())));
    EXPECT_EQ(Pixel(now.x(), static_cast<int>(row)), clBlack);
}

TEST_F(PlaneNavigationTest, SmallWheelStepsAddUpToWholeNotchesAndPlainWheelScrolls) {
    Start();
    const QPoint middle = Scroll() + QPoint(200, 200);
    for (int k = 0; k < 3; ++k) {
        Wheel(middle, 40);
    }
    EXPECT_EQ(form_->View().Edin, 40) << "three thirds of a notch";
    // The 40 gathered here is dropped by the turn back. The two steps of -60 then make -120, one
    // rung down to 20; with the 40 kept, the sum would be -80 and the scale would stay.
    Wheel(middle, 40);
    Wheel(middle, -60);
    EXPECT_EQ(form_->View().Edin, 40) << "turned back: the part of a notch is dropped";
    Wheel(middle, -60);
    EXPECT_EQ(form_->View().Edin, 20);
    // From the starting scale the rungs downwards raise the value of a division: 1, then 2, then
    // 5.
    Wheel(middle, -240);
    EXPECT_EQ(form_->View().Zena, 5) << "two notches in one turn";

    EXPECT_FALSE(Wheel(middle, -120, Qt::NoModifier)) << "the plain wheel is the scroll box's";
    EXPECT_EQ(form_->View().Zena, 5);
    EXPECT_TRUE(Wheel(middle, 120));
}

TEST_F(PlaneNavigationTest, AMiddleDragMovesThePictureThenThePlaneByWholeDivisions) {
    Start();
    Build("x");
    const QImage before = Canvas().copy();
    const QPoint scroll = Scroll();
    const QPoint from = scroll + QPoint(500, 300);
    // A division is 20 pixels, so 203 is 10 divisions and 3 pixels. The 10 become the shift of the
    // plane, and the 3 are left to the scroll bars.
    const QPoint to = from - QPoint(203, 0);

    Mouse(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton);
    EXPECT_EQ(Picture()->PanOffset(), QPoint(-203, 0));
    EXPECT_EQ(Canvas(), before) << "nothing is redrawn while the plane is dragged";
    // The picture is moved 203 pixels to the left, so this area shows the canvas 203 columns
    // further right. The format is converted because images of different formats do not compare
    // equal.
    const QRect area(to.x() - 50, to.y() - 50, 100, 100);
    EXPECT_EQ(Picture()->grab(area).toImage().convertToFormat(QImage::Format_RGB32),
              before.copy(area.translated(203, 0)))
        << "the widget shows the picture moved with the pointer";
    const long double x = ColumnValue(from.x());
    // The picture accepts the turn although it does not zoom, so the scroll box does not get it
    // during the drag.
    EXPECT_TRUE(Wheel(to, 120));
    EXPECT_EQ(form_->View().Edin, 20) << "no zoom while the plane is dragged";

    Mouse(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);

    EXPECT_EQ(Picture()->PanOffset(), QPoint());
    EXPECT_EQ(form_->View().ShiftX, 10);
    EXPECT_EQ(form_->View().ShiftY, 0);
    EXPECT_EQ(StatusText(), "В центре поля 10;0");
    // The 3 pixels left over appear here as the change of Scroll(), which lets the next comparison
    // be exact.
    const QPoint now = to - scroll + Scroll();
    EXPECT_EQ(ColumnValue(now.x()), x) << "what was under the pointer is under it";
    EXPECT_EQ(Pixel(now.x(), static_cast<int>(ValueToRow(form_->View(), x))), clBlack);
    EXPECT_FALSE(form_->Pointer().Selection.active);
}

TEST_F(PlaneNavigationTest, AShiftLeftDragPansAndAPlainLeftDragStillFrames) {
    Start();
    const QPoint from = Scroll() + QPoint(400, 300);
    // 41 pixels make 2 whole divisions of 20. Pulling the plane down brings larger y to the
    // centre, so ShiftY grows.
    Drag(from, from + QPoint(0, 41), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(form_->View().ShiftY, 2);
    EXPECT_FALSE(form_->Pointer().Selection.active);
    // A selection frame would have left a red corner here, as the plain drag from the same point
    // does below.
    EXPECT_NE(Pixel(from.x(), from.y()), clRed);

    Drag(from, from + QPoint(30, 30), Qt::LeftButton);
    EXPECT_EQ(form_->View().ShiftY, 2);
    EXPECT_TRUE(form_->Pointer().Selection.active);
    EXPECT_EQ(Pixel(from.x(), from.y()), clRed);
}

TEST_F(PlaneNavigationTest, TheMenuViewHoldsTheMovesWithTheirKeys) {
    Start();
    QMenuBar* bar = form_->menuBar();
    QStringList menus;
    for (QAction* action : bar->actions()) {
        menus << action->text().remove(QLatin1Char('&'));
    }
    EXPECT_EQ(menus, (QStringList{"Файл", "Правка", "Вид", "Справка"}));
    auto* view = Find<QMenu>("MViewMenu");
    QStringList entries;
    for (QAction* action : view->actions()) {
        if (!action->isSeparator()) {
            entries << action->text().remove(QLatin1Char('&')) + " " +
                           action->shortcut().toString();
        }
    }
    EXPECT_EQ(entries, (QStringList{"Увеличить Ctrl++", "Уменьшить Ctrl+-", "Исходный вид Ctrl+0",
                                    "Предыдущий вид Alt+Left", "Следующий вид Alt+Right"}));
    // value(1) gives an empty sequence when there is no second shortcut, so its absence fails the
    // check without an access out of range.
    EXPECT_EQ(Find<QAction>("MZoomIn")->shortcuts().value(1), QKeySequence("Ctrl+="));
}

TEST_F(PlaneNavigationTest, CtrlZeroReturnsToTheStartAndAltLeftGoesBackAgain) {
    Start();
    Build("x");
    const QImage start = Canvas().copy();
    // Keeps the focus out of the line edits, which use Ctrl with an arrow to move by words.
    Box()->setFocus();
    QTest::keyClick(form_.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(form_->View().Edin, 40);
    QTest::keyClick(form_.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(form_->View().ShiftX, 1);
    EXPECT_EQ(StatusText(), "В центре поля 1;0");

    QTest::keyClick(form_.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(form_->View().Edin, 20);
    EXPECT_EQ(form_->View().ShiftX, 0);
    EXPECT_EQ(Field("EdinEdit"), "20");
    EXPECT_EQ(StatusText(), "Исходный вид: единичный отрезок 20, цена деления 1");
    EXPECT_EQ(Canvas(), start);
    // The origin in the middle of what is shown.
    const QWidget* viewport = Box()->viewport();
    // The canvas origin is at pixel 1000. std::nearbyint by default rounds halves to the even
    // number: a width of 701 gives 350.5 and so 350.
    EXPECT_EQ(Scroll(), QPoint(1000 - static_cast<int>(std::nearbyint(viewport->width() / 2.0)),
                               1000 - static_cast<int>(std::nearbyint(viewport->height() / 2.0))));

    // The views so far, as Edin and ShiftX, are 20 and 0, 40 and 0, 40 and 1, then 20 and 0 from
    // Ctrl+0. The return to the start is a step of its own, so one step back gives 40 and 1.
    QTest::keyClick(form_.get(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(form_->View().Edin, 40);
    EXPECT_EQ(form_->View().ShiftX, 1);
    EXPECT_EQ(Field("EdinEdit"), "40");
    // Of these three presses, the first gives 40 and 0, the second the starting view, and the
    // third finds nothing earlier and says so. One step forward then leads to 40 and 0.
    QTest::keyClick(form_.get(), Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(form_.get(), Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(form_.get(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(form_->View().Edin, 20);
    EXPECT_EQ(StatusText(), "Предыдущего вида нет");
    QTest::keyClick(form_.get(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(form_->View().Edin, 40);
    EXPECT_EQ(form_->View().ShiftX, 0);
}

TEST_F(PlaneNavigationTest, ALineEditKeepsCtrlAndTheArrowsForItsWords) {
    Start();
    auto* input = Find<QLineEdit>("InputString");
    input->setFocus();
    // setText leaves the cursor at the end, position 10; one word back is the c of cos at 7.
    input->setText("sin(x) cos");
    QTest::keyClick(input, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(input->cursorPosition(), 7);
    EXPECT_EQ(form_->View().ShiftX, 0);
}

TEST_F(PlaneNavigationTest, TheScaleShownIsSavedAndTheShiftIsNot) {
    Start();
    QTest::keyClick(form_.get(), Qt::Key_Minus, Qt::ControlModifier);
    const QPoint from = Scroll() + QPoint(400, 300);
    Drag(from, from + QPoint(100, 0), Qt::MiddleButton);
    // Without a shift at this point, the check for 0 after the restart would prove nothing.
    ASSERT_NE(form_->View().ShiftX, 0);
    // Closing writes the settings that the second Start() reads.
    form_->close();
    EXPECT_TRUE(SettingsText().contains("ZENA=2")) << SettingsText().toStdString();

    Start();
    EXPECT_EQ(form_->View().Zena, 2);
    EXPECT_EQ(form_->View().ShiftX, 0);
    EXPECT_EQ(Field("ZenaEdit"), "2");
    QTest::keyClick(form_.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(form_->View().Zena, 2) << "the start-up view is the one the settings gave";
}

TEST_F(PlaneNavigationTest, AChosenCrossingOffTheCanvasMovesThePlaneToIt) {
    Start();
    Find<QTabWidget>("MultiPages")->setCurrentIndex(2);
    // x^2 = 900 at x = -30 and x = 30, so row 1 of the list is the crossing at 30;900, which is
    // 900 * 20 = 18000 pixels above the origin.
    Find<QComboBox>("FirstFunc")->setEditText("x^2");
    Find<QComboBox>("SecondFunc")->setEditText("900");
    Click("Button1");
    auto* lines = Find<QListWidget>("CrossingsList");
    ASSERT_EQ(lines->count(), 2);
    lines->setCurrentRow(1);
    EXPECT_EQ(form_->View().ShiftY, 900);
    // With 900 at the centre, the crossing is on row 1000. Its column, 1000 + 30 * 20 = 1600, was
    // on the canvas already, so the plane does not move sideways.
    EXPECT_EQ(Picture()->Mark(), QPoint(1600, 1000));
    EXPECT_EQ(StatusText(), "В центре поля 0;900");
}

}  // namespace
}  // namespace kurvana::testing
