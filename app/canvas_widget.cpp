#include "app/canvas_widget.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace kurvana {
namespace {

QPoint PixelOf(const QMouseEvent* event) {
    const QPointF position = event->position();
    return QPoint(static_cast<int>(std::floor(position.x())),
                  static_cast<int>(std::floor(position.y())));
}

// The four one-pixel lines of a band, which are all it paints.
QRegion BandEdges(const QRect& band) {
    QRegion edges;
    edges += QRect(band.left(), band.top(), band.width(), 1);
    edges += QRect(band.left(), band.bottom(), band.width(), 1);
    edges += QRect(band.left(), band.top(), 1, band.height());
    edges += QRect(band.right(), band.top(), 1, band.height());
    return edges;
}

// The ring: a purple line on a white rim, so that it shows on any curve and
// on the white background alike.
constexpr int kMarkRadius = 6;
constexpr int kMarkLine = 2;
constexpr int kMarkRim = 6;

// The cross of a trace: dark arms on a white rim, open in the middle so
// that the curve's own pixel shows.
constexpr int kTraceArm = 9;
constexpr int kTraceGap = 2;
constexpr int kTraceLine = 2;
constexpr int kTraceRim = 4;

}  // namespace

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void CanvasWidget::SetPicture(const QImage* picture) {
    picture_ = picture;
    if (picture_ != nullptr) {
        setFixedSize(picture_->size());
    }
    update();
}

void CanvasWidget::SetDrawing(const DisplayList* drawing) {
    drawing_ = drawing;
    painting_.Forget();
    update();
}

std::optional<QRect> CanvasWidget::RubberBand() const {
    if (!banding_ || bandEnd_ == bandStart_) {
        return std::nullopt;
    }
    // QRect's right and bottom are the last column and row it holds.
    return QRect(
        QPoint(std::min(bandStart_.x(), bandEnd_.x()), std::min(bandStart_.y(), bandEnd_.y())),
        QPoint(std::max(bandStart_.x(), bandEnd_.x()), std::max(bandStart_.y(), bandEnd_.y())));
}

QRect CanvasWidget::MarkArea(QPoint point) {
    // Half the rim beyond the radius, and a pixel for the smoothing.
    const int reach = kMarkRadius + kMarkRim / 2 + 1;
    return QRect(point.x() - reach, point.y() - reach, 2 * reach + 1, 2 * reach + 1);
}

void CanvasWidget::MarkPoint(QPoint point) {
    ClearMark();
    mark_ = point;
    update(MarkArea(point));
}

void CanvasWidget::ClearMark() {
    if (mark_) {
        update(MarkArea(*mark_));
        mark_.reset();
    }
}

QRect CanvasWidget::TraceMarkerArea(QPoint point) {
    const int reach = kTraceArm + kTraceRim / 2 + 1;
    return QRect(point.x() - reach, point.y() - reach, 2 * reach + 1, 2 * reach + 1);
}

void CanvasWidget::SetTraceMarker(std::optional<QPoint> point) {
    if (traceMarker_) {
        update(TraceMarkerArea(*traceMarker_));
    }
    traceMarker_ = point;
    if (traceMarker_) {
        update(TraceMarkerArea(*traceMarker_));
    }
}

void CanvasWidget::UpdateBand(const std::optional<QRect>& before) {
    QRegion changed;
    if (before) {
        changed += BandEdges(*before);
    }
    if (const std::optional<QRect> now = RubberBand()) {
        changed += BandEdges(*now);
    }
    if (!changed.isEmpty()) {
        update(changed);
    }
}

void CanvasWidget::SetPanOffset(QPoint offset) {
    if (offset != panOffset_) {
        panOffset_ = offset;
        update();
    }
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (!panOffset_.isNull()) {
        // The picture alone, moved: nothing is redrawn, only shown elsewhere.
        painter.fillRect(exposed, Qt::white);
        if (picture_ != nullptr) {
            const QRect source = exposed.translated(-panOffset_) & picture_->rect();
            painter.drawImage(source.topLeft() + panOffset_, *picture_, source);
        }
        return;
    }
    painting_.Paint(painter, picture_, drawing_, exposed);
    painter.setClipRegion(event->region());
    if (const std::optional<QRect> band = RubberBand()) {
        PaintBand(painter, *band);
    }
    if (mark_ && exposed.intersects(MarkArea(*mark_))) {
        PaintMark(painter, *mark_);
    }
    if (traceMarker_ && exposed.intersects(TraceMarkerArea(*traceMarker_))) {
        PaintTraceMarker(painter, *traceMarker_);
    }
}

