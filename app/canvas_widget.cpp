#include "app/canvas_widget.h"

#include <cmath>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kurvana {
namespace {

QPoint PixelOf(const QMouseEvent* event) {
    const QPointF position = event->position();
    return QPoint(static_cast<int>(std::floor(position.x())),
                  static_cast<int>(std::floor(position.y())));
}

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

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (picture_ == nullptr) {
        painter.fillRect(exposed, Qt::white);
        return;
    }
    painter.drawImage(exposed.topLeft(), *picture_, exposed);
}

bool CanvasWidget::OnCanvas(QPoint point) const {
    return point.x() >= 0 && point.y() >= 0 && point.x() < width() && point.y() < height();
}

void CanvasWidget::Press(QMouseEvent* event, bool secondOfDoubleClick) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        leftPressedHere_ = true;
        leftPressEndsDoubleClick_ = secondOfDoubleClick;
    }
    const QPoint point = PixelOf(event);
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
        leftPressedHere_ = false;
        leftPressEndsDoubleClick_ = false;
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
