// The canvas picture as vectors, for SVG and PDF files: the canvas's display
// list replayed onto a painter, so that lines stay lines and labels stay
// text. The replay draws what the raster shows: the same points, breaks,
// colours and widths, 1-pixel lines over exactly their pixels, wide pens
// with round caps and joins, dotted lines with the same dots.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include "raster/display_list.h"

class QPainter;

namespace kurvana {

class Canvas;

// Paints the region of the canvas with its top-left at the painter's origin:
// the white ground, every item of the drawing, and white over any part of
// the region beyond the raster (where the canvas has no pixels). Without a
// drawing, or with one that is not complete, the raster's pixels of the
// region are painted instead. Returns whether the picture went as vectors.
//
// scale: painter units per canvas pixel. At 2 a line is twice as wide, a
// text twice as large and a dot twice as long, each drawn at that size
// rather than magnified; only the raster's pixels, where they stand in for
// the drawing, are magnified.
bool PaintCanvasRegion(QPainter& painter, const QImage& raster, const DisplayList* drawing,
                       const QRect& region, qreal scale = 1);

// Paints over what the painter holds the items the drawing gained since the
// mark, as PaintCanvasRegion paints them: a picture that PaintCanvasRegion
// made of the region when the drawing stood at the mark becomes the picture
// of the drawing now. False, painting nothing, where nothing of the drawing
// follows the mark (it has been cleared or has given up since).
bool PaintCanvasRegionSince(QPainter& painter, const QImage& raster, const DisplayList& drawing,
                            const DisplayList::Mark& mark, const QRect& region);

struct VectorFile {
    QByteArray bytes;
    bool vectors = true;  // false: the file carries the raster's pixels
};

// An SVG document of the region's size (one user unit per canvas pixel).
// Throws InOutError when it cannot be made.
VectorFile EncodeSvg(const QImage& raster, const DisplayList* drawing, const QRect& region);

// A PDF document of one page of the region's size, one point per canvas
// pixel. Throws InOutError when it cannot be made.
VectorFile EncodePdf(const QImage& raster, const DisplayList* drawing, const QRect& region);

// The same documents of a canvas, from its drawing; a canvas whose raster is
// made on demand makes it only where the file must carry pixels.
VectorFile EncodeSvg(const Canvas& canvas, const QRect& region);
VectorFile EncodePdf(const Canvas& canvas, const QRect& region);

}  // namespace kurvana
