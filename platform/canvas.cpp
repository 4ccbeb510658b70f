#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "platform/codepage.h"

namespace kurvana {

namespace {

using Wide = __int128;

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

std::int64_t CeilDivide(Wide numerator, Wide denominator) {
    // Both positive here.
    return static_cast<std::int64_t>((numerator + denominator - 1) / denominator);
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

void Canvas::MoveTo(std::int32_t x, std::int32_t y) {
    penX_ = x;
    penY_ = y;
    dotPhase_ = 0;
}

void Canvas::LineTo(std::int32_t x, std::int32_t y) {
    const std::int64_t x0 = penX_;
    const std::int64_t y0 = penY_;
    penX_ = x;
    penY_ = y;
    if (penStyle_ == PenStyle::None) {
        return;
    }
    if (x0 != x || y0 != y) {
        drawing_.Line(CurrentPen(), dotPhase_, x0, y0, x, y);
    }
    if (penWidth_ > 1) {
        DrawWideLine(x0, y0, x, y);
    } else {
        DrawThinLine(x0, y0, x, y);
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
    const Wide twoN = Wide{2} * n;
    if (fLow > 0) {
        kLow = std::max(kLow, CeilDivide(twoN * fLow - n, Wide{2} * aq));
    }
    if (fHigh < aq) {
        kHigh = std::min(kHigh, CeilDivide(twoN * fHigh + n, Wide{2} * aq) - 1);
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
        const Wide start = Wide{2} * kLow * aq + n;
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

// A wide pen covers every pixel whose centre lies within half the width of
// the segment: a capsule, so round caps and round joins come by themselves.
// An even width puts the pen's centre between pixels (half a pixel up and
// left) so that it covers exactly its width. The segment is first cut to
// the raster with a margin, which keeps every number small and leaves the
// visible pixels as they are.
void Canvas::DrawWideLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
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

void Canvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
    if (text.empty() || image_.isNull()) {
        return;
    }
    const QFont font = CanvasFont();
    const QFontMetrics metrics(font);
    const QString unicode = FromCp1251(text);
    const std::int64_t boxWidth = metrics.horizontalAdvance(unicode);
    const std::int64_t boxHeight = metrics.ascent() + metrics.descent();
    const std::int64_t right = std::int64_t{x} + boxWidth;
    const std::int64_t bottom = std::int64_t{y} + boxHeight;
    if (right <= 0 || bottom <= 0 || x >= image_.width() || y >= image_.height()) {
        return;  // nothing of the box is on the raster
    }
    FillWhite(x, y, right, bottom);
    drawing_.Text(x, y, text);
    // From here x and y lie within a box's size of the raster.
    QPainter painter(&image_);
    painter.setClipRect(QRect(x, y, static_cast<int>(boxWidth), static_cast<int>(boxHeight)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x, y + metrics.ascent()), unicode);
}

void Canvas::CopyRect(const QRect& target, const QImage& source, const QRect& sourceRect) {
    if (target.width() <= 0 || target.height() <= 0 || sourceRect.width() <= 0 ||
        sourceRect.height() <= 0) {
        return;
    }
    // A shallow copy: when the source is this canvas's own picture, writing
    // below detaches our picture first, so the copy reads the old pixels.
    const QImage from = source.format() == QImage::Format_RGB32
                            ? source
                            : source.convertToFormat(QImage::Format_RGB32);
    const std::int64_t targetWidth = target.width();
    const std::int64_t targetHeight = target.height();
    const std::int64_t sourceWidth = sourceRect.width();
    const std::int64_t sourceHeight = sourceRect.height();
    const std::int64_t firstColumn = std::max<std::int64_t>(target.left(), 0);
    const std::int64_t lastColumn =
        std::min<std::int64_t>(std::int64_t{target.left()} + targetWidth, image_.width()) - 1;
    const std::int64_t firstRow = std::max<std::int64_t>(target.top(), 0);
    const std::int64_t lastRow =
        std::min<std::int64_t>(std::int64_t{target.top()} + targetHeight, image_.height()) - 1;
    if (firstColumn > lastColumn || firstRow > lastRow) {
        return;
    }
    // Nearest neighbour: each target pixel takes the source pixel under its
    // centre; -1 marks a source column outside the source raster.
    std::vector<std::int64_t> columns;
    columns.reserve(static_cast<std::size_t>(lastColumn - firstColumn + 1));
    for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
        const std::int64_t sourceColumn = sourceRect.left() + (2 * (column - target.left()) + 1) *
                                                                  sourceWidth / (2 * targetWidth);
        columns.push_back(sourceColumn >= 0 && sourceColumn < from.width() ? sourceColumn : -1);
    }
    auto* bits = reinterpret_cast<std::uint32_t*>(image_.bits());
    const std::int64_t stride = image_.bytesPerLine() / 4;
    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        const std::int64_t sourceRow =
            sourceRect.top() + (2 * (row - target.top()) + 1) * sourceHeight / (2 * targetHeight);
        std::uint32_t* out = bits + row * stride + firstColumn;
        if (sourceRow < 0 || sourceRow >= from.height()) {
            std::fill(out, out + columns.size(), kWhitePixel);
            continue;
        }
        const auto* in =
            reinterpret_cast<const std::uint32_t*>(from.constScanLine(static_cast<int>(sourceRow)));
        for (const std::int64_t sourceColumn : columns) {
            *out++ = sourceColumn < 0 ? kWhitePixel : (in[sourceColumn] | 0xFF000000u);
        }
    }
    const QRect copied(QPoint(static_cast<int>(firstColumn), static_cast<int>(firstRow)),
                       QPoint(static_cast<int>(lastColumn), static_cast<int>(lastRow)));
    drawing_.Picture(copied.left(), copied.top(), image_.copy(copied));
}

Color Canvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) {
        return clWhite;
    }
    return FromPixel(reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y))[x]);
}

}  // namespace kurvana
