#include "tests/oracles/reference_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace kurvana::testing {

namespace {

using Int128 = __int128;
using Unsigned128 = unsigned __int128;

constexpr int kDotsOn = 3;         // pixels of the dot pattern in the pen's colour
constexpr int kPatternLength = 6;  // and as many left as gap
// Segments beyond the 32-bit range are cut to the box of +-kBox.
constexpr std::int64_t kBox = std::int64_t{1} << 30;

Int128 Abs(Int128 value) {
    return value < 0 ? -value : value;
}

int Sign(Int128 value) {
    return (value > 0) - (value < 0);
}

bool In32BitRange(std::int64_t value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

// The step along the major axis at which the 1-pixel line from (x0, y0) to
// (x1, y1) covers the pixel (x, y); nothing where the line leaves it out.
std::optional<Int128> CoveringStep(Int128 x0, Int128 y0, Int128 x1, Int128 y1, Int128 x, Int128 y) {
    const Int128 dx = x1 - x0;
    const Int128 dy = y1 - y0;
    // a along the major axis, b across it, both measured from the start.
    const bool xMajor = Abs(dx) >= Abs(dy);
    const Int128 da = xMajor ? dx : dy;
    const Int128 db = xMajor ? dy : dx;
    const Int128 a = xMajor ? x - x0 : y - y0;
    const Int128 b = xMajor ? y - y0 : x - x0;
    // From the start on toward the end, the end left out.
    const Int128 step = a * Sign(da);
    if (step < 0 || step >= Abs(da)) {
        return std::nullopt;
    }
    // The ideal line meets the pixel's column (or row) at a * db / da across;
    // excess is 2 |da| times how far that lies beyond b.
    const Int128 excess = 2 * (a * db - b * da) * Sign(da);
    const Int128 half = Abs(da);
    if (Abs(excess) < half) {
        return step;
    }
    // An exact half goes toward the end: b is the pixel on the end's side of
    // the point only when the end lies that way.
    if ((excess == half && db < 0) || (excess == -half && db > 0)) {
        return step;
    }
    return std::nullopt;
}

// A rational t = numerator / denominator with a positive denominator; both
// within 2^64 in magnitude.
struct Fraction {
    Int128 numerator;
    Int128 denominator;
};

// Whether p lies below q. The cross products may need all 128 bits, so they
// are compared as magnitudes.
bool Below(const Fraction& p, const Fraction& q) {
    const int signP = Sign(p.numerator);
    const int signQ = Sign(q.numerator);
    if (signP != signQ) {
        return signP < signQ;
    }
    const Unsigned128 left =
        static_cast<Unsigned128>(Abs(p.numerator)) * static_cast<Unsigned128>(q.denominator);
    const Unsigned128 right =
        static_cast<Unsigned128>(Abs(q.numerator)) * static_cast<Unsigned128>(p.denominator);
    return signP >= 0 ? left < right : left > right;
}

// origin + t * delta for 0 <= t <= 1, rounded to the nearest integer, a half
// to the even one.
Int128 RoundedAt(Int128 origin, Int128 delta, const Fraction& t) {
    const auto denominator = static_cast<Unsigned128>(t.denominator);
    const Unsigned128 product =
        static_cast<Unsigned128>(t.numerator) * static_cast<Unsigned128>(Abs(delta));
    const auto quotient = static_cast<Int128>(product / denominator);
    const Unsigned128 remainder = product % denominator;
    // The value is base + fraction / denominator, 0 <= fraction < denominator.
    Int128 base = origin + quotient;
    Unsigned128 fraction = remainder;
    if (delta < 0) {
        base = origin - quotient;
        if (remainder != 0) {
            base -= 1;
            fraction = denominator - remainder;
        }
    }
    if (2 * fraction > denominator || (2 * fraction == denominator && base % 2 != 0)) {
        return base + 1;
    }
    return base;
}

struct Segment {
    std::int64_t x0, y0, x1, y1;
};

// The part of the segment that lies in the box of +-2^30, its ends rounded
// to whole pixels; nothing where the segment misses the box.
std::optional<Segment> CutToBox(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                std::int64_t y1) {
    Fraction enter{0, 1};
    Fraction leave{1, 1};
    // Keeps the t where -2^30 <= origin + t * delta <= 2^30.
    const auto keep = [&](Int128 origin, Int128 delta) {
        if (delta == 0) {
            return origin >= -kBox && origin <= kBox;
        }
        Fraction from{-kBox - origin, delta};
        Fraction to{kBox - origin, delta};
        if (delta < 0) {
            from = {origin - kBox, -delta};
            to = {origin + kBox, -delta};
        }
        if (Below(enter, from)) {
            enter = from;
        }
        if (Below(to, leave)) {
            leave = to;
        }
        return true;
    };
    const Int128 dx = Int128{x1} - x0;
    const Int128 dy = Int128{y1} - y0;
    if (!keep(x0, dx) || !keep(y0, dy) || Below(leave, enter)) {
        return std::nullopt;
    }
    return Segment{static_cast<std::int64_t>(RoundedAt(x0, dx, enter)),
                   static_cast<std::int64_t>(RoundedAt(y0, dy, enter)),
                   static_cast<std::int64_t>(RoundedAt(x0, dx, leave)),
                   static_cast<std::int64_t>(RoundedAt(y0, dy, leave))};
}

}  // namespace

ReferenceRaster::ReferenceRaster(int width, int height)
    : image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::white);
}

