#include "output/region_rows.h"

#include <algorithm>
#include <cstring>

#include "raster/banded_drawing.h"
#include "raster/canvas.h"

namespace kurvana {

RegionRows::Reader::Reader() = default;
RegionRows::Reader::Reader(Reader&&) noexcept = default;
RegionRows::Reader& RegionRows::Reader::operator=(Reader&&) noexcept = default;
RegionRows::Reader::~Reader() = default;

std::uint32_t* RegionRows::Reader::NextScratch() {
    std::uint32_t* scratch = scratch_[nextScratch_].data();
    nextScratch_ = 1 - nextScratch_;
    return scratch;
}

RegionRows::RegionRows(const QImage& canvas, const QRect& region)
    : canvas_(&canvas), region_(region), inside_(region.intersected(canvas.rect())) {}

RegionRows::RegionRows(const BandedDrawing& drawing, const QRect& region)
    : drawing_(&drawing),
      region_(region),
      inside_(region.intersected(QRect(0, 0, drawing.Width(), drawing.Height()))) {}

RegionRows::Reader RegionRows::NewReader() const {
    Reader reader;
    for (std::vector<std::uint32_t>& scratch : reader.scratch_) {
        scratch.resize(static_cast<std::size_t>(region_.width()) + 1);
    }
    return reader;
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
        int window = reader.windowBand_[0] == band ? 0 : reader.windowBand_[1] == band ? 1 : -1;
        if (window < 0) {
            window = 1 - reader.lastWindow_;
            if (!reader.windows_[window]) {
                reader.windows_[window] =
                    Canvas::Window(drawing_->Width(), drawing_->Height(), drawing_->BandRows());
            }
            drawing_->DrawBand(*reader.windows_[window], band);
            reader.windowBand_[window] = band;
        }
        reader.lastWindow_ = window;
        const Canvas& canvas = *reader.windows_[window];
        source = reinterpret_cast<const std::uint32_t*>(
            canvas.Image().constScanLine(canvasRow - canvas.WindowTop()));
    }
    if (rowOnCanvas && inside_.left() == region_.left() && inside_.right() == region_.right()) {
        return source + region_.left();
    }
    std::uint32_t* scratch = reader.NextScratch();
    std::fill(scratch, scratch + region_.width(), 0xFFFFFFFFu);
    if (rowOnCanvas) {
        std::memcpy(scratch + (inside_.left() - region_.left()), source + inside_.left(),
                    static_cast<std::size_t>(inside_.width()) * sizeof(std::uint32_t));
    }
    return scratch;
}

}  // namespace kurvana
