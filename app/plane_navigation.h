// How the window moves about the plane: Ctrl + wheel over the picture zooms
// about the pointer (a high-resolution wheel's small steps are added up to
// whole notches), a drag with the middle button or with Shift and the left
// button pans (the picture follows the pointer on the widget, and the plane
// is moved and redrawn on release), Ctrl + arrows step by one division, and
// the menu «Вид» holds «Увеличить» (Ctrl++, Ctrl+=), «Уменьшить» (Ctrl+-),
// «Исходный вид» (Ctrl+0), «Предыдущий вид» (Alt+Left) and «Следующий вид»
// (Alt+Right). A plain wheel still scrolls and a plain left drag still draws
// the selection frame. Every move runs as a command of the window's guard.
#pragma once

#include <functional>

#include <QObject>
#include <QPoint>

#include "app/command_guard.h"
#include "view/navigation.h"

class QAction;
class QEvent;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QScrollArea;
class QWheelEvent;

namespace kurvana {

class CanvasWidget;

// The widgets the navigation works with.
struct NavigationWidgets {
    QMainWindow& window;
    QMenuBar& menuBar;
    QAction* menuBefore;  // the menu «Вид» goes before this one
    QScrollArea& scrollBox;
    CanvasWidget& picture;
    QLineEdit& edinEdit;
    QLineEdit& zenaEdit;
};

// The kinds of move, each one step of the undo history.
enum class PlaneMove { Zoom, Pan, Jump };

class PlaneNavigationControls : public QObject, public NavigationPort {
    Q_OBJECT

public:
    // Runs a move of the given kind (the undo history records it as a step);
    // without one, a move just runs.
    using MoveRecorder = std::function<void(PlaneMove, const std::function<void()>&)>;

    PlaneNavigationControls(NavigationWidgets widgets, PlotView& plot, CommandGuard& commands);

    void SetRecorder(MoveRecorder recorder) { recorder_ = std::move(recorder); }

    PlaneNavigation& Logic() { return logic_; }
    QMenu& Menu() { return *menu_; }

    ScrollBox Scroll() const override;
    void SetScroll(int horizontal, int vertical) override;
    void ShowScale(std::int32_t edin, std::int32_t zena) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenu();
    QAction* AddAction(QMenu* menu, const char* name, const QString& text,
                       const QList<QKeySequence>& keys, void (PlaneNavigationControls::*move)());
    // Runs a move as a command: the busy cursor, the marked point cleared,
    // the move recorded.
    void Run(PlaneMove kind, const std::function<void()>& move);

    bool Wheel(QWheelEvent* event);
    bool Press(QMouseEvent* event);
    bool MoveWhilePanning(QMouseEvent* event);
    bool Release(QMouseEvent* event);
    QPoint PanDistance(const QMouseEvent* event) const;
    void EndPan(QPoint distance);

    void ZoomIn();
    void ZoomOut();
    void GoHome();
    void GoBack();
    void GoForward();
    void StepLeft();
    void StepRight();
    void StepUp();
    void StepDown();

    NavigationWidgets widgets_;
    CommandGuard& commands_;
    MoveRecorder recorder_;
    PlaneNavigation logic_;
    QMenu* menu_ = nullptr;
    // The part of a notch the wheel has turned so far, in eighths of a
    // degree, and the direction it turned in.
    int wheelTurned_ = 0;
    // A pan in progress: the button that drags and where it was pressed
    // (global position, as the widget does not move).
    bool panning_ = false;
    Qt::MouseButton panButton_ = Qt::NoButton;
    QPointF panFrom_;
};

}  // namespace kurvana
