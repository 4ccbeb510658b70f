#include "raster/wide_pen.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "raster/segment_clip.h"

namespace kurvana {

namespace {

// A bound of a moved shape must lie at least this far from a pixel
// boundary: far more than the rounding of a double near the raster
// (2^-38 at 20000 pixels), far less than any real bound comes to one.
constexpr double kClearance = 0x1p-30;

bool NearPixelBoundary(double value) {
    const double fraction = value - std::floor(value);
    return fraction < kClearance || fraction > 1 - kClearance;
}

// ceil and floor of values well inside the 64-bit range, as integers.
std::int64_t CeilToInteger(double value) {
    const auto truncated = static_cast<std::int64_t>(value);
    return static_cast<double>(truncated) < value ? truncated + 1 : truncated;
}
std::int64_t FloorToInteger(double value) {
    const auto truncated = static_cast<std::int64_t>(value);
    return static_cast<double>(truncated) > value ? truncated - 1 : truncated;
}

// The bounds of the capsule on one row, the hull of what covers it there.
struct RowBounds {
    double low = INFINITY;
    double high = -INFINITY;
    // The band's two bounds crossed by so little that where the row lies
    // decides whether it counts.
    bool bandNearlyEmpty = false;
};

}  // namespace

// A segment's visible part as its rows are worked out from: A its start, B
// its end, both shifted by half a pixel for an even pen; a kept end is the
// segment's own end pixel, whose disk is read from the cap spans.
struct WidePen::Capsule {
    double r = 0;
    double ax = 0;
    double ay = 0;
    double bx = 0;
    double by = 0;
    double ux = 0;  // unit direction
    double uy = 0;
    double length = 0;
    bool startKept = true;
    bool endKept = true;
    double capAx = 0;  // the disks' centres at kept ends
    double capBx = 0;
    std::int64_t capARow = 0;  // and their pixels' rows
    std::int64_t capBRow = 0;

    // The rows the capsule may cover.
    double Top() const { return std::min(ay, by) - r; }
    double Bottom() const { return std::max(ay, by) + r; }
};

struct WidePen::Shape {
    static constexpr int kMaxRows = 64;

