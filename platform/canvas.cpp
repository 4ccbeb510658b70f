#include "platform/canvas.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include "platform/codepage.h"

namespace kurvana {

namespace {

using Int128 = __int128;

constexpr int kDotOn = 3;      // pixels painted in the pen colour
constexpr int kDotPeriod = 6;  // then as many left as gap

constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;

std::uint32_t ToPixel(Color color) {
    const auto rgb = static_cast<std::uint32_t>(ColorToRgb(color));
    return 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

Color FromPixel(std::uint32_t pixel) {
    return static_cast<Color>(((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) |
                              ((pixel >> 16) & 0xFFu));
}

std::int64_t CeilDivide(Int128 numerator, Int128 denominator) {
    // Both positive here.
    return static_cast<std::int64_t>((numerator + denominator - 1) / denominator);
}

// Segments reaching beyond the 32-bit range are cut to this box: far larger
// than any raster, far from the ends of the 32-bit range.
constexpr std::int64_t kBoxExtent = std::int64_t{1} << 30;

bool In32BitRange(std::int64_t value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

QFont CanvasFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);  // 8 points at 96 dots per inch
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

QFont Canvas::TextFont() {
    return CanvasFont();
}

Canvas::Canvas(int width, int height)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32) {
    image_.fill(kWhitePixel);
}

void Canvas::MoveTo(std::int64_t x, std::int64_t y) {
    penX_ = x;
    penY_ = y;
    dotPhase_ = 0;
}

void Canvas::LineTo(std::int64_t x, std::int64_t y) {
    const std::int64_t fromX = penX_;
    const std::int64_t fromY = penY_;
    penX_ = x;
    penY_ = y;
    if (In32BitRange(fromX) && In32BitRange(fromY) && In32BitRange(x) && In32BitRange(y))
        [[likely]] {
        DrawSegment(fromX, fromY, x, y);
        return;
    }
    // Liang-Barsky clipping against the box, in extended precision.
    const long double x0 = fromX;
    const long double y0 = fromY;
    const long double dx = static_cast<long double>(x) - x0;
    const long double dy = static_cast<long double>(y) - y0;
    const long double low = -kBoxExtent;
    const long double high = kBoxExtent;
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
            return static_cast<std::int64_t>(std::clamp(value, low, high));
        };
        // An end that the box moved lies far outside the raster, so whether
        // it is drawn or not changes no visible pixel.
        dotPhase_ = 0;
        DrawSegment(at(x0, dx, enter), at(y0, dy, enter), at(x0, dx, leave), at(y0, dy, leave));
    }
    dotPhase_ = 0;
}

void Canvas::DrawSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    if (penStyle_ == PenStyle::None) {
        return;
    }
    if (x0 != x1 || y0 != y1) {
        drawing_.Line(CurrentPen(), dotPhase_, x0, y0, x1, y1);
    }
    if (penWidth_ > 1) {
        DrawWideLine(x0, y0, x1, y1);
    } else {
        DrawThinLine(x0, y0, x1, y1);
    }
}

// The pixels of a 1-pixel line are defined in closed form: step k = 0 .. n-1
// along the major axis (n the larger of |dx| and |dy|) puts its pixel at the
// minor offset floor((2 k |dminor| + n) / 2n). The visible steps are found by
// inverting that form, so a line whose ends lie billions of pixels away is
// drawn as exactly the pixels it would have if it were drawn in full.
void Canvas::DrawThinLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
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

    const std::int64_t width = image_.width();
    const std::int64_t height = image_.height();
    const bool xMajor = adx >= ady;
    const std::int64_t m0 = xMajor ? x0 : y0;
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t q0 = xMajor ? y0 : x0;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t aq = xMajor ? ady : adx;
    const std::int64_t majorLimit = xMajor ? width : height;
    const std::int64_t minorLimit = xMajor ? height : width;
    if (majorLimit <= 0 || minorLimit <= 0) {
        return;
    }

    std::int64_t kLow = 0;
    std::int64_t kHigh = n - 1;
    std::int64_t offset = 0;
    std::int64_t remainder = n;
    const bool wholeOnRaster = std::min(x0, x1) >= 0 && std::min(y0, y1) >= 0 &&
                               std::max(x0, x1) < width && std::max(y0, y1) < height;
    if (!wholeOnRaster) {
        // Steps whose major coordinate lies on the raster.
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
        if (n <= (std::int64_t{1} << 30)) {
            // The usual short segment: 64 bits hold 2 k |dminor| + n.
            const std::int64_t start = 2 * kLow * aq + n;
            offset = start / (2 * n);
            remainder = start % (2 * n);
        } else {
            const Int128 start = Int128{2} * kLow * aq + n;
            offset = static_cast<std::int64_t>(start / twoN);
            remainder = static_cast<std::int64_t>(start % twoN);
        }
    }
    // Else every step lies between the two ends, on the raster: the walk
    // starts at step 0, offset 0, with the remainder n.
    const std::int64_t twoN = 2 * n;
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
            if (remainder >= twoN) {
                remainder -= twoN;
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
        if (remainder >= twoN) {
            remainder -= twoN;
            pixel += minorAdvance;
        }
    }
}

