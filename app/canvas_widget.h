// Image1: shows the canvas picture 1:1 and turns the mouse into the picture's
// events. Paints only the exposed part; the picture itself is redrawn only by
// the commands, never by an exposure.
//
// Event rules: every press (a double click's second press included) is
// pressed(); moves are moved(), while the left button is held after a press
// here also outside the picture; a left release after a left press here is
// released() wherever it happens, preceded by clicked() when it lies on the
// canvas and does not end a double click; a right or middle release counts
// only over the visible picture.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace kurvana {

class CanvasWidget : public QWidget {
    Q_OBJECT

public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    // The picture shown; the widget takes its size. nullptr shows white.
    void SetPicture(const QImage* picture);
    const QImage* Picture() const { return picture_; }

signals:
    void pressed(Qt::MouseButton button, int x, int y);
    void moved(int x, int y);
    void clicked();
    void released(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Press(QMouseEvent* event, bool secondOfDoubleClick);
    bool OnCanvas(QPoint point) const;

    const QImage* picture_ = nullptr;
    bool leftPressedHere_ = false;
    bool leftPressEndsDoubleClick_ = false;
};

}  // namespace kurvana
