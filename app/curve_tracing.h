// Tracing along a curve in the window: with the picture focused and a
// function chosen in the list, ← and → move a cross along that curve one
// sample at a time (with Shift ten), ↑ and ↓ go to the next and the previous
// listed function at the same x; the status line shows «x = …; y = …; y=…»,
// the list shows the function traced, and the view scrolls to keep the
// cross in sight. Escape or a press on the picture ends tracing. The cross
// is the picture's overlay, never drawn on the canvas. Without a function
// chosen the keys scroll the view as ever.
#pragma once

#include <QObject>

#include "analysis/curve_tracer.h"
#include "ports/status_sink.h"

class QListWidget;
class QScrollArea;

namespace kurvana {

class CanvasWidget;
class ErrorReporter;

class CurveTracing : public QObject {
public:
    CurveTracing(CanvasWidget& picture, QScrollArea& scrollBox, QListWidget& functions,
                 const ViewState& view, const FunctionTable& table, StatusSink& status,
                 ErrorReporter& reporter);

    bool Active() const { return tracer_.Active(); }
    void End();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Handles a key of the picture; false for a key that is not tracing's.
    bool Key(int key, bool shift);
    void Show(const std::optional<TraceStep>& step);

    CanvasWidget& picture_;
    QScrollArea& scrollBox_;
    QListWidget& functions_;
    StatusSink& status_;
    ErrorReporter& reporter_;
    CurveTracer tracer_;
};

}  // namespace kurvana