// A wide pen covers every pixel whose centre lies within half the width of
// the segment: a capsule, so round caps and round joins come by themselves.
// An even width puts the pen's centre between pixels (half a pixel up and
// left) so that it covers exactly its width. Row by row the capsule is the
// hull of the band along the segment and the disks at its two ends; a disk
// at an end that lies on the raster's surroundings is read from the pen's
// precomputed cap spans. A segment whose reach misses the raster is dropped
// before any of this; one that reaches far beyond it is first cut to the
// raster with a margin, which keeps every number small and leaves the
// visible pixels as they are.
void Canvas::DrawWideLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    const int width = image_.width();
    const int height = image_.height();
    if (width <= 0 || height <= 0 || (x0 == x1 && y0 == y1)) {
        return;
    }
    // Everything the pen covers lies within its reach of the two ends.
    const std::int64_t reach = penWidth_ / 2 + 2;
    if (std::max(x0, x1) + reach < 0 || std::min(x0, x1) - reach >= width ||
        std::max(y0, y1) + reach < 0 || std::min(y0, y1) - reach >= height) {
        return;
    }
    const bool even = penWidth_ % 2 == 0;
    const double r = static_cast<double>(penWidth_) / 2;  // exact
    const double shiftDouble = even ? -0.5 : 0.0;
    // The raster grown by the radius and a little more (2 pixels). A segment
    // within it keeps both its ends; the test is made on twice the
    // coordinates, where the half-pixel shift of an even pen is whole.
    const std::int64_t shiftTwice = even ? 1 : 0;
    const std::int64_t lowestTwice = -penWidth_ - 4;
    const auto withinTwice = [&](std::int64_t a, std::int64_t b, std::int64_t extent) {
        return 2 * std::min(a, b) - shiftTwice >= lowestTwice &&
               2 * std::max(a, b) - shiftTwice <= 2 * (extent - 1) + penWidth_ + 4;
    };
    bool startKept = true;
    bool endKept = true;
    double ax = 0;
    double ay = 0;
    double ux = 0;  // unit direction
    double uy = 0;
    double visibleLength = 0;
    if (withinTwice(x0, x1, width) && withinTwice(y0, y1, height)) [[likely]] {
        ax = static_cast<double>(x0) + shiftDouble;
        ay = static_cast<double>(y0) + shiftDouble;
        const Direction& direction = DirectionOf(x1 - x0, y1 - y0);
        ux = direction.ux;
        uy = direction.uy;
        visibleLength = direction.length;
    } else {
        // Liang-Barsky against the grown raster, in extended precision.
        using Real = long double;
        const Real shift = shiftDouble;
        const Real px = static_cast<Real>(x0) + shift;
        const Real py = static_cast<Real>(y0) + shift;
        const Real dx = static_cast<Real>(x1 - x0);
        const Real dy = static_cast<Real>(y1 - y0);
        const Real margin = static_cast<Real>(r) + 2;
        const Real lowest = -margin;
        const Real rightmost = width - 1 + margin;
        const Real bottommost = height - 1 + margin;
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
        if (!clip(-dx, px - lowest) || !clip(dx, rightmost - px) || !clip(-dy, py - lowest) ||
            !clip(dy, bottommost - py)) {
            return;
        }
        startKept = tLow == 0;
        endKept = tHigh == 1;
        // From here on everything is relative to the visible part's start
        // A, so plain doubles are exact enough.
        ax = static_cast<double>(px + tLow * dx);
        ay = static_cast<double>(py + tLow * dy);
        const Real length = std::sqrt(dx * dx + dy * dy);
        ux = static_cast<double>(dx / length);
        uy = static_cast<double>(dy / length);
        visibleLength = static_cast<double>((tHigh - tLow) * length);
    }
    const double bx = ax + visibleLength * ux;
    const double by = ay + visibleLength * uy;
    const auto firstRow = static_cast<std::int64_t>(std::max(0.0, std::ceil(std::min(ay, by) - r)));
    const auto lastRow =
        static_cast<std::int64_t>(std::min(height - 1.0, std::floor(std::max(ay, by) + r)));

    if (capWidth_ != penWidth_) {
        // The half widths of the pen's disk, row by row from its end pixel;
        // each is the very double the disk's formula below gives that row.
        capHalf_.assign(static_cast<std::size_t>(2 * penWidth_ + 1), -1.0);
        for (int j = -penWidth_; j <= penWidth_; ++j) {
            const double offset = static_cast<double>(j) - shiftDouble;
            const double h = r * r - offset * offset;
            if (h >= 0) {
                capHalf_[static_cast<std::size_t>(j + penWidth_)] = std::sqrt(h);
            }
        }
        capWidth_ = penWidth_;
    }
    // A kept end is the end pixel itself, shifted: its disk is read from the
    // spans (B's own coordinates differ from it only by rounding, far less
    // than the spans' ends ever lie from a pixel boundary). A cut end lies
    // off the raster and keeps the formula.
    const double capAx = ax;
    const double capBx = endKept ? static_cast<double>(x1) + shiftDouble : bx;

    auto* bits = reinterpret_cast<std::uint32_t*>(image_.bits());
    const std::int64_t stride = image_.bytesPerLine() / 4;
    const std::uint32_t color = ToPixel(penColor_);

    // The band between the caps: along the segment within [0, visibleLength]
    // and across it within the radius, both linear in u = x - ax; on row y,
    // with v = y - ay, the bounds of u are (bound - constant) / slope for
    // each pair, the pair ordered by the slope's sign. A zero slope makes
    // its constraint hold on the whole row or on none of it.
    const bool alongFlat = ux == 0;
    const bool acrossFlat = uy == 0;
    const bool alongDescends = ux < 0;
    const bool acrossDescends = uy < 0;
    const auto ceilToInteger = [](double value) {
        const auto truncated = static_cast<std::int64_t>(value);
        return static_cast<double>(truncated) < value ? truncated + 1 : truncated;
    };
    const auto floorToInteger = [](double value) {
        const auto truncated = static_cast<std::int64_t>(value);
        return static_cast<double>(truncated) > value ? truncated - 1 : truncated;
    };
    const std::int64_t lastColumn = width - 1;
    const std::size_t capOffset = static_cast<std::size_t>(penWidth_);
    const std::int64_t capReach = penWidth_;

    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        const double y = static_cast<double>(row);
        double low = INFINITY;
        double high = -INFINITY;
        const auto include = [&](double from, double to) {
            if (from <= to) {
                low = std::min(low, from);
                high = std::max(high, to);
            }
        };
        // The round caps.
        const auto keptCap = [&](double cx, std::int64_t endRow) {
            const std::int64_t j = row - endRow;
            if (j >= -capReach && j <= capReach) {
                const double half = capHalf_[static_cast<std::size_t>(j) + capOffset];
                if (half >= 0) {
                    include(cx - half, cx + half);
                }
            }
        };
        const auto cutCap = [&](double cx, double cy) {
            const double h = r * r - (y - cy) * (y - cy);
            if (h >= 0) {
                const double half = std::sqrt(h);
                include(cx - half, cx + half);
            }
        };
        if (startKept) {
            keptCap(capAx, y0);
        } else {
            cutCap(ax, ay);
        }
        if (endKept) {
            keptCap(capBx, y1);
        } else {
            cutCap(bx, by);
        }
        const double v = y - ay;
        double from = -INFINITY;
        double to = INFINITY;
        bool empty = false;
        const double alongConstant = v * uy;
        if (alongFlat) {
            empty = alongConstant < 0 || alongConstant > visibleLength;
        } else {
            double u1 = (0 - alongConstant) / ux;
            double u2 = (visibleLength - alongConstant) / ux;
            if (alongDescends) {
                std::swap(u1, u2);
            }
            from = std::max(from, u1);
            to = std::min(to, u2);
        }
        const double acrossConstant = -v * ux;
        if (acrossFlat) {
            empty = empty || acrossConstant < -r || acrossConstant > r;
        } else {
            double u1 = (-r - acrossConstant) / uy;
            double u2 = (r - acrossConstant) / uy;
            if (acrossDescends) {
                std::swap(u1, u2);
            }
            from = std::max(from, u1);
            to = std::min(to, u2);
        }
        if (!empty) {
            include(ax + from, ax + to);
        }
        if (low > high) {
            continue;
        }
        // Both lie within the grown raster, well inside the 64-bit range.
        const std::int64_t left = std::max<std::int64_t>(0, ceilToInteger(low));
        const std::int64_t right = std::min(lastColumn, floorToInteger(high));
        if (left > right) {
            continue;
        }
        std::uint32_t* line = bits + row * stride;
        std::fill(line + left, line + right + 1, color);
    }
}

