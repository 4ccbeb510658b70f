/*
 * Turns key presses on the picture into steps of a tracer and shows what each step yields. The
 * event filter hands keys to Key, which starts, moves, switches or ends the tracer; the resulting
 * step goes to Show, which brings the status line, the list, the cross and the scroll position
 * into line with it. Whether tracing is on is known to the tracer alone, so End must always stop
 * it and take off the cross together.
 */
#include "app/curve_tracing.h"

#include <algorithm>
#include <limits>

#include <QKeyEvent>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>

#include "app/canvas_widget.h"
#include "app/error_guard.h"
#include "view/plot_view.h"

namespace kurvana {

namespace {

// How far the cross keeps from the edges of the view when it scrolls.
constexpr int kTraceMargin = 40;

int HeldToInt(std::int64_t value) {
    // Clamped while still 64 bits wide: 5000000000 becomes 2147483647, where a bare cast would
    // wrap it to 705032704.
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

CurveTracing::CurveTracing(CanvasWidget& picture, QScrollArea& scrollBox, QListWidget& functions,
                           const ViewState& view, const FunctionTable& table, StatusSink& status,
                           ErrorReporter& reporter)
    : picture_(picture),
      scrollBox_(scrollBox),
      functions_(functions),
      status_(status),
      reporter_(reporter),
      tracer_(view, table) {
    // The keys go to the picture once it has been clicked or tabbed to.
    picture_.setFocusPolicy(Qt::StrongFocus);
    picture_.installEventFilter(this);
    connect(&picture_, &CanvasWidget::pressed, this, [this] { End(); });
}

void CurveTracing::End() {
    tracer_.End();
    picture_.SetTraceMarker(std::nullopt);
}

bool CurveTracing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &picture_ && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        bool handled = false;
        RunGuarded(reporter_, [&] {
            // If Key throws, handled stays false, and the key goes on to the picture after the
            // error is reported.
            handled = Key(press->key(), (press->modifiers() & Qt::ShiftModifier) != 0);
        });
        // True stops the key here, so that the scroll area does not scroll on the same press.
        return handled;
    }
    return QObject::eventFilter(watched, event);
}

bool CurveTracing::Key(int key, bool shift) {
    // Shift matters to left and right only; up and down go by one function either way.
    const int stride = shift ? 10 : 1;
    if (!tracer_.Active()) {
        if (key != Qt::Key_Left && key != Qt::Key_Right) {
            return false;
        }
        const int chosen = functions_.currentRow();
        // A current row may be left without a selection, so both are tested.
        if (chosen < 0 || functions_.selectedItems().isEmpty()) {
            return false;
        }
        // Where the view is: the column in the middle of what is visible.
        const int middle =
            scrollBox_.horizontalScrollBar()->value() + scrollBox_.viewport()->width() / 2;
        // With the scroll bar at 300 and a viewport 800 wide, tracing starts at column 700. The
        // first key only starts it; its direction and Shift have no effect.
        Show(tracer_.Start(chosen, middle));
        return true;
    }
    switch (key) {
        case Qt::Key_Left:
            Show(tracer_.Move(-stride));
            return true;
        case Qt::Key_Right:
            Show(tracer_.Move(stride));
            return true;
        case Qt::Key_Up:
            Show(tracer_.Switch(1));
            return true;
        case Qt::Key_Down:
            Show(tracer_.Switch(-1));
            return true;
        case Qt::Key_Escape:
            End();
            // End leaves the status line alone, so the last point's text has to be replaced here.
            status_.ShowStatus(ReadyText());
            return true;
        default:
            return false;
    }
}

void CurveTracing::Show(const std::optional<TraceStep>& step) {
    if (!step) {
        End();
        return;
    }
    status_.ShowStatus(step->status);
    if (functions_.currentRow() != step->function) {
        functions_.setCurrentRow(step->function);
    }
    std::optional<QPoint> mark;
    if (step->mark) {
        mark = QPoint(HeldToInt(step->mark->first), HeldToInt(step->mark->second));
    }
    // A step without a mark takes the cross off while tracing goes on.
    picture_.SetTraceMarker(mark);
    if (step->column) {
        // A point above or below the canvas, or none, keeps the view's
        // height.
        const int row =
            mark && mark->y() >= 0 && mark->y() < picture_.height()
                ? mark->y()
                : scrollBox_.verticalScrollBar()->value() + scrollBox_.viewport()->height() / 2;
        // On a canvas 600 high a mark at y = 650 is not scrolled to: with the bar at 100 and a
        // viewport 400 high, row 300 is used, already in the middle, and only the column moves the
        // view.
        scrollBox_.ensureVisible(HeldToInt(*step->column), row, kTraceMargin, kTraceMargin);
    }
}

}  // namespace kurvana
