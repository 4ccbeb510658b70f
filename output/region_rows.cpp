/*
 * Turns a row number of a rectangle into a pointer to its pixels, from a raster or from bands
 * drawn on demand. Row finds the source line, then returns it directly or copies it into a white
 * scratch row. What changes between calls lives in the Reader, so threads share only the pool of
 * window canvases, guarded by a mutex. Readers take windows from that pool when made and may give
 * them back when destroyed.
 */
#include "output/region_rows.h"

#include <algorithm>
#include <cstring>

#include "raster/banded_drawing.h"
#include "raster/canvas.h"

namespace kurvana {

RegionRows::Reader::Reader(const RegionRows& owner) : owner_(&owner) {
    const std::lock_guard<std::mutex> lock(owner.poolMutex_);
    // Pooled windows keep their band numbers, which stay valid because the pool serves a single
    // drawing.
    if (!owner.pool_.empty()) {
        windows_ = std::move(owner.pool_.back());
        owner.pool_.pop_back();
    }
}

RegionRows::Reader::Reader(Reader&& other) noexcept
    : owner_(other.owner_),
      nextScratch_(other.nextScratch_),
      windows_(std::move(other.windows_)),
      lastWindow_(other.lastWindow_) {
    scratch_[0] = std::move(other.scratch_[0]);
    scratch_[1] = std::move(other.scratch_[1]);
    // Without an owner, the moved-from reader's destructor leaves the pool alone.
    other.owner_ = nullptr;
}

RegionRows::Reader::~Reader() {
    if (owner_ != nullptr && windows_.canvas[0]) {
        const std::lock_guard<std::mutex> lock(owner_->poolMutex_);
        owner_->pool_.push_back(std::move(windows_));
    }
}

std::uint32_t* RegionRows::Reader::NextScratch() {
    // The two buffers alternate, so the row given before stays intact for comparison with this
    // one.
    std::uint32_t* scratch = scratch_[nextScratch_].data();
    nextScratch_ = 1 - nextScratch_;
    return scratch;
}

// Defined here because the header only declares Canvas, and unique_ptr needs the complete type to
// delete it.
RegionRows::~RegionRows() = default;

RegionRows::RegionRows(const QImage& canvas, const QRect& region)
    : canvas_(&canvas), region_(region), inside_(region.intersected(canvas.rect())) {}

RegionRows::RegionRows(const BandedDrawing& drawing, const QRect& region)
    : drawing_(&drawing),
      region_(region),
      inside_(region.intersected(QRect(0, 0, drawing.Width(), drawing.Height()))) {}

RegionRows::Reader RegionRows::NewReader() const {
    Reader reader(*this);
    for (std::vector<std::uint32_t>& scratch : reader.scratch_) {
        scratch.resize(static_cast<std::size_t>(region_.width()) + 1);
    }
    return reader;
}

// With bands of 64 rows, a region top of 128 gives 64, but 100 gives 0.
int RegionRows::BandRows() const {
    if (drawing_ == nullptr || region_.top() % drawing_->BandRows() != 0) {
        return 0;
    }
    return drawing_->BandRows();
}

const std::uint32_t* RegionRows::Row(int y, Reader& reader) const {
    const int canvasRow = region_.top() + y;
    const bool rowOnCanvas =
        !inside_.isEmpty() && canvasRow >= inside_.top() && canvasRow <= inside_.bottom();
    const std::uint32_t* source = nullptr;
    if (rowOnCanvas && canvas_ != nullptr) {
        source = reinterpret_cast<const std::uint32_t*>(canvas_->constScanLine(canvasRow));
    } else if (rowOnCanvas) {
        // The band of the row, in one of the reader's two windows: the one
        // that does not hold the row given last, so that it stays.
        const int band = canvasRow / drawing_->BandRows();
        Windows& windows = reader.windows_;
        int window = windows.band[0] == band ? 0 : windows.band[1] == band ? 1 : -1;
        if (window < 0) {
            window = 1 - reader.lastWindow_;
            if (!windows.canvas[window]) {
                windows.canvas[window] =
                    Canvas::Window(drawing_->Width(), drawing_->Height(), drawing_->BandRows());
            }
            // If DrawBand throws, the half-drawn window must not pass for its old band, even after
            // returning to the pool.
            windows.band[window] = -1;  // until drawn
            drawing_->DrawBand(*windows.canvas[window], band);
            windows.band[window] = band;
        }
        reader.lastWindow_ = window;
        const Canvas& canvas = *windows.canvas[window];
        // A window's image starts at WindowTop, so the canvas row is made relative to it.
        source = reinterpret_cast<const std::uint32_t*>(
            canvas.Image().constScanLine(canvasRow - canvas.WindowTop()));
    }
    if (rowOnCanvas && inside_.left() == region_.left() && inside_.right() == region_.right()) {
        return source + region_.left();
    }
    // For columns -3 to 6 of a wider canvas, three pixels stay white and seven are copied from
    // column 0.
    std::uint32_t* scratch = reader.NextScratch();
    std::fill(scratch, scratch + region_.width(), 0xFFFFFFFFu);
    if (rowOnCanvas) {
        std::memcpy(scratch + (inside_.left() - region_.left()), source + inside_.left(),
                    static_cast<std::size_t>(inside_.width()) * sizeof(std::uint32_t));
    }
    return scratch;
}

}  // namespace kurvana
