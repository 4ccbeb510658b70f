// How the widget that shows the canvas paints a rectangle of it. The raster
// stays the record of the picture; only the way it reaches the screen
// depends on the screen:
// - at a device pixel ratio of 1, the raster's own pixels, unscaled;
// - at any other ratio, the canvas's display list replayed at the device's
//   resolution (the replay the vector files are written with): lines at
//   their widths times the ratio, dots scaled with them, labels as text in
//   the canvas font at the device's size;
// - where the list gave up (it is not complete), the raster magnified with
//   smooth scaling.
// The ratio is the painter's, from its device transform, so a widget painted
// into a picture of another ratio gets that ratio's painting.
#pragma once

#include <QRect>
#include <QtGlobal>

#include "app/canvas_tiles.h"

class QImage;
class QPainter;

namespace kurvana {

class DisplayList;

enum class CanvasPaintMode { RasterPixels, Vectors, SmoothRaster };

// How a painter of the ratio paints the canvas with that drawing (nullptr:
// none kept).
CanvasPaintMode PaintModeFor(qreal ratio, const DisplayList* drawing);

// The device pixels per canvas pixel of the painter (1 on an ordinary
// screen, 2 on a doubled one).
qreal DevicePixelRatioOf(const QPainter& painter);

// Paints rectangles of one canvas onto the painters of its widget, keeping
// the replayed pixels between paints (canvas_tiles.h).
class CanvasPainting {
public:
    // Paints the canvas's rectangle `exposed` onto the painter, whose logical
    // coordinates are the canvas's pixels; parts beyond the raster, and
    // everything without a raster, are white. Returns how it painted.
    CanvasPaintMode Paint(QPainter& painter, const QImage* raster, const DisplayList* drawing,
                          const QRect& exposed);

    // Drops what is kept of the last picture (another canvas is shown).
    void Forget() { tiles_.Forget(); }
    const CanvasTiles& Tiles() const { return tiles_; }

private:
    CanvasTiles tiles_;
};

}  // namespace kurvana
