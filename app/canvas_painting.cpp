/*
 * Chooses one of three ways to bring a rectangle of the canvas to a painter and carries it out.
 * The painter's device transform gives the ratio, and the ratio and the state of the drawing give
 * the mode. Replayed vectors go through the kept tiles where the ratio allows it, else straight to
 * the painter.
 */
#include "app/canvas_painting.h"

#include <cmath>

#include <QImage>
#include <QPainter>

#include "output/vector_export.h"
#include "raster/display_list.h"

namespace kurvana {

CanvasPaintMode PaintModeFor(qreal ratio, const DisplayList* drawing) {
    if (ratio == 1) {
        return CanvasPaintMode::RasterPixels;
    }
    return drawing != nullptr && drawing->Complete() ? CanvasPaintMode::Vectors
                                                     : CanvasPaintMode::SmoothRaster;
}

qreal DevicePixelRatioOf(const QPainter& painter) {
    const QTransform& transform = painter.deviceTransform();
    // The length of the transformed horizontal unit vector, which a rotation leaves alone: m11 = 0
    // and m12 = 2 still give 2.
    return std::hypot(transform.m11(), transform.m12());
}

CanvasPaintMode CanvasPainting::Paint(QPainter& painter, const QImage* raster,
                                      const DisplayList* drawing, const QRect& exposed) {
    if (raster == nullptr) {
        painter.fillRect(exposed, Qt::white);
        return CanvasPaintMode::RasterPixels;
    }
    const qreal ratio = DevicePixelRatioOf(painter);
    const CanvasPaintMode mode = PaintModeFor(ratio, drawing);
    if (mode != CanvasPaintMode::Vectors && tiles_.KeptTiles() > 0) {
        tiles_.Forget();  // the window went to a screen that needs none
    }
    switch (mode) {
        case CanvasPaintMode::RasterPixels:
            painter.drawImage(exposed.topLeft(), *raster, exposed);
            break;
        case CanvasPaintMode::Vectors:
            // At 1.1 a tile would be 140.8 device pixels wide, so the rectangle is replayed
            // directly.
            if (CanvasTiles::Tiles(ratio)) {
                tiles_.Paint(painter, *raster, *drawing, exposed, ratio);
                break;
            }
            painter.save();
            // The replay puts the region's corner at the painter's origin, so the origin moves to
            // the exposed corner first.
            painter.translate(exposed.topLeft());
            PaintCanvasRegion(painter, *raster, drawing, exposed);
            painter.restore();
            break;
        case CanvasPaintMode::SmoothRaster: {
            // A pixel's worth of the raster around the rectangle, so that the
            // smoothing at its edges blends with the neighbours it has on
            // the canvas, as a paint of the whole picture would.
            painter.save();
            painter.setClipRect(exposed, Qt::IntersectClip);
            painter.fillRect(exposed, Qt::white);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            // An exposed 20×20 at (10, 10) reads 22×22 from (9, 9); the clip keeps the extra
            // pixels off the widget.
            const QRect source = exposed.adjusted(-1, -1, 1, 1).intersected(raster->rect());
            if (!source.isEmpty()) {
                painter.drawImage(source.topLeft(), *raster, source);
            }
            painter.restore();
            break;
        }
    }
    return mode;
}

}  // namespace kurvana
