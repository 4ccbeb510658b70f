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
//
// Overlays are painted over the picture on the widget only, so the canvas,
// and every file or page made from it, never holds them: the rubber band of
// a left drag in progress, a ring that marks one point, and the cross of a
// trace along a curve.
#pragma once

#include <optional>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "app/canvas_painting.h"

class QPainter;
class QRegion;

namespace kurvana {

class DisplayList;

class CanvasWidget : public QWidget {
    Q_OBJECT

public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    // The picture shown; the widget takes its size. nullptr shows white.
    void SetPicture(const QImage* picture);
    const QImage* Picture() const { return picture_; }
    // The display list of the picture, from which a screen of another pixel
    // ratio than 1 is painted (canvas_painting.h); nullptr: the raster only.
    void SetDrawing(const DisplayList* drawing);

    // The dotted rectangle from the press corner to the pointer while the
    // left button, pressed here, is held and the pointer has left the press
    // point; columns and rows of both corners included, as the frame the
    // release draws. nullopt otherwise.
    std::optional<QRect> RubberBand() const;

    // Shows the picture moved by offset on the widget, white where it left
    // (a pan in progress); (0, 0) shows it in its place.
    void SetPanOffset(QPoint offset);
    QPoint PanOffset() const { return panOffset_; }

    // Marks a canvas pixel with a small ring until the next press on the
    // picture or ClearMark.
    void MarkPoint(QPoint point);
    void ClearMark();
    std::optional<QPoint> Mark() const { return mark_; }
    // The pixels the ring of a mark at the point may paint.
    static QRect MarkArea(QPoint point);

    // Marks the point a trace stands on with a cross; nullopt takes it off.
    void SetTraceMarker(std::optional<QPoint> point);
    std::optional<QPoint> TraceMarker() const { return traceMarker_; }
    // The pixels the cross at the point may paint.
    static QRect TraceMarkerArea(QPoint point);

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
    // Repaints where the band is now and where it was.
    void UpdateBand(const std::optional<QRect>& before);
    void PaintBand(QPainter& painter, const QRect& band) const;
    void PaintMark(QPainter& painter, QPoint point) const;
    void PaintTraceMarker(QPainter& painter, QPoint point) const;

    const QImage* picture_ = nullptr;
    const DisplayList* drawing_ = nullptr;
    CanvasPainting painting_;
    bool leftPressedHere_ = false;
    bool leftPressEndsDoubleClick_ = false;
    bool banding_ = false;  // a left drag from here is under way
    QPoint bandStart_;
    QPoint bandEnd_;
    std::optional<QPoint> mark_;
    QPoint panOffset_;
    std::optional<QPoint> traceMarker_;
};

}  // namespace kurvana
