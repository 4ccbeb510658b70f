// A complete display list sorted once into bands of rows, so that any band
// of the picture is drawn from the items that reach it alone, onto a window
// canvas of that band: its pixels are exactly the rows of the whole
// picture's raster (the window draws with the whole picture's geometry).
// Runs of segments are cut into short pieces, each with its dot pattern's
// position at its start and the rows it may touch, so that a long curve
// costs a band only the pieces that cross it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <QRect>

#include "raster/display_list.h"
#include "raster/pen.h"

namespace kurvana {

class Canvas;

class BandedDrawing {
public:
    // The list of a width x height picture; it must be complete (a list
    // that is not gives an empty drawing) and outlive this object, unchanged.
    // Bands of bandRows rows, or 0: of the size below.
    BandedDrawing(const DisplayList& drawing, int width, int height, int bandRows = 0);
    ~BandedDrawing();

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Rows per band: by default a multiple of 16, about 128 K pixels a band.
    int BandRows() const { return bandRows_; }
    int BandCount() const { return static_cast<int>(bandStart_.size()) - 1; }

    // Draws band `band` (rows band * BandRows() on) onto a window canvas of
    // the picture's size, BandRows() rows high, moving the window there.
    void DrawBand(Canvas& window, int band) const;

    // Every pixel value (0xRRGGBB) the drawing may leave in the region of
    // the picture: white, and the colours of the items that reach it. The
    // pixels there are among them.
    std::vector<std::uint32_t> ColorsDrawn(const QRect& region) const;

private:
    enum class Kind : std::uint8_t { Polyline, FarLine, Fill, Text };
    struct Piece {
        Kind kind = Kind::Polyline;
        std::uint8_t dotPhase = 0;
        std::uint32_t pen = 0;    // index into pens_
        std::uint32_t count = 0;  // points of a polyline, bytes of a text
        // Points of a polyline, the bytes of a text (in the list), the index
        // of a far line in farLines_.
        const void* data = nullptr;
        // Where the piece may draw, its ends included: a fill's rectangle,
        // a text's position (left, top).
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
    };
    struct FarLine {
        std::int64_t x0, y0, x1, y1;
    };
    class Collector;

    int width_;
    int height_;
    int bandRows_;
    std::vector<Pen> pens_;
    std::vector<Piece> pieces_;
    std::vector<FarLine> farLines_;
    // The pieces of band b are bandPieces_[bandStart_[b] .. bandStart_[b+1]),
    // in drawing order.
    std::vector<std::uint32_t> bandStart_;
    std::vector<std::uint32_t> bandPieces_;
};

}  // namespace kurvana