    std::int64_t dx = 0;
    std::int64_t dy = 0;
    int penWidth = 0;           // 0: nothing made here yet
    bool movable = false;       // the spans below hold
    std::int64_t firstRow = 0;  // relative to the start pixel's row
    int rows = 0;
    // Columns left .. right relative to the start pixel on each row;
    // right < left where the row holds nothing.
    std::array<std::int32_t, kMaxRows> left{};
    std::array<std::int32_t, kMaxRows> right{};
};

namespace {

// The hull of the disks at the capsule's ends and the band between them on
// row `row`. The band is the part along the segment within [0, length] and
// across it within the radius, both linear in u = x - ax; with v = y - ay
// the bounds of u are (bound - constant) / slope for each pair, ordered by
// the slope's sign, and a zero slope makes its constraint hold on the whole
// row or on none of it.
RowBounds Hull(const WidePen::Capsule& c, const std::vector<double>& capHalf, int penWidth,
               std::int64_t row) {
    RowBounds bounds;
    const double y = static_cast<double>(row);
    const auto include = [&](double from, double to) {
        if (from <= to) {
            bounds.low = std::min(bounds.low, from);
            bounds.high = std::max(bounds.high, to);
        }
    };
    const auto keptCap = [&](double cx, std::int64_t centreRow) {
        const std::int64_t j = row - centreRow;
        if (j >= -penWidth && j <= penWidth) {
            const double half = capHalf[static_cast<std::size_t>(j + penWidth)];
            if (half >= 0) {
                include(cx - half, cx + half);
            }
        }
    };
    const auto cutCap = [&](double cx, double cy) {
        const double h = c.r * c.r - (y - cy) * (y - cy);
        if (h >= 0) {
            const double half = std::sqrt(h);
            include(cx - half, cx + half);
        }
    };
    if (c.startKept) {
        keptCap(c.capAx, c.capARow);
    } else {
        cutCap(c.ax, c.ay);
    }
    if (c.endKept) {
        keptCap(c.capBx, c.capBRow);
    } else {
        cutCap(c.bx, c.by);
    }
    const double v = y - c.ay;
    double from = -INFINITY;
    double to = INFINITY;
    bool empty = false;
    const double alongConstant = v * c.uy;
    if (c.ux == 0) {
        empty = alongConstant < 0 || alongConstant > c.length;
    } else {
        double u1 = (0 - alongConstant) / c.ux;
        double u2 = (c.length - alongConstant) / c.ux;
        if (c.ux < 0) {
            std::swap(u1, u2);
        }
        from = std::max(from, u1);
        to = std::min(to, u2);
    }
    const double acrossConstant = -v * c.ux;
    if (c.uy == 0) {
        empty = empty || acrossConstant < -c.r || acrossConstant > c.r;
    } else {
        double u1 = (-c.r - acrossConstant) / c.uy;
        double u2 = (c.r - acrossConstant) / c.uy;
        if (c.uy < 0) {
            std::swap(u1, u2);
        }
        from = std::max(from, u1);
        to = std::min(to, u2);
    }
    if (!empty) {
        bounds.bandNearlyEmpty = from > to && from - to < kClearance;
        include(c.ax + from, c.ax + to);
    }
    return bounds;
}

}  // namespace

WidePen::WidePen() = default;
WidePen::~WidePen() = default;

void WidePen::SetShapeSlots(int count) {
    if (count != shapeSlots_) {
        shapeSlots_ = std::max(count, 1);
        shapes_.reset();
    }
}

void WidePen::SetWidth(int penWidth) {
    if (penWidth == width_) {
        return;
    }
    const double r = static_cast<double>(penWidth) / 2;  // exact
    const double shift = penWidth % 2 == 0 ? -0.5 : 0.0;
    capHalf_.assign(static_cast<std::size_t>(2 * penWidth + 1), -1.0);
    for (int j = -penWidth; j <= penWidth; ++j) {
        // The disk's centre lies `shift` off its pixel's row.
        const double offset = static_cast<double>(j) - shift;
        const double h = r * r - offset * offset;
        if (h >= 0) {
            capHalf_[static_cast<std::size_t>(j + penWidth)] = std::sqrt(h);
        }
    }
    width_ = penWidth;
}

// The unit direction and length of a whole segment (dx, dy), worked out in
// extended precision and stored as doubles; the same segment shape gives the
// same numbers however often it is asked for.
const WidePen::Direction& WidePen::DirectionOf(std::int64_t dx, std::int64_t dy) {
    const auto slot = static_cast<std::size_t>(
        (static_cast<std::uint64_t>(dx) * 31u + static_cast<std::uint64_t>(dy)) % kDirectionSlots);
    Direction& direction = directions_[slot];
    if (direction.dx != dx || direction.dy != dy || direction.length == 0) {
        const long double realDx = static_cast<long double>(dx);
        const long double realDy = static_cast<long double>(dy);
        const long double length = std::sqrt(realDx * realDx + realDy * realDy);
        direction = Direction{dx, dy, static_cast<double>(realDx / length),
                              static_cast<double>(realDy / length), static_cast<double>(length)};
    }
    return direction;
}

// The spans of a kept segment (dx, dy) relative to its start pixel, worked
// out with the numbers its place would give except for the start's own
// coordinates: every bound then differs from the one at its place only by
// the rounding of a sum near the raster, which cannot carry a bound clear of
// a pixel boundary across it.
const WidePen::Shape& WidePen::ShapeOf(std::int64_t dx, std::int64_t dy) {
    if (!shapes_) {
        shapes_ = std::make_unique<Shape[]>(static_cast<std::size_t>(shapeSlots_));
    }
    const auto slot = static_cast<std::size_t>((static_cast<std::uint64_t>(dx) * 131u +
                                                static_cast<std::uint64_t>(dy) * 7u +
                                                static_cast<std::uint64_t>(width_)) %
                                               static_cast<std::uint64_t>(shapeSlots_));
    Shape& shape = shapes_[slot];
    if (shape.penWidth == width_ && shape.dx == dx && shape.dy == dy) {
        return shape;
    }
    shape.dx = dx;
    shape.dy = dy;
    shape.penWidth = width_;
    shape.movable = false;
    const double shift = width_ % 2 == 0 ? -0.5 : 0.0;
    const Direction& direction = DirectionOf(dx, dy);
    Capsule c;
    c.r = static_cast<double>(width_) / 2;
    c.ax = shift;
    c.ay = shift;
    c.ux = direction.ux;
    c.uy = direction.uy;
    c.length = direction.length;
    c.bx = c.ax + c.length * c.ux;
    c.by = c.ay + c.length * c.uy;
    c.capAx = shift;
    c.capBx = static_cast<double>(dx) + shift;
    c.capARow = 0;
    c.capBRow = dy;
    if (NearPixelBoundary(c.Top()) || NearPixelBoundary(c.Bottom())) {
        return shape;
    }
    shape.firstRow = CeilToInteger(c.Top());
    const std::int64_t rows = FloorToInteger(c.Bottom()) - shape.firstRow + 1;
    if (rows > Shape::kMaxRows) {
        return shape;
    }
    shape.rows = static_cast<int>(rows);
    for (int j = 0; j < shape.rows; ++j) {
        const RowBounds bounds = Hull(c, capHalf_, width_, shape.firstRow + j);
        if (bounds.bandNearlyEmpty) {
            return shape;
        }
        shape.left[j] = 1;
        shape.right[j] = 0;
        if (bounds.low <= bounds.high) {
            if (NearPixelBoundary(bounds.low) || NearPixelBoundary(bounds.high)) {
                return shape;
            }
            shape.left[j] = static_cast<std::int32_t>(CeilToInteger(bounds.low));
            shape.right[j] = static_cast<std::int32_t>(FloorToInteger(bounds.high));
        }
    }
    shape.movable = true;
    return shape;
}

void WidePen::Draw(const RasterWords& raster, int penWidth, std::uint32_t word, std::int64_t x0,
                   std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    const int width = raster.width;
    const int height = raster.height;
    if (width <= 0 || height <= 0 || (x0 == x1 && y0 == y1)) {
        return;
    }
    // The rows held, within the picture.
    const std::int64_t rowLow = std::max(0, raster.top);
    const std::int64_t rowHigh =
        raster.rows < 0 ? height
                        : std::min<std::int64_t>(height, std::int64_t{raster.top} + raster.rows);
    // Everything the pen covers lies within its reach of the two ends.
    const std::int64_t reach = penWidth / 2 + 2;
    if (std::max(x0, x1) + reach < 0 || std::min(x0, x1) - reach >= width ||
        std::max(y0, y1) + reach < rowLow || std::min(y0, y1) - reach >= rowHigh) {
        return;
    }
    SetWidth(penWidth);
    const bool even = penWidth % 2 == 0;
    const double shift = even ? -0.5 : 0.0;

    // The raster grown by the radius and a little more (2 pixels). A segment
    // within it keeps both its ends; the test is made on twice the
    // coordinates, where the half-pixel shift of an even pen is whole.
    const std::int64_t shiftTwice = even ? 1 : 0;
    const auto withinTwice = [&](std::int64_t a, std::int64_t b, std::int64_t extent) {
        return 2 * std::min(a, b) - shiftTwice >= -penWidth - 4 &&
               2 * std::max(a, b) - shiftTwice <= 2 * (extent - 1) + penWidth + 4;
    };
    const bool kept = withinTwice(x0, x1, width) && withinTwice(y0, y1, height);
    if (kept) [[likely]] {
        const Shape& shape = ShapeOf(x1 - x0, y1 - y0);
        if (shape.movable) {
            for (int j = 0; j < shape.rows; ++j) {
                const std::int64_t row = y0 + shape.firstRow + j;
                if (row < rowLow || row >= rowHigh) {
                    continue;
                }
                const std::int64_t left = std::max<std::int64_t>(0, x0 + shape.left[j]);
                const std::int64_t right = std::min<std::int64_t>(width - 1, x0 + shape.right[j]);
                if (left <= right) {
                    std::uint32_t* line = raster.bits + (row - raster.top) * raster.stride;
                    std::fill(line + left, line + right + 1, word);
                }
            }
            return;
        }
    }
    Capsule c;
    c.r = static_cast<double>(penWidth) / 2;  // exact
    if (kept) {
        c.ax = static_cast<double>(x0) + shift;
        c.ay = static_cast<double>(y0) + shift;
        const Direction& direction = DirectionOf(x1 - x0, y1 - y0);
        c.ux = direction.ux;
        c.uy = direction.uy;
        c.length = direction.length;
    } else {
        // Cut to the grown raster, in extended precision.
        using Real = long double;
        const Real realShift = shift;
        const Real px = static_cast<Real>(x0) + realShift;
        const Real py = static_cast<Real>(y0) + realShift;
        const Real dx = static_cast<Real>(x1 - x0);
        const Real dy = static_cast<Real>(y1 - y0);
        const Real margin = static_cast<Real>(c.r) + 2;
        const Real lowest = -margin;
        const Real rightmost = width - 1 + margin;
        const Real bottommost = height - 1 + margin;
        const std::optional<ClipRange> visible =
            ClipSegment(ClipBox{lowest, lowest, rightmost, bottommost}, px, py, dx, dy);
        if (!visible) {
            return;
        }
        const Real tLow = visible->enter;
        const Real tHigh = visible->leave;
        c.startKept = tLow == 0;
        c.endKept = tHigh == 1;
        // From here on everything is relative to the visible part's start
        // A, so plain doubles are exact enough.
        c.ax = static_cast<double>(px + tLow * dx);
        c.ay = static_cast<double>(py + tLow * dy);
        const Real length = std::sqrt(dx * dx + dy * dy);
        c.ux = static_cast<double>(dx / length);
        c.uy = static_cast<double>(dy / length);
        c.length = static_cast<double>((tHigh - tLow) * length);
    }
    c.bx = c.ax + c.length * c.ux;
    c.by = c.ay + c.length * c.uy;
    // A kept end's disk is centred on its end pixel, shifted: B's own
    // coordinates differ from it only by rounding, far less than the disk's
    // bounds ever lie from a pixel boundary.
    c.capAx = c.ax;
    c.capBx = c.endKept ? static_cast<double>(x1) + shift : c.bx;
    c.capARow = y0;
    c.capBRow = y1;
    DrawInPlace(raster, word, c, rowLow, rowHigh);
}

void WidePen::DrawInPlace(const RasterWords& raster, std::uint32_t word, const Capsule& c,
                          std::int64_t rowLow, std::int64_t rowHigh) {
    const std::int64_t firstRow = std::max<std::int64_t>(rowLow, CeilToInteger(c.Top()));
    const std::int64_t lastRow = std::min<std::int64_t>(rowHigh - 1, FloorToInteger(c.Bottom()));
    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        const RowBounds bounds = Hull(c, capHalf_, width_, row);
        if (bounds.low > bounds.high) {
            continue;
        }
        // Both lie within the grown raster, well inside the 64-bit range.
        const std::int64_t left = std::max<std::int64_t>(0, CeilToInteger(bounds.low));
        const std::int64_t right =
            std::min<std::int64_t>(raster.width - 1, FloorToInteger(bounds.high));
        if (left > right) {
            continue;
        }
        std::uint32_t* line = raster.bits + (row - raster.top) * raster.stride;
        std::fill(line + left, line + right + 1, word);
    }
}

}  // namespace kurvana
