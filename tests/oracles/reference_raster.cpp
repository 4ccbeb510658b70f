#include "tests/oracles/reference_raster.h"

#include <algorithm>
#include <cmath>

namespace kurvana::testing {

namespace {

using Int128 = __int128;

constexpr int kDotOn = 3;
constexpr int kDotPeriod = 6;
constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;
constexpr std::int64_t kSafeExtent = std::int64_t{1} << 30;

std::uint32_t ToPixel(Color color) {
    const auto rgb = static_cast<std::uint32_t>(ColorToRgb(color));
    return 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

std::int64_t CeilDivide(Int128 numerator, Int128 denominator) {
    return static_cast<std::int64_t>((numerator + denominator - 1) / denominator);
}

std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp(value, -kSafeExtent, kSafeExtent));
}

bool InSafeBox(std::int64_t x, std::int64_t y) {
    return x >= -kSafeExtent && x <= kSafeExtent && y >= -kSafeExtent && y <= kSafeExtent;
}

}  // namespace

ReferenceRaster::ReferenceRaster(int width, int height)
    : image_(width, height, QImage::Format_RGB32) {
    image_.fill(kWhitePixel);
}

void ReferenceRaster::SetPen(Color color, int width, PenStyle style, bool opaqueGaps) {
    penColor_ = color;
    penWidth_ = width;
    penStyle_ = style;
    opaqueGaps_ = opaqueGaps;
}

void ReferenceRaster::MoveTo(std::int64_t x, std::int64_t y) {
    viewX_ = x;
    viewY_ = y;
    MoveTo32(Clamp32(x), Clamp32(y));
}

