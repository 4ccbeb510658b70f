// A rasteriser worked out from the pen model itself, without the canvas's
// code, that the canvas must match pixel for pixel:
//
// - A 1-pixel line from A to B covers, at every major coordinate from A's up
//   to but not including B's, the pixel nearest to where the ideal line
//   meets that column (or row); an exact half goes toward B. The major axis
//   is the one along which the line is longer. Each pixel of the raster is
//   tested on its own against that rule, exactly, in integers.
// - The dotted pen paints 3 pixels and leaves 3, counted along the major
//   axis from where the pattern starts: afresh at MoveTo and on a segment cut
//   to the box, running on across the other LineTo calls. Its gaps are white
//   where the pen has opaque gaps, untouched otherwise.
// - A wider pen covers every pixel whose centre lies within half its width
//   of the segment (half a pixel up and left for an even width), worked out
//   row by row in floating point.
// - A segment with a coordinate beyond the 32-bit range is first cut to the
//   box of +-2^30: the part inside the box is found exactly in rationals and
//   its ends are rounded to the nearest pixel, a half to the even one.
//
// The rule for 1-pixel lines is what keeps consecutive segments from
// doubling or missing a pixel: each covers its start and leaves its end to
// the next.
#pragma once

#include <cstdint>

#include <QImage>

#include "raster/colors.h"
#include "raster/pen.h"

namespace kurvana::testing {

class ReferenceRaster {
public:
    // A white raster.
    ReferenceRaster(int width, int height);

    void SetPen(Color color, int width, PenStyle style, bool opaqueGaps);

    void MoveTo(std::int64_t x, std::int64_t y);
    // Draws from the pen's position to (x, y), the end left out, and moves
    // the pen there.
    void LineTo(std::int64_t x, std::int64_t y);

    const QImage& Image() const { return image_; }

private:
    void DrawSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void DrawThinLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void DrawWideLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);

    QImage image_;
    Color penColor_ = clBlack;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    bool opaqueGaps_ = false;
    std::int64_t penX_ = 0;
    std::int64_t penY_ = 0;
    int patternStart_ = 0;  // where in the dot pattern the next segment starts
};

}  // namespace kurvana::testing