void ReferenceRaster::SetPen(Color color, int width, PenStyle style, bool opaqueGaps) {
    penColor_ = color;
    penWidth_ = width;
    penStyle_ = style;
    opaqueGaps_ = opaqueGaps;
}

void ReferenceRaster::MoveTo(std::int64_t x, std::int64_t y) {
    penX_ = x;
    penY_ = y;
    patternStart_ = 0;
}

void ReferenceRaster::LineTo(std::int64_t x, std::int64_t y) {
    const std::int64_t fromX = penX_;
    const std::int64_t fromY = penY_;
    penX_ = x;
    penY_ = y;
    if (In32BitRange(fromX) && In32BitRange(fromY) && In32BitRange(x) && In32BitRange(y)) {
        DrawSegment(fromX, fromY, x, y);
        return;
    }
    const std::optional<Segment> cut = CutToBox(fromX, fromY, x, y);
    patternStart_ = 0;
    if (cut) {
        DrawSegment(cut->x0, cut->y0, cut->x1, cut->y1);
    }
    patternStart_ = 0;
}

void ReferenceRaster::DrawSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                  std::int64_t y1) {
    if (penStyle_ == PenStyle::None) {
        return;
    }
    if (penWidth_ > 1) {
        DrawWideLine(x0, y0, x1, y1);
    } else {
        DrawThinLine(x0, y0, x1, y1);
    }
}

void ReferenceRaster::DrawThinLine(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                   std::int64_t y1) {
    const Int128 steps = std::max(Abs(Int128{x1} - x0), Abs(Int128{y1} - y0));
    const int start = patternStart_;
    patternStart_ = static_cast<int>((start + steps % kPatternLength) % kPatternLength);
    // Every pixel the line covers lies in the box its two ends span.
    const std::int64_t left = std::max<std::int64_t>(std::min(x0, x1), 0);
    const std::int64_t right = std::min<std::int64_t>(std::max(x0, x1), image_.width() - 1);
    const std::int64_t top = std::max<std::int64_t>(std::min(y0, y1), 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::max(y0, y1), image_.height() - 1);
    const QRgb color = ToQColor(penColor_).rgb();
    for (std::int64_t y = top; y <= bottom; ++y) {
        for (std::int64_t x = left; x <= right; ++x) {
            const std::optional<Int128> step = CoveringStep(x0, y0, x1, y1, x, y);
            if (!step) {
                continue;
            }
            const int place = static_cast<int>((start + *step % kPatternLength) % kPatternLength);
            if (penStyle_ != PenStyle::Dotted || place < kDotsOn) {
                image_.setPixel(static_cast<int>(x), static_cast<int>(y), color);
            } else if (opaqueGaps_) {
                image_.setPixel(static_cast<int>(x), static_cast<int>(y), qRgb(255, 255, 255));
            }
        }
    }
}

