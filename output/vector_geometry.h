// The canvas's display list as the shapes a vector picture draws, shared by
// the painter replay, the SVG writer and the PDF writer. Pixel (x, y) of the
// raster is the unit square at (x, y); a pen's centre line runs through
// pixel centres, half a pixel up and left for even widths (where the canvas
// centres a wide pen between pixels). Segments are cut to the visible
// rectangle grown by the pen's reach first, so far-off ends (up to the
// 64-bit range) never reach a file, and what lies outside costs nothing;
// fills and texts wholly outside it are left out.
#pragma once

#include "raster/display_list.h"

#include <span>
#include <string_view>

#include <QPointF>
#include <QRect>

#include "raster/pen.h"

namespace kurvana {

// What a vector picture is made of, in canvas coordinates, in drawing order.
class VectorSink {
public:
    virtual ~VectorSink() = default;
    // A solid line through the points (at least two): the pen's colour, its
    // width (at least 1), round caps and joins.
    virtual void Line(const Pen& pen, std::span<const QPointF> points) = 0;
    // The same for one segment that came from an end far off the canvas.
    virtual void Segment(const Pen& pen, QPointF from, QPointF to) {
        const QPointF points[2] = {from, to};
        Line(pen, points);
    }
    // A 1-pixel dotted line in the pen's colour with flat caps: dashes of
    // `on`, gaps of `off`, the pattern starting `offset` into its period;
    // under it a white solid line first when the pen paints its gaps.
    virtual void Dots(const Pen& pen, QPointF from, QPointF to, double on, double off,
                      double offset) = 0;
    // White over the rectangle.
    virtual void WhiteBox(const QRect& rect) = 0;
    // A Windows-1251 text in the canvas font, black, its baseline starting
    // at (x, baseline); its white box came as WhiteBox just before.
    virtual void Text(int x, int baseline, std::string_view text) = 0;
};

// Hands the drawing's shapes that touch the visible rectangle to the sink.
void ReplayDrawing(const DisplayList& drawing, const QRect& visible, VectorSink& sink);
// The same for what the drawing gained since the mark; false, handing on
// nothing, where nothing of the drawing follows the mark.
bool ReplayDrawingSince(const DisplayList& drawing, const DisplayList::Mark& mark,
                        const QRect& visible, VectorSink& sink);

}  // namespace kurvana
