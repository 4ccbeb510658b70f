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
//
// A canvas made with its raster on demand draws into the display list only,
// and makes its raster (white, the list replayed onto it) the first time its
// pixels are asked for (Image(), Pixel()), when recording is switched off,
// or just before the list would give up; from then on it is an ordinary
// canvas. Its pixels are the very pixels an ordinary canvas would hold. A
// picture file can thus be written from the list alone, band by band.
//
// A window canvas holds only some rows of a larger picture (a band): it
// draws every item with the picture's own geometry, so that each pixel of
// its rows is the pixel the whole picture has there. It records nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>

#include "raster/colors.h"
#include "raster/display_list.h"
#include "raster/pen.h"
#include "raster/wide_pen.h"

namespace kurvana {

class Canvas : private DisplayList::GiveUpListener {
public:
    enum class RasterMaking { Now, OnDemand };

    // A white raster of the given size (Format_RGB32), made now or on
    // demand (see above).
    Canvas(int width, int height, RasterMaking making = RasterMaking::Now);
    // A window of `rows` rows (at least 1) onto a width x height picture,
    // white, its first row the picture's row 0 until moved.
    static std::unique_ptr<Canvas> Window(int width, int height, int rows);

    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() override;

    int Width() const { return mode_ == Mode::Ordinary ? image_.width() : width_; }
    int Height() const { return mode_ == Mode::Ordinary ? image_.height() : height_; }
    // False while a canvas on demand has not made its raster yet.
    bool HasRaster() const { return mode_ != Mode::Pending; }

    // A window canvas only: white again, its first row the picture's row
    // top.
    void MoveWindow(int top);
    // The picture's row that the raster's first row is (0 but for a window).
    int WindowTop() const { return windowTop_; }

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

    // The raster (of a window, its rows only). A canvas on demand makes it
    // here; std::runtime_error ("Out of memory") when it cannot be had.
    const QImage& Image() const;
    QImage& Image();

    // Draws what a replay of a display list hands on (DrawingVisitor's
    // calls), exactly as the drawing operations that recorded it drew, and
    // records nothing; the pen and the position are left as the item's.
    void PaintPolyline(const Pen& pen, int dotPhase, std::span<const std::int32_t> xy);
    void PaintFarLine(const Pen& pen, int dotPhase, std::int64_t x0, std::int64_t y0,
                      std::int64_t x1, std::int64_t y1);
    void PaintFill(const QRect& rect);
    void PaintText(std::int32_t x, std::int32_t y, std::string_view text);

    // What has been drawn since the picture was last cleared (see above).
    const DisplayList& Drawing() const { return drawing_; }
    // Recording the display list costs a little time on every line; a
    // canvas that will never be written as vectors may switch it off (a
    // canvas on demand makes its raster first).
    void SetRecording(bool recording);

    // The font TextOut writes with.
    static QFont TextFont();
    // The raster word a colour is drawn as, 0xFFRRGGBB.
    static std::uint32_t PixelOf(Color color);

private:
    enum class Mode { Ordinary, Pending, Window };

    // Draws, and records where `record`, a line from the current position
    // to (x, y) as LineTo promises.
    void DrawLine(std::int64_t x, std::int64_t y, bool record);
    // Records and draws a segment whose ends lie in the 32-bit range.
    void DrawSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                     bool record);
    void DrawThinLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void DrawWideLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    // Rectangles and texts in the picture's coordinates.
    void FillWhite(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    // Writes, and records where `record`, a text as TextOut promises.
    void WriteText(std::int64_t x, std::int64_t y, std::string_view text, bool record);

    // Makes the raster of a canvas on demand from its list.
    void MakeRaster();
    void BeforeGivingUp() override { MakeRaster(); }

    Pen CurrentPen() const { return Pen{penColor_, penWidth_, penStyle_, opaqueGaps_}; }
    void UsePen(const Pen& pen);

    Mode mode_ = Mode::Ordinary;
    int width_ = 0;   // the picture's size, but for an ordinary canvas,
    int height_ = 0;  // whose size is its raster's
    int windowTop_ = 0;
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
