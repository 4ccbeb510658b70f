// The raster canvas the whole picture is drawn on, with the original
// platform's pen model: LineTo draws up to but not including its end point,
// a 1-pixel pen never doubles or misses a pixel between consecutive
// segments, the pen style "none" draws nothing, TextOut writes on an opaque
// white box, and every coordinate outside the raster is clipped, never
// wrapped. A 1-pixel line is exactly the same pixels whatever part of it is
// visible. Wider pens draw with round caps and joins, aliased; a dotted style
// with a wider pen draws solid, as on the original platform.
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
#include <QRect>
#include <QSize>

#include "platform/colors.h"
#include "platform/display_list.h"
#include "platform/pen.h"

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
    Color PenColor() const { return penColor_; }
    int PenWidth() const { return penWidth_; }
    PenStyle Style() const { return penStyle_; }

    // Sets the current position only, and starts the dot pattern afresh.
    void MoveTo(std::int32_t x, std::int32_t y);
    // Draws from the current position to (x, y) without the end point, then
    // makes (x, y) the current position. The dot pattern (3 pixels on, 3
    // off) runs on across consecutive LineTo calls.
    void LineTo(std::int32_t x, std::int32_t y);
    std::int32_t PenX() const { return penX_; }
    std::int32_t PenY() const { return penY_; }

    // Fills columns left..right-1 and rows top..bottom-1 with white.
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    // Writes a Windows-1251 text in the canvas font (8-point sans-serif,
    // black) with its top-left corner at (x, y), on an opaque white box.
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text);
    // The size of the white box TextOut writes a text on.
    static QSize TextExtent(const std::string& text);

    // Copies the source rectangle of another canvas's picture into the target
    // rectangle of this one, scaling when the sizes differ; source pixels
    // outside the source raster count as white.
    void CopyRect(const QRect& target, const QImage& source, const QRect& sourceRect);

    // The pixel at (x, y) as a colour value 0x00BBGGRR; outside the raster
    // white, as CopyRect counts it.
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
    std::int32_t penX_ = 0;
    std::int32_t penY_ = 0;
    int dotPhase_ = 0;  // position in the dot pattern of the next pixel
};

}  // namespace kurvana