void ReferenceRaster::LineTo(std::int64_t x, std::int64_t y) {
    const std::int64_t fromX = viewX_;
    const std::int64_t fromY = viewY_;
    viewX_ = x;
    viewY_ = y;
    if (InSafeBox(fromX, fromY) && InSafeBox(x, y)) {
        LineTo32(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        return;
    }
    // Liang-Barsky clipping against the safe box, in extended precision
    // (exact for every 64-bit coordinate).
    const long double x0 = fromX;
    const long double y0 = fromY;
    const long double dx = static_cast<long double>(x) - x0;
    const long double dy = static_cast<long double>(y) - y0;
    const long double low = -kSafeExtent;
    const long double high = kSafeExtent;
    long double enter = 0;
    long double leave = 1;
    const auto limit = [&](long double p, long double q) {
        // Keeps the part of the segment where p * t <= q.
        if (p == 0) {
            return q >= 0;
        }
        const long double t = q / p;
        if (p < 0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
        return enter <= leave;
    };
    const bool visible = limit(-dx, x0 - low) && limit(dx, high - x0) && limit(-dy, y0 - low) &&
                         limit(dy, high - y0);
    if (visible) {
        const auto at = [&](long double origin, long double delta, long double t) {
            const long double value = std::nearbyint(origin + t * delta);
            return static_cast<std::int32_t>(std::clamp(value, low, high));
        };
        // An end that the box moved lies far outside the raster, so whether
        // the canvas draws it or not changes no visible pixel.
        MoveTo32(at(x0, dx, enter), at(y0, dy, enter));
        LineTo32(at(x0, dx, leave), at(y0, dy, leave));
    }
    MoveTo32(Clamp32(x), Clamp32(y));
}

void ReferenceRaster::MoveTo32(std::int32_t x, std::int32_t y) {
    penX_ = x;
    penY_ = y;
    dotPhase_ = 0;
}

void ReferenceRaster::LineTo32(std::int32_t x, std::int32_t y) {
    const std::int64_t x0 = penX_;
    const std::int64_t y0 = penY_;
    penX_ = x;
    penY_ = y;
    if (penStyle_ == PenStyle::None) {
        return;
    }
    if (penWidth_ > 1) {
        DrawWideLine(x0, y0, x, y);
    } else {
        DrawThinLine(x0, y0, x, y);
    }
}

void ReferenceRaster::DrawThinLine(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                   std::int64_t y1) {
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    const std::int64_t n = std::max(adx, ady);
    if (n == 0) {
        return;
    }
    const int phaseStart = dotPhase_;
    dotPhase_ = static_cast<int>((phaseStart + n % kDotPeriod) % kDotPeriod);
    const bool dotted = penStyle_ == PenStyle::Dotted;

    const bool xMajor = adx >= ady;
    const std::int64_t m0 = xMajor ? x0 : y0;
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t q0 = xMajor ? y0 : x0;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t aq = xMajor ? ady : adx;
    const std::int64_t majorLimit = xMajor ? image_.width() : image_.height();
    const std::int64_t minorLimit = xMajor ? image_.height() : image_.width();
    if (majorLimit <= 0 || minorLimit <= 0) {
        return;
    }

    // Steps whose major coordinate lies on the raster.
    std::int64_t kLow = 0;
    std::int64_t kHigh = n - 1;
    if (majorStep > 0) {
        kLow = std::max(kLow, -m0);
        kHigh = std::min(kHigh, majorLimit - 1 - m0);
    } else {
        kLow = std::max(kLow, m0 - (majorLimit - 1));
        kHigh = std::min(kHigh, m0);
    }
    if (kLow > kHigh) {
        return;
    }
    // Steps whose minor offset f lies in [fLow, fHigh], the raster's range.
    const std::int64_t fLow = minorStep > 0 ? -q0 : q0 - (minorLimit - 1);
    const std::int64_t fHigh = minorStep > 0 ? minorLimit - 1 - q0 : q0;
    if (fHigh < 0 || fLow > aq) {
        return;
    }
    const Int128 twoN = Int128{2} * n;
    if (fLow > 0) {
        kLow = std::max(kLow, CeilDivide(twoN * fLow - n, Int128{2} * aq));
    }
    if (fHigh < aq) {
        kHigh = std::min(kHigh, CeilDivide(twoN * fHigh + n, Int128{2} * aq) - 1);
    }
    if (kLow > kHigh) {
        return;
    }

    const std::int64_t twoNarrow = 2 * n;
    std::int64_t offset = 0;
    std::int64_t remainder = n;
    if (n <= (std::int64_t{1} << 30)) {
        // The usual short segment: 64 bits hold 2 k |dminor| + n.
        const std::int64_t start = 2 * kLow * aq + n;
        offset = start / twoNarrow;
        remainder = start % twoNarrow;
    } else {
        const Int128 start = Int128{2} * kLow * aq + n;
        offset = static_cast<std::int64_t>(start / twoN);
        remainder = static_cast<std::int64_t>(start % twoN);
    }
    const std::int64_t twoAq = 2 * aq;

    auto* bits = reinterpret_cast<std::uint32_t*>(image_.bits());
    const std::int64_t stride = image_.bytesPerLine() / 4;
    const std::int64_t major = m0 + majorStep * kLow;
    const std::int64_t minor = q0 + minorStep * offset;
    std::uint32_t* pixel = xMajor ? bits + minor * stride + major : bits + major * stride + minor;
    const std::int64_t majorAdvance = xMajor ? majorStep : majorStep * stride;
    const std::int64_t minorAdvance = xMajor ? minorStep * stride : minorStep;
    const std::uint32_t color = ToPixel(penColor_);

    if (!dotted) {
        for (std::int64_t k = kLow; k <= kHigh; ++k) {
            *pixel = color;
            pixel += majorAdvance;
            remainder += twoAq;
            if (remainder >= twoNarrow) {
                remainder -= twoNarrow;
                pixel += minorAdvance;
            }
        }
        return;
    }
    int phase = static_cast<int>((phaseStart + kLow % kDotPeriod) % kDotPeriod);
    for (std::int64_t k = kLow; k <= kHigh; ++k) {
        if (phase < kDotOn) {
            *pixel = color;
        } else if (opaqueGaps_) {
            *pixel = kWhitePixel;
        }
        phase = phase + 1 == kDotPeriod ? 0 : phase + 1;
        pixel += majorAdvance;
        remainder += twoAq;
        if (remainder >= twoNarrow) {
            remainder -= twoNarrow;
            pixel += minorAdvance;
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
    const std::uint32_t color = ToPixel(penColor_);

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
