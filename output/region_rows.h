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
#include <mutex>
#include <vector>

#include <QImage>
#include <QRect>

namespace kurvana {

class BandedDrawing;
class Canvas;

class RegionRows {
public:
    // The window canvases a reader draws bands on, with the bands they
    // hold; kept from one reader to the next one asked for.
    struct Windows {
        std::unique_ptr<Canvas> canvas[2];
        int band[2] = {-1, -1};
    };

    // What one thread reads rows with; it must not outlive the rows.
    class Reader {
    public:
        Reader(Reader&&) noexcept;
        Reader& operator=(Reader&&) = delete;
        ~Reader();

    private:
        friend class RegionRows;
        explicit Reader(const RegionRows& owner);
        std::uint32_t* NextScratch();

        const RegionRows* owner_;
        std::vector<std::uint32_t> scratch_[2];
        int nextScratch_ = 0;
        Windows windows_;
        int lastWindow_ = 0;
    };

    // The canvas must be Format_RGB32 and outlive this object.
    RegionRows(const QImage& canvas, const QRect& region);
    // The rows of the drawing's picture, which must outlive this object.
    RegionRows(const BandedDrawing& drawing, const QRect& region);
    RegionRows(const RegionRows&) = delete;
    RegionRows& operator=(const RegionRows&) = delete;
    ~RegionRows();

    int Width() const { return region_.width(); }
    int Height() const { return region_.height(); }

    // Row y of the region (0 its top) as Width() pixels 0xFFRRGGBB. The
    // row stays as it is until the reader has given two more. Safe to call
    // from several threads with readers of their own.
    const std::uint32_t* Row(int y, Reader& reader) const;

    Reader NewReader() const;

    // The rows of the drawing's bands where they start at the region's top
    // (a reader that takes whole bands of them draws each once), else 0.
    int BandRows() const;

private:
    const QImage* canvas_ = nullptr;
    const BandedDrawing* drawing_ = nullptr;
    QRect region_;
    QRect inside_;  // the part of the region on the canvas
    mutable std::mutex poolMutex_;
    mutable std::vector<Windows> pool_;
};

}  // namespace kurvana
