// The raster canvas the whole picture is drawn on, with the original
// platform's pen model: LineTo draws up to but not including its end point,
// a 1-pixel pen never doubles or misses a pixel between consecutive
// segments, the pen style "none" draws nothing, TextOut writes on an opaque
// white box, and every coordinate outside the raster is clipped, never
// wrapped. Wider pens draw with round caps and joins, aliased; a dotted style
// with a wider pen draws solid, as on the original platform (wide_pen.h).
//
// Positions are 64-bit. A segment whose ends both lie in the 32-bit range is
// drawn exactly: a 1-pixel line gives the same pixels whatever part of it is
// visible. A segment reaching beyond that range (a value mapped far off the
// canvas) is first cut to a box of +-2^30 around the raster, its cut ends
// rounded to whole pixels; the box is so much larger than any raster that
// the visible pixels do not change.
//
// Beside the raster the canvas keeps a display list of what its drawing
// operations drew since the picture was last cleared (a fill of the whole
// raster), from which the vector files are written. Writing into Image()
// directly bypasses it.
#pragma once

#include <cstdint>
#include <string>

#include <QFont>
#include <QImage>
#include <QSize>

#include "raster/colors.h"
#include "raster/display_list.h"
#include "raster/pen.h"
#include "raster/wide_pen.h"

namespace kurvana {

class Canvas {
public:
    // A white raster of the given size (Format_RGB32).
    Canvas(int width, int height);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

    void SetPenColor(Color color) { penColor_ = color; }
    void SetPenWidth(int width) { penWidth_ = width; }
    void SetPenStyle(PenStyle style) { penStyle_ = style; }
    // Whether a dotted pen paints its gaps white (the selection frame) or
    // leaves them untouched (dotted grid lines). Off by default.
    void SetOpaqueGaps(bool opaque) { opaqueGaps_ = opaque; }
    PenStyle Style() const { return penStyle_; }

    // Sets the current position only, and starts the dot pattern afresh.
    void MoveTo(std::int64_t x, std::int64_t y);
    // Draws from the current position to (x, y) without the end point, then
    // makes (x, y) the current position. The dot pattern (3 pixels on, 3
    // off) runs on across consecutive LineTo calls; a segment cut to the box
    // starts it afresh.
    void LineTo(std::int64_t x, std::int64_t y);
    std::int64_t PenX() const { return penX_; }
    std::int64_t PenY() const { return penY_; }

    // Fills columns left..right-1 and rows top..bottom-1 with white.
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    // Writes a Windows-1251 text in the canvas font (8-point sans-serif,
    // black) with its top-left corner at (x, y), on an opaque white box.
    void TextOut(std::int64_t x, std::int64_t y, const std::string& text);
    // The size of the white box TextOut writes a text on.
    static QSize TextExtent(const std::string& text);

    // The pixel at (x, y) as a colour value 0x00BBGGRR; outside the raster
    // white.
    Color Pixel(int x, int y) const;

    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }

    // What has been drawn since the picture was last cleared (see above).
    const DisplayList& Drawing() const { return drawing_; }
    // Recording the display list costs a little time on every line; a
    // canvas that will never be written as vectors may switch it off.
    void SetRecording(bool recording) { drawing_.SetRecording(recording); }

    // The font TextOut writes with.
    static QFont TextFont();

private:
    // Records and draws a segment whose ends lie in the 32-bit range.
    void DrawSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void DrawThinLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void DrawWideLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void FillWhite(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    Pen CurrentPen() const { return Pen{penColor_, penWidth_, penStyle_, opaqueGaps_}; }

    QImage image_;
    DisplayList drawing_;
    Color penColor_ = clBlack;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    bool opaqueGaps_ = false;
    std::int64_t penX_ = 0;
    std::int64_t penY_ = 0;
    int dotPhase_ = 0;  // position in the dot pattern of the next pixel
    WidePen widePen_;
};

}  // namespace kurvana
