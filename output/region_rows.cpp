#include "output/region_rows.h"

#include <algorithm>
#include <cstring>

namespace kurvana {

RegionRows::RegionRows(const QImage& canvas, const QRect& region)
    : canvas_(canvas), region_(region), inside_(region.intersected(canvas.rect())) {}

const std::uint32_t* RegionRows::Row(int y, std::uint32_t* scratch) const {
    const int canvasRow = region_.top() + y;
    const bool rowOnRaster =
        !inside_.isEmpty() && canvasRow >= inside_.top() && canvasRow <= inside_.bottom();
    const auto* raster =
        rowOnRaster ? reinterpret_cast<const std::uint32_t*>(canvas_.constScanLine(canvasRow))
                    : nullptr;
    if (rowOnRaster && inside_.left() == region_.left() && inside_.right() == region_.right()) {
        return raster + region_.left();
    }
    std::fill(scratch, scratch + region_.width(), 0xFFFFFFFFu);
    if (rowOnRaster) {
        std::memcpy(scratch + (inside_.left() - region_.left()), raster + inside_.left(),
                    static_cast<std::size_t>(inside_.width()) * sizeof(std::uint32_t));
    }
    return scratch;
}

}  // namespace kurvana