// The unit direction and length of a whole segment (dx, dy), worked out in
// extended precision and stored as doubles; the same segment shape gives the
// same numbers however often it is asked for.
const Canvas::Direction& Canvas::DirectionOf(std::int64_t dx, std::int64_t dy) {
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

void Canvas::FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom) {
    if (left <= 0 && top <= 0 && right >= image_.width() && bottom >= image_.height()) {
        // The whole picture is white again: nothing drawn before counts.
        drawing_.Clear();
    } else {
        const std::int64_t fromX = std::max<std::int64_t>(left, 0);
        const std::int64_t fromY = std::max<std::int64_t>(top, 0);
        const std::int64_t toX = std::min<std::int64_t>(right, image_.width());
        const std::int64_t toY = std::min<std::int64_t>(bottom, image_.height());
        if (fromX < toX && fromY < toY) {
            drawing_.Fill(QRect(static_cast<int>(fromX), static_cast<int>(fromY),
                                static_cast<int>(toX - fromX), static_cast<int>(toY - fromY)));
        }
    }
    FillWhite(left, top, right, bottom);
}

void Canvas::FillWhite(std::int64_t left, std::int64_t top, std::int64_t right,
                       std::int64_t bottom) {
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, image_.width());
    bottom = std::min<std::int64_t>(bottom, image_.height());
    if (left >= right || top >= bottom) {
        return;
    }
    auto* bits = reinterpret_cast<std::uint32_t*>(image_.bits());
    const std::int64_t stride = image_.bytesPerLine() / 4;
    for (std::int64_t row = top; row < bottom; ++row) {
        std::fill(bits + row * stride + left, bits + row * stride + right, kWhitePixel);
    }
}