void ReferenceRaster::DrawWideLine(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                   std::int64_t y1) {
    const int width = image_.width();
    const int height = image_.height();
    if (width <= 0 || height <= 0 || (x0 == x1 && y0 == y1)) {
        return;
    }
    using Real = long double;
    const Real radius = static_cast<Real>(penWidth_) / 2;
    const Real shift = penWidth_ % 2 == 0 ? -0.5L : 0.0L;
    const Real px = static_cast<Real>(x0) + shift;
    const Real py = static_cast<Real>(y0) + shift;
    const Real dx = static_cast<Real>(x1 - x0);
    const Real dy = static_cast<Real>(y1 - y0);

    // Liang-Barsky against the raster grown by the radius and a little more.
    const Real margin = radius + 2;
    Real tLow = 0;
    Real tHigh = 1;
    auto clip = [&](Real p, Real q) {
        // Keeps the part where p * t <= q.
        if (p == 0) {
            return q >= 0;
        }
        const Real t = q / p;
        if (p < 0) {
            tLow = std::max(tLow, t);
        } else {
            tHigh = std::min(tHigh, t);
        }
        return tLow <= tHigh;
    };
    if (!clip(-dx, px - (-margin)) || !clip(dx, (width - 1 + margin) - px) ||
        !clip(-dy, py - (-margin)) || !clip(dy, (height - 1 + margin) - py)) {
        return;
    }
    // From here on everything is relative to the visible part's start A,
    // so plain doubles are exact enough.
    const Real length = std::sqrt(dx * dx + dy * dy);
    const double ax = static_cast<double>(px + tLow * dx);
    const double ay = static_cast<double>(py + tLow * dy);
    const double ux = static_cast<double>(dx / length);  // unit direction
    const double uy = static_cast<double>(dy / length);
    const double visibleLength = static_cast<double>((tHigh - tLow) * length);
    const double bx = ax + visibleLength * ux;
    const double by = ay + visibleLength * uy;
    const double r = static_cast<double>(radius);

    const auto firstRow = static_cast<std::int64_t>(std::max(0.0, std::ceil(std::min(ay, by) - r)));
    const auto lastRow =
        static_cast<std::int64_t>(std::min(height - 1.0, std::floor(std::max(ay, by) + r)));

    auto* bits = reinterpret_cast<std::uint32_t*>(image_.bits());
    const std::int64_t stride = image_.bytesPerLine() / 4;
    const std::uint32_t color = ToQColor(penColor_).rgb();

    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        const double y = static_cast<double>(row);
        double low = INFINITY;
        double high = -INFINITY;
        auto include = [&](double from, double to) {
            if (from <= to) {
                low = std::min(low, from);
                high = std::max(high, to);
            }
        };
        // The round caps.
        for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
            const double h = r * r - (y - cy) * (y - cy);
            if (h >= 0) {
                const double half = std::sqrt(h);
                include(cx - half, cx + half);
            }
        }
        // The band between them: along the segment within [0, visibleLength]
        // and across it within the radius; both are linear in u = x - ax.
        const double v = y - ay;
        double from = -INFINITY;
        double to = INFINITY;
        bool empty = false;
        auto restrict = [&](double slope, double constant, double lowest, double highest) {
            // lowest <= slope * u + constant <= highest
            if (slope == 0) {
                empty = empty || constant < lowest || constant > highest;
                return;
            }
            double u1 = (lowest - constant) / slope;
            double u2 = (highest - constant) / slope;
            if (u1 > u2) {
                std::swap(u1, u2);
            }
            from = std::max(from, u1);
            to = std::min(to, u2);
        };
        restrict(ux, v * uy, 0, visibleLength);
        restrict(uy, -v * ux, -r, r);
        if (!empty) {
            include(ax + from, ax + to);
        }
        if (low > high) {
            continue;
        }
        const double left = std::max(0.0, std::ceil(low));
        const double right = std::min(width - 1.0, std::floor(high));
        if (left > right) {
            continue;
        }
        std::uint32_t* line = bits + row * stride;
        std::fill(line + static_cast<std::int64_t>(left),
                  line + static_cast<std::int64_t>(right) + 1, color);
    }
}

}  // namespace kurvana::testing
