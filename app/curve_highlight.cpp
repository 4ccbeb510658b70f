/*
 * Paints a wide translucent line over the picture along the curve that a callback names. Refresh
 * compares the callback's answer with what is marked and, when they differ, traces the curve into
 * polylines; paintEvent draws these stored lines without tracing again. runs_ and bounds_ are
 * parallel lists matched by index, so they must be cleared and filled together.
 */
#include "app/curve_highlight.h"

#include <algorithm>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include "view/curve_trace.h"

namespace kurvana {

namespace {

// How far the traced curve may run beyond the picture: enough for the
// widest mark's caps.
constexpr int kHighlightMargin = 64;

// Only these fields count as a change of view. Any other field that tracing came to depend on
// would have to be compared here too, or Refresh would keep an outdated mark.
bool SameView(const ViewState& a, const ViewState& b) {
    return a.Edin == b.Edin && a.Zena == b.Zena && a.PoleWidth == b.PoleWidth &&
           a.PoleHeight == b.PoleHeight && a.CenterX == b.CenterX && a.CenterY == b.CenterY;
}

}  // namespace

CurveHighlight::CurveHighlight(QWidget& picture, std::function<std::optional<Curve>()> current)
    : QWidget(&picture), current_(std::move(current)) {
    setObjectName(QStringLiteral("CurveHighlight"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(picture.rect());
    picture.installEventFilter(this);
    hide();
}

int CurveHighlight::MarkWidth(std::int32_t curveWidth) {
    // Widths run from 7 (1 + 6) to 26 (20 + 6); a curve width of 0 counts as 1.
    return std::clamp(curveWidth, 1, 20) + 6;
}

bool CurveHighlight::Same(const std::optional<Curve>& a, const std::optional<Curve>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    // Past the test above both are set or both empty, so checking a alone guards both
    // dereferences.
    return !a || (a->expr == b->expr && a->color == b->color && a->width == b->width &&
                  SameView(a->view, b->view));
}

void CurveHighlight::Refresh() {
    std::optional<Curve> now = current_();
    if (Same(now, marked_)) {
        return;
    }
    marked_ = std::move(now);
    runs_.clear();
    bounds_.clear();
    if (marked_) {
        for (const TracedRun& run : TraceCurve(marked_->view, marked_->expr, kHighlightMargin)) {
            QPolygonF line;
            line.reserve(static_cast<qsizetype>(run.size()));
            for (const TracedPoint& point : run) {
                line << QPointF(point.x, point.y);
            }
            // Taken before the move below, which leaves line without its points.
            bounds_.push_back(line.boundingRect().adjusted(-1, -1, 1, 1));
            runs_.push_back(std::move(line));
        }
    }
    setVisible(marked_.has_value());
    update();
}

void CurveHighlight::paintEvent(QPaintEvent* event) {
    if (!marked_ || runs_.empty()) {
        return;
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor color = ToQColor(marked_->color);
    color.setAlpha(128);
    painter.setPen(
        QPen(color, MarkWidth(marked_->width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A run's bounds grown by the pen's reach: a flat run has bounds of no
    // height, which would meet nothing.
    const QRectF exposed =
        QRectF(event->rect())
            .adjusted(-kHighlightMargin, -kHighlightMargin, kHighlightMargin, kHighlightMargin);
    for (std::size_t k = 0; k < runs_.size(); ++k) {
        // With x from 100 to 200 exposed, runs reaching into 36 to 264 are drawn; the pen extends
        // at most 13 beyond its line, and the clip region cuts off the surplus.
        if (bounds_[k].intersects(exposed)) {
            painter.drawPolyline(runs_[k]);
        }
    }
}

// The mark covers the picture whatever its size.
bool CurveHighlight::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    // The base class returns false, so the picture still receives the event itself.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kurvana