// Red dots on white, as the frame that the release will draw.
void CanvasWidget::PaintBand(QPainter& painter, const QRect& band) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::red, 0, Qt::DotLine);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setBackground(Qt::white);
    painter.setBackgroundMode(Qt::OpaqueMode);
    const qreal ratio = DevicePixelRatioOf(painter);
    if (ratio == 1) {
        // drawRect's outline with a cosmetic pen covers width + 1 columns.
        painter.drawRect(band.left(), band.top(), band.width() - 1, band.height() - 1);
    } else {
        // One canvas pixel wide, through the middles of the edge pixels.
        pen.setWidthF(ratio);
        painter.setPen(pen);
        painter.drawRect(QRectF(band).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.restore();
}

void CanvasWidget::PaintMark(QPainter& painter, QPoint point) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const QPointF centre(point.x() + 0.5, point.y() + 0.5);
    painter.setPen(QPen(Qt::white, kMarkRim));
    painter.drawEllipse(centre, kMarkRadius, kMarkRadius);
    painter.setPen(QPen(QColor(0x80, 0x00, 0x80), kMarkLine));
    painter.drawEllipse(centre, kMarkRadius, kMarkRadius);
    painter.restore();
}

void CanvasWidget::PaintTraceMarker(QPainter& painter, QPoint point) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPointF centre(point.x() + 0.5, point.y() + 0.5);
    const QPointF arms[][2] = {
        {centre + QPointF(-kTraceArm, 0), centre + QPointF(-kTraceGap - 1, 0)},
        {centre + QPointF(kTraceGap + 1, 0), centre + QPointF(kTraceArm, 0)},
        {centre + QPointF(0, -kTraceArm), centre + QPointF(0, -kTraceGap - 1)},
        {centre + QPointF(0, kTraceGap + 1), centre + QPointF(0, kTraceArm)}};
    for (const QPen& pen :
         {QPen(Qt::white, kTraceLine + kTraceRim, Qt::SolidLine, Qt::FlatCap),
          QPen(QColor(0xC0, 0x00, 0x00), kTraceLine, Qt::SolidLine, Qt::FlatCap)}) {
        painter.setPen(pen);
        for (const auto& arm : arms) {
            painter.drawLine(arm[0], arm[1]);
        }
    }
    painter.restore();
}

bool CanvasWidget::OnCanvas(QPoint point) const {
    return point.x() >= 0 && point.y() >= 0 && point.x() < width() && point.y() < height();
}

void CanvasWidget::Press(QMouseEvent* event, bool secondOfDoubleClick) {
    event->accept();
    const QPoint point = PixelOf(event);
    ClearMark();
    if (event->button() == Qt::LeftButton) {
        const std::optional<QRect> before = RubberBand();
        leftPressedHere_ = true;
        leftPressEndsDoubleClick_ = secondOfDoubleClick;
        banding_ = true;
        bandStart_ = point;
        bandEnd_ = point;
        UpdateBand(before);
    }
    emit pressed(event->button(), point.x(), point.y());
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    Press(event, false);
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    Press(event, true);
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const QPoint point = PixelOf(event);
    // Only the left button holds the pointer; with another button held the
    // moves away from the visible picture are not the picture's.
    if (!(event->buttons() & Qt::LeftButton) && event->buttons() != Qt::NoButton &&
        !visibleRegion().contains(point)) {
        return;
    }
    if (banding_) {
        const std::optional<QRect> before = RubberBand();
        if (event->buttons() & Qt::LeftButton) {
            bandEnd_ = point;
        } else {
            // The release went elsewhere (to a box that opened meanwhile):
            // the drag is over.
            banding_ = false;
        }
        if (RubberBand() != before) {
            UpdateBand(before);
        }
    }
    emit moved(point.x(), point.y());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const QPoint point = PixelOf(event);
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton) {
        if (!leftPressedHere_) {
            return;
        }
        const bool click = !leftPressEndsDoubleClick_ && OnCanvas(point);
        const std::optional<QRect> band = RubberBand();
        leftPressedHere_ = false;
        leftPressEndsDoubleClick_ = false;
        banding_ = false;
        UpdateBand(band);
        if (click) {
            emit clicked();
        }
        emit released(button, point.x(), point.y());
        return;
    }
    // The right and the middle button do not hold the pointer: their release
    // belongs to the picture only where the picture can be seen.
    if (visibleRegion().contains(point)) {
        emit released(button, point.x(), point.y());
    }
}

}  // namespace kurvana
