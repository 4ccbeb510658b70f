// The rows of a rectangle of the canvas as the picture encoders read them,
// straight from the raster: a row that lies wholly on the raster is the
// raster's own memory, any other is put together in a row of the caller's,
// white where the rectangle reaches beyond the raster. No copy of the
// picture is made.
#pragma once

#include <cstdint>
#include <vector>

#include <QImage>
#include <QRect>

namespace kurvana {

class RegionRows {
public:
    // The canvas must be Format_RGB32 and outlive this object.
    RegionRows(const QImage& canvas, const QRect& region);

    int Width() const { return region_.width(); }
    int Height() const { return region_.height(); }

    // Row y of the region (0 its top) as Width() pixels 0xFFRRGGBB, in the
    // raster or in scratch, which holds at least Width() pixels. Safe to call
    // from several threads with scratch rows of their own.
    const std::uint32_t* Row(int y, std::uint32_t* scratch) const;

    // A scratch row for Row.
    std::vector<std::uint32_t> ScratchRow() const {
        return std::vector<std::uint32_t>(static_cast<std::size_t>(region_.width()) + 1);
    }

private:
    const QImage& canvas_;
    QRect region_;
    QRect inside_;  // the part of the region on the raster
};

}  // namespace kurvana