QSize Canvas::TextExtent(const std::string& text) {
    const QFontMetrics metrics(CanvasFont());
    return QSize(metrics.horizontalAdvance(FromCp1251(text)), metrics.ascent() + metrics.descent());
}

void Canvas::TextOut(std::int64_t x, std::int64_t y, const std::string& text) {
    if (text.empty() || image_.isNull()) {
        return;
    }
    const QFont font = CanvasFont();
    const QFontMetrics metrics(font);
    const QString unicode = FromCp1251(text);
    const std::int64_t boxWidth = metrics.horizontalAdvance(unicode);
    const std::int64_t boxHeight = metrics.ascent() + metrics.descent();
    if (x >= image_.width() || y >= image_.height() || x <= -boxWidth || y <= -boxHeight) {
        return;  // nothing of the box is on the raster
    }
    // From here x and y lie within a box's size of the raster.
    const auto left = static_cast<int>(x);
    const auto top = static_cast<int>(y);
    FillWhite(left, top, std::int64_t{left} + boxWidth, std::int64_t{top} + boxHeight);
    drawing_.Text(left, top, text);
    QPainter painter(&image_);
    painter.setClipRect(QRect(left, top, static_cast<int>(boxWidth), static_cast<int>(boxHeight)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(left, top + metrics.ascent()), unicode);
}

Color Canvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) {
        return clWhite;
    }
    return FromPixel(reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y))[x]);
}

}  // namespace kurvana
