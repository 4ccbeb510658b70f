// The pixels a wide pen covers along one segment: every pixel whose centre
// lies within half the pen's width of the segment, a capsule, so that round
// caps and round joins come by themselves. An even width puts the pen's
// centre between pixels (half a pixel up and left), so that it covers
// exactly its width.
//
// Row by row the capsule is the hull of the band along the segment and the
// disks at its two ends, worked out in doubles. A segment near the raster is
// worked out once per shape (its extent and the pen's width) relative to its
// start pixel, and then only moved: where every bound of the shape lies
// clearly off a pixel boundary, moving it changes no pixel; a shape with a
// bound too near one is worked out at its place each time. A segment whose
// reach misses the raster is dropped before any of this; one that reaches
// far beyond it is first cut to the raster with a margin, which keeps every
// number small and leaves the visible pixels as they are.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kurvana {

// The pixels drawn on: 32-bit words, `stride` words from one row to the next,
// of a width x height picture. The words hold the picture's rows top ..
// top + rows - 1 (rows -1: all of them), bits the first of them; a pen draws
// with the whole picture's geometry and writes only into those rows.
struct RasterWords {
    std::uint32_t* bits;
    std::int64_t stride;
    int width;
    int height;
    int top = 0;
    int rows = -1;
};

class WidePen {
public:
    struct Capsule;

    WidePen();
    ~WidePen();

    // How many segment shapes are kept (256 at start); which are kept
    // changes no pixel. A pen that draws many curves interleaved, band by
    // band, keeps more.
    void SetShapeSlots(int count);

    // Fills with `word` what a pen `penWidth` pixels wide (2 or more) covers
    // along the segment from (x0, y0) to (x1, y1), both ends within the
    // 32-bit range and not the same.
    void Draw(const RasterWords& raster, int penWidth, std::uint32_t word, std::int64_t x0,
              std::int64_t y0, std::int64_t x1, std::int64_t y1);

private:
    struct Direction {
        std::int64_t dx = 0;
        std::int64_t dy = 0;
        double ux = 0;
        double uy = 0;
        double length = 0;
    };
    struct Shape;

    static constexpr int kDirectionSlots = 64;
    static constexpr int kDefaultShapeSlots = 256;

    void SetWidth(int penWidth);
    const Direction& DirectionOf(std::int64_t dx, std::int64_t dy);
    const Shape& ShapeOf(std::int64_t dx, std::int64_t dy);
    // Rows rowLow .. rowHigh - 1 of the capsule.
    void DrawInPlace(const RasterWords& raster, std::uint32_t word, const Capsule& capsule,
                     std::int64_t rowLow, std::int64_t rowHigh);

    int width_ = 0;
    // The half widths of the pen's disk on the rows 0 .. 2 width from
    // `width_` rows above its centre pixel, -1 where the disk misses the
    // row; each the very double the disk's formula gives that row.
    std::vector<double> capHalf_;
    std::array<Direction, kDirectionSlots> directions_{};
    int shapeSlots_ = kDefaultShapeSlots;
    std::unique_ptr<Shape[]> shapes_;  // made on first use
};

}  // namespace kurvana
