// The wheel over the picture and what a scroll means for the pointer:
// Shift + wheel scrolls the picture sideways, as the plain wheel scrolls it
// up and down; Ctrl + wheel does not throw the view a page (ControlWheel);
// and after any scroll (wheel, keys, scroll bars, a found point brought into
// view) the pointer rests over another canvas pixel, so its readout is made
// again for that pixel.
#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QPoint>

class QAbstractScrollArea;
class QWheelEvent;
class QWidget;

namespace kurvana {

class ScrollHabits : public QObject {
public:
    // picture is the widget inside area's viewport; pointerAt gets the canvas
    // pixel under a resting pointer after a scroll. The object must go
    // before whatever pointerAt reaches.
    ScrollHabits(QAbstractScrollArea& area, QWidget& picture,
                 std::function<void(int x, int y)> pointerAt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool SidewaysWheel(QWheelEvent& wheel);
    // Ctrl + wheel over the picture is kept for zooming the plane; until the
    // plane zooms, it moves nothing.
    bool ControlWheel(QWheelEvent& wheel);
    void Scrolled();

    QAbstractScrollArea& area_;
    QWidget& picture_;
    std::function<void(int, int)> pointerAt_;
    // Where the pointer rests in the viewport while it is over the picture.
    std::optional<QPoint> pointer_;
};

}  // namespace kurvana
