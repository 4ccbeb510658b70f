/*
 * Filters the wheel events of a scroll area and follows the pointer over its picture. Shift turns
 * the wheel sideways and Ctrl keeps it from scrolling, while a change of either scroll bar reports
 * which point of the picture now lies under the resting pointer.
 */
#include "app/scroll_habits.h"

#include <utility>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace kurvana {

ScrollHabits::ScrollHabits(QAbstractScrollArea& area, QWidget& picture,
                           std::function<void(int x, int y)> pointerAt)
    : area_(area), picture_(picture), pointerAt_(std::move(pointerAt)) {
    for (QObject* watched :
         {static_cast<QObject*>(area_.viewport()),
          static_cast<QObject*>(area_.horizontalScrollBar()),
          static_cast<QObject*>(area_.verticalScrollBar()), static_cast<QObject*>(&picture_)}) {
        watched->installEventFilter(this);
    }
    for (QScrollBar* bar : {area_.horizontalScrollBar(), area_.verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { Scrolled(); });
    }
}

bool ScrollHabits::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &picture_) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // Kept in viewport coordinates, because the picture moves under a resting pointer when
            // it scrolls.
            pointer_ = picture_.mapTo(area_.viewport(), at);
        } else if (event->type() == QEvent::Leave) {
            pointer_.reset();
        }
        return false;
    }
    if (event->type() == QEvent::Wheel) {
        auto& wheel = *static_cast<QWheelEvent*>(event);
        // Tested before Shift, so a wheel turned with both keys does not scroll.
        if (wheel.modifiers() & Qt::ControlModifier) {
            return ControlWheel(wheel);
        }
        if (wheel.modifiers() & Qt::ShiftModifier) {
            return SidewaysWheel(wheel);
        }
    }
    return false;
}

bool ScrollHabits::SidewaysWheel(QWheelEvent& wheel) {
    QPoint angle = wheel.angleDelta();
    QPoint pixels = wheel.pixelDelta();
    // A wheel that turns only up and down turns sideways; one that already
    // turns sideways (a system that does so with Shift) stays as it is.
    if (angle.x() == 0) {
        // A turn of (0, 120) becomes (120, 0).
        angle = angle.transposed();
        pixels = pixels.transposed();
    }
    // Shift is taken out because the horizontal bar is watched by this same filter: with it, the
    // new event would come back here and be sent again without end.
    QWheelEvent sideways(wheel.position(), wheel.globalPosition(), pixels, angle, wheel.buttons(),
                         wheel.modifiers() & ~Qt::ShiftModifier, wheel.phase(), wheel.inverted(),
                         wheel.source());
    QCoreApplication::sendEvent(area_.horizontalScrollBar(), &sideways);
    wheel.accept();
    return true;
}

bool ScrollHabits::ControlWheel(QWheelEvent& wheel) {
    // Accepted and withheld, so neither the area nor its bars act on it.
    wheel.accept();
    return true;
}

void ScrollHabits::Scrolled() {
    if (!pointer_ || !area_.viewport()->rect().contains(*pointer_)) {
        return;
    }
    // With the picture scrolled 200 pixels to the right, a pointer at 50 in the viewport is over
    // column 250.
    const QPoint at = picture_.mapFrom(area_.viewport(), *pointer_);
    // The viewport can be larger than the picture, and a pointer beside the picture reports
    // nothing.
    if (picture_.rect().contains(at)) {
        pointerAt_(at.x(), at.y());
    }
}

}  // namespace kurvana
