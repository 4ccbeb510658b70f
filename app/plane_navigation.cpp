/*
 * Turns the view menu's actions, keyboard shortcuts and mouse events on the picture into calls of
 * the navigation logic. The mouse handlers keep two pieces of state between events, the unfinished
 * part of a wheel notch and the pan in progress, and call the logic only when a whole notch or a
 * finished drag has come together. Moves from either source then go through Run, which wraps them
 * in a guarded command. The logic holds this object as its port, so the scroll position and the
 * scale fields are reached through Scroll, SetScroll and ShowScale.
 */
#include "app/plane_navigation.h"

#include <cmath>
#include <utility>

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/busy_cursor.h"
#include "app/canvas_widget.h"

namespace kurvana {

namespace {

// One notch of an ordinary wheel, in eighths of a degree.
constexpr int kNotch = 120;

// Rounds down and not towards zero, so a point just outside the left or top edge stays outside:
// -0.4 gives -1, where a plain cast would give pixel 0.
int CanvasPixel(qreal coordinate) {
    return static_cast<int>(std::floor(coordinate));
}

}  // namespace

// widgets_ and commands_ are declared ahead of logic_, so both are already set when logic_
// receives this object as its port. Keep that order in the class.
PlaneNavigationControls::PlaneNavigationControls(NavigationWidgets widgets, PlotView& plot,
                                                 CommandGuard& commands)
    : widgets_(widgets), commands_(commands), logic_(plot, *this) {
    CreateMenu();
    // The filter sees the picture's events before the widget does, which lets a pan or a zoom keep
    // them from the widget's own handlers.
    widgets_.picture.installEventFilter(this);
}

void PlaneNavigationControls::CreateMenu() {
    menu_ = new QMenu(QStringLiteral("Вид"), &widgets_.menuBar);
    menu_->setObjectName(QStringLiteral("MViewMenu"));
    // With a null menuBefore, Qt puts the menu at the end of the bar.
    widgets_.menuBar.insertMenu(widgets_.menuBefore, menu_);
    // On layouts where plus is typed as Shift and the equals key, the second shortcut catches that
    // key pressed without Shift.
    AddAction(menu_, "MZoomIn", QStringLiteral("Увеличить"),
              {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
              &PlaneNavigationControls::ZoomIn);
    AddAction(menu_, "MZoomOut", QStringLiteral("Уменьшить"),
              {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &PlaneNavigationControls::ZoomOut);
    menu_->addSeparator();
    AddAction(menu_, "MHomeView", QStringLiteral("Исходный вид"),
              {QKeySequence(Qt::CTRL | Qt::Key_0)}, &PlaneNavigationControls::GoHome);
    AddAction(menu_, "MPreviousView", QStringLiteral("Предыдущий вид"),
              {QKeySequence(Qt::ALT | Qt::Key_Left)}, &PlaneNavigationControls::GoBack);
    AddAction(menu_, "MNextView", QStringLiteral("Следующий вид"),
              {QKeySequence(Qt::ALT | Qt::Key_Right)}, &PlaneNavigationControls::GoForward);
    // The steps of one division have keys only. A line edit keeps Ctrl and
    // the left and right arrows for moving by words.
    AddAction(nullptr, "MStepLeft", QString(), {QKeySequence(Qt::CTRL | Qt::Key_Left)},
              &PlaneNavigationControls::StepLeft);
    AddAction(nullptr, "MStepRight", QString(), {QKeySequence(Qt::CTRL | Qt::Key_Right)},
              &PlaneNavigationControls::StepRight);
    AddAction(nullptr, "MStepUp", QString(), {QKeySequence(Qt::CTRL | Qt::Key_Up)},
              &PlaneNavigationControls::StepUp);
    AddAction(nullptr, "MStepDown", QString(), {QKeySequence(Qt::CTRL | Qt::Key_Down)},
              &PlaneNavigationControls::StepDown);
}

// Creates an action that calls the given member function. Without a menu the action belongs to the
// window and shows nowhere, so its shortcut is the one way to reach it.
QAction* PlaneNavigationControls::AddAction(QMenu* menu, const char* name, const QString& text,
                                            const QList<QKeySequence>& keys,
                                            void (PlaneNavigationControls::*move)()) {
    auto* action =
        new QAction(text, menu != nullptr ? static_cast<QObject*>(menu) : &widgets_.window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    // The keys work while the window is active, whichever widget in it has the focus, unless that
    // widget claims the key for itself.
    action->setShortcutContext(Qt::WindowShortcut);
    if (menu != nullptr) {
        menu->addAction(action);
    } else {
        // A shortcut is live only once its action is attached to a widget; being a child of the
        // window is not enough.
        widgets_.window.addAction(action);
    }
    connect(action, &QAction::triggered, this, [this, move] { (this->*move)(); });
    return action;
}

// Both lambdas and the callers' moves capture by reference, so the whole chain has to finish
// before this call returns.
void PlaneNavigationControls::Run(PlaneMove kind, const std::function<void()>& move) {
    commands_.Run([&] {
        const BusyCursor busy;
        // Comes before the move, so the mark goes even if the logic then finds nothing to change.
        widgets_.picture.ClearMark();
        if (recorder_) {
            // The recorder must call move before it returns and not store it: a wheel move, for
            // one, refers to local variables of Wheel.
            recorder_(kind, move);
        } else {
            move();
        }
    });
}

// Takes a snapshot in pixels. A maximum of 0 means that the picture fits the viewport in that
// direction.
ScrollBox PlaneNavigationControls::Scroll() const {
    const QScrollBar* horizontal = widgets_.scrollBox.horizontalScrollBar();
    const QScrollBar* vertical = widgets_.scrollBox.verticalScrollBar();
    const QWidget* viewport = widgets_.scrollBox.viewport();
    return ScrollBox{horizontal->value(), vertical->value(), horizontal->maximum(),
                     vertical->maximum(), viewport->width(), viewport->height()};
}

// A scroll bar clamps the value to its present range, so after a change of the picture's size the
// range has to be up to date before this is called.
void PlaneNavigationControls::SetScroll(int horizontal, int vertical) {
    widgets_.scrollBox.horizontalScrollBar()->setValue(horizontal);
    widgets_.scrollBox.verticalScrollBar()->setValue(vertical);
}

// setText emits textChanged but not textEdited, so a listener can tell this from typing.
void PlaneNavigationControls::ShowScale(std::int32_t edin, std::int32_t zena) {
    widgets_.edinEdit.setText(QString::number(edin));
    widgets_.zenaEdit.setText(QString::number(zena));
}

// True ends the event here; false lets the picture handle it as usual.
bool PlaneNavigationControls::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &widgets_.picture) {
        return false;
    }
    switch (event->type()) {
        case QEvent::Wheel:
            return Wheel(static_cast<QWheelEvent*>(event));
        case QEvent::MouseButtonPress:
        // Qt sends the second press of a quick pair as a double click, so without this case a pan
        // begun right after a click would be missed.
        case QEvent::MouseButtonDblClick:
            return Press(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return MoveWhilePanning(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return Release(static_cast<QMouseEvent*>(event));
        default:
            return false;
    }
}

// Adds up the turn until it makes whole notches. Steps of 40 give 40, 80 and then 120, which is
// one zoom; a single turn of 250 zooms by two notches and carries 10 over.
bool PlaneNavigationControls::Wheel(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // A part of a notch turned with Ctrl must not count towards a later zoom after plain
        // scrolling.
        wheelTurned_ = 0;
        return false;  // the scroll box scrolls
    }
    event->accept();
    if (panning_) {
        return true;  // the plane is being dragged at the scale it has
    }
    const int delta = event->angleDelta().y();
    // After 80 up, a step of -40 starts again from 0 and leaves -40, so the way back does not
    // first have to use up the 80.
    if ((delta > 0 && wheelTurned_ < 0) || (delta < 0 && wheelTurned_ > 0)) {
        wheelTurned_ = 0;  // turned back: the part of a notch is dropped
    }
    wheelTurned_ += delta;
    // Division truncates towards zero, so both directions behave alike: -250 gives -2 notches and
    // leaves -10.
    const int notches = wheelTurned_ / kNotch;
    if (notches == 0) {
        return true;
    }
    wheelTurned_ -= notches * kNotch;
    const int column = CanvasPixel(event->position().x());
    const int row = CanvasPixel(event->position().y());
    // Several notches in one event make one move, and so one call of the recorder.
    Run(PlaneMove::Zoom, [&] { logic_.ZoomAt(notches, column, row); });
    return true;
}

bool PlaneNavigationControls::Press(QMouseEvent* event) {
    if (panning_) {
        event->accept();
        return true;  // other buttons wait until the pan ends
    }
    const Qt::MouseButton button = event->button();
    const bool pans = button == Qt::MiddleButton ||
                      (button == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    // A pan starts only when its button is the sole one held; with another already down, the press
    // goes on to the picture.
    if (!pans || event->buttons() != button) {
        return false;
    }
    event->accept();
    panning_ = true;
    panButton_ = button;
    panFrom_ = event->globalPosition();
    return true;
}

// Measures from the press and not from the last event, so rounding errors do not add up: three
// moves of 0.4 give 1.2 and round to 1, where rounded single steps would give 0.
QPoint PlaneNavigationControls::PanDistance(const QMouseEvent* event) const {
    const QPointF distance = event->globalPosition() - panFrom_;
    return QPoint(static_cast<int>(std::lround(distance.x())),
                  static_cast<int>(std::lround(distance.y())));
}

bool PlaneNavigationControls::MoveWhilePanning(QMouseEvent* event) {
    if (!panning_) {
        return false;
    }
    event->accept();
    if (!(event->buttons() & panButton_)) {
        // The release went elsewhere (to a box that opened meanwhile).
        EndPan(PanDistance(event));
        return true;
    }
    // Only the offset of the picture changes during the drag; the logic hears of the pan once, in
    // EndPan.
    widgets_.picture.SetPanOffset(PanDistance(event));
    return true;
}

bool PlaneNavigationControls::Release(QMouseEvent* event) {
    if (!panning_) {
        return false;
    }
    event->accept();
    // The release of another button is swallowed as its press was, and the pan goes on.
    if (event->button() == panButton_) {
        EndPan(PanDistance(event));
    }
    return true;
}

void PlaneNavigationControls::EndPan(QPoint distance) {
    // The state is cleared before the command runs, so a mouse event that arrives meanwhile finds
    // no pan to continue or to end a second time.
    panning_ = false;
    panButton_ = Qt::NoButton;
    Run(PlaneMove::Pan, [&] {
        // The picture goes back to its place as the plane is redrawn moved;
        // both are painted together once the command ends.
        widgets_.picture.SetPanOffset(QPoint());
        logic_.Pan(distance.x(), distance.y());
    });
}

// Positive counts zoom in, the same sign as a wheel turned up.
void PlaneNavigationControls::ZoomIn() {
    Run(PlaneMove::Zoom, [&] { logic_.ZoomAtMiddle(1); });
}
void PlaneNavigationControls::ZoomOut() {
    Run(PlaneMove::Zoom, [&] { logic_.ZoomAtMiddle(-1); });
}
void PlaneNavigationControls::GoHome() {
    Run(PlaneMove::Jump, [&] { logic_.GoHome(); });
}
void PlaneNavigationControls::GoBack() {
    Run(PlaneMove::Jump, [&] { logic_.GoBack(); });
}
void PlaneNavigationControls::GoForward() {
    Run(PlaneMove::Jump, [&] { logic_.GoForward(); });
}
void PlaneNavigationControls::StepLeft() {
    Run(PlaneMove::Pan, [&] { logic_.Step(-1, 0); });
}
void PlaneNavigationControls::StepRight() {
    Run(PlaneMove::Pan, [&] { logic_.Step(1, 0); });
}
// Up is positive here, unlike the pan distance, which keeps Qt's widget coordinates with y growing
// downwards.
void PlaneNavigationControls::StepUp() {
    Run(PlaneMove::Pan, [&] { logic_.Step(0, 1); });
}
void PlaneNavigationControls::StepDown() {
    Run(PlaneMove::Pan, [&] { logic_.Step(0, -1); });
}

}  // namespace kurvana
