// The rows of a rectangle of the canvas as the picture encoders read them:
// straight from the raster, or drawn band by band from the drawing (a band
// at a time, onto a window canvas of the reader's, never the whole
// picture). A row that lies wholly on the canvas is the raster's or the
// band's own memory, any other is put together in a row of the reader's,
// white where the rectangle reaches beyond the canvas. No copy of the
// picture is made.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>
#include <QRect>

namespace kurvana {

class BandedDrawing;
class Canvas;

class RegionRows {
public:
    // What one thread reads rows with.
    class Reader {
    public:
        Reader(Reader&&) noexcept;
        Reader& operator=(Reader&&) noexcept;
        ~Reader();

    private:
        friend class RegionRows;
        Reader();
        std::uint32_t* NextScratch();

        std::vector<std::uint32_t> scratch_[2];
        int nextScratch_ = 0;
        std::unique_ptr<Canvas> windows_[2];
        int windowBand_[2] = {-1, -1};
        int lastWindow_ = 0;
    };

    // The canvas must be Format_RGB32 and outlive this object.
    RegionRows(const QImage& canvas, const QRect& region);
    // The rows of the drawing's picture, which must outlive this object.
    RegionRows(const BandedDrawing& drawing, const QRect& region);

    int Width() const { return region_.width(); }
    int Height() const { return region_.height(); }

    // Row y of the region (0 its top) as Width() pixels 0xFFRRGGBB. The
    // row stays as it is until the reader has given two more. Safe to call
    // from several threads with readers of their own.
    const std::uint32_t* Row(int y, Reader& reader) const;

    Reader NewReader() const;

private:
    const QImage* canvas_ = nullptr;
    const BandedDrawing* drawing_ = nullptr;
    QRect region_;
    QRect inside_;  // the part of the region on the canvas
};

}  // namespace kurvana
