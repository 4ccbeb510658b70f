// The canvas's line drawing as it was before wide pens were drawn by spans
// and before the canvas took 64-bit coordinates: the 1-pixel walk, the wide
// pen's capsule worked out row by row, and the view's clipping of 64-bit
// segments to a box around the canvas. Kept as the oracle that the canvas
// must match pixel for pixel.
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

    // The view's pen: 64-bit positions, segments beyond the box of +-2^30
    // clipped to it before they reach the 32-bit pen below.
    void MoveTo(std::int64_t x, std::int64_t y);
    void LineTo(std::int64_t x, std::int64_t y);

    // The canvas's own 32-bit pen.
    void MoveTo32(std::int32_t x, std::int32_t y);
    void LineTo32(std::int32_t x, std::int32_t y);

    const QImage& Image() const { return image_; }

private:
    void DrawThinLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void DrawWideLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);

    QImage image_;
    Color penColor_ = clBlack;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    bool opaqueGaps_ = false;
    std::int32_t penX_ = 0;  // the 32-bit pen
    std::int32_t penY_ = 0;
    int dotPhase_ = 0;
    std::int64_t viewX_ = 0;  // the view's 64-bit pen
    std::int64_t viewY_ = 0;
};

}  // namespace kurvana::testing
