#include "raster/canvas.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include "raster/raster_memory.h"
#include "raster/segment_clip.h"
#include "text/codepage.h"

namespace kurvana {

namespace {

using Int128 = __int128;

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

QFont MakeCanvasFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);  // 8 points at 96 dots per inch
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The font and its metrics, looked up once per process: finding the font
// and measuring with it again for every label costs more than drawing it.
// Both are made on first use, once the application's font database is
// there, and kept to the end (not destroyed after the application).
struct CanvasFontCache {
    QFont font = MakeCanvasFont();
    QFontMetrics metrics{font};
};

const CanvasFontCache& CachedFont() {
    static const CanvasFontCache* const cache = new CanvasFontCache;
    return *cache;
}

const QFont& CanvasFont() {
    return CachedFont().font;
}

// Texts are written by one thread at a time: the window canvases of one
// picture are drawn on several threads, and the font and its engine are
// shared.
std::mutex& TextMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hands a replayed list back to the canvas's own painting.
class ReplayOnto : public DrawingVisitor {
public:
    explicit ReplayOnto(Canvas& canvas) : canvas_(canvas) {}
    void Polyline(const Pen& pen, int dotPhase, std::span<const std::int32_t> xy) override {
        canvas_.PaintPolyline(pen, dotPhase, xy);
    }
    void FarLine(const Pen& pen, int dotPhase, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                 std::int64_t y1) override {
        canvas_.PaintFarLine(pen, dotPhase, x0, y0, x1, y1);
    }
    void Fill(const QRect& rect) override { canvas_.PaintFill(rect); }
    void Text(std::int32_t x, std::int32_t y, std::string_view text) override {
        canvas_.PaintText(x, y, text);
    }

private:
    Canvas& canvas_;
};

}  // namespace

QFont Canvas::TextFont() {
    return CanvasFont();
}

std::uint32_t Canvas::PixelOf(Color color) {
    return ToPixel(color);
}

Canvas::Canvas(int width, int height, RasterMaking making) {
    if (making == RasterMaking::Now) {
        image_ = NewWhiteRaster(width, height);
        return;
    }
    mode_ = Mode::Pending;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    drawing_.SetGiveUpListener(this);
}

constexpr int kWindowShapeSlots = 2048;

std::unique_ptr<Canvas> Canvas::Window(int width, int height, int rows) {
    auto canvas = std::make_unique<Canvas>(0, 0);
    canvas->mode_ = Mode::Window;
    canvas->width_ = std::max(width, 0);
    canvas->height_ = std::max(height, 0);
    canvas->image_ = NewWhiteRaster(canvas->width_, std::max(rows, 1));
    if (canvas->width_ > 0 && canvas->image_.isNull()) {
        throw std::runtime_error("Out of memory");
    }
    canvas->drawing_.SetRecording(false);
    // A band holds pieces of every curve that crosses it, one after the
    // other: more shapes recur than one curve's.
    canvas->widePen_.SetShapeSlots(kWindowShapeSlots);
    return canvas;
}

Canvas::~Canvas() = default;

void Canvas::MoveWindow(int top) {
    windowTop_ = top;
    if (!image_.isNull()) {
        image_.fill(kWhitePixel);
    }
}

const QImage& Canvas::Image() const {
    if (mode_ == Mode::Pending) {
        // Only the raster is made; what the canvas shows stays the same.
        const_cast<Canvas*>(this)->MakeRaster();
    }
    return image_;
}

QImage& Canvas::Image() {
    if (mode_ == Mode::Pending) {
        MakeRaster();
    }
    return image_;
}

void Canvas::SetRecording(bool recording) {
    if (!recording && mode_ == Mode::Pending) {
        MakeRaster();
    }
    drawing_.SetRecording(recording);
}

void Canvas::MakeRaster() {
    if (mode_ != Mode::Pending) {
        return;
    }
    QImage raster = NewWhiteRaster(width_, height_);
    if (raster.isNull() && width_ > 0 && height_ > 0) {
        throw std::runtime_error("Out of memory");
    }
    image_ = std::move(raster);
    mode_ = Mode::Ordinary;
    drawing_.SetGiveUpListener(nullptr);
    // The replay moves the pen; the drawing goes on from where it stood.
    const Pen pen = CurrentPen();
    const std::int64_t penX = penX_;
    const std::int64_t penY = penY_;
    const int dotPhase = dotPhase_;
    ReplayOnto replay(*this);
    drawing_.Replay(replay);
    UsePen(pen);
    penX_ = penX;
    penY_ = penY;
    dotPhase_ = dotPhase;
}

void Canvas::UsePen(const Pen& pen) {
    penColor_ = pen.color;
    penWidth_ = pen.width;
    penStyle_ = pen.style;
    opaqueGaps_ = pen.opaqueGaps;
}

void Canvas::PaintPolyline(const Pen& pen, int dotPhase, std::span<const std::int32_t> xy) {
    UsePen(pen);
    dotPhase_ = dotPhase;
    for (std::size_t k = 0; k + 3 < xy.size(); k += 2) {
        DrawSegment(xy[k], xy[k + 1], xy[k + 2], xy[k + 3], false);
    }
    if (xy.size() >= 2) {
        penX_ = xy[xy.size() - 2];
        penY_ = xy[xy.size() - 1];
    }
}

void Canvas::PaintFarLine(const Pen& pen, int dotPhase, std::int64_t x0, std::int64_t y0,
                          std::int64_t x1, std::int64_t y1) {
    UsePen(pen);
    penX_ = x0;
    penY_ = y0;
    dotPhase_ = dotPhase;
    DrawLine(x1, y1, false);
}

void Canvas::PaintFill(const QRect& rect) {
    FillWhite(rect.left(), rect.top(), std::int64_t{rect.right()} + 1,
              std::int64_t{rect.bottom()} + 1);
}

void Canvas::PaintText(std::int32_t x, std::int32_t y, std::string_view text) {
    WriteText(x, y, text, false);
}

void Canvas::MoveTo(std::int64_t x, std::int64_t y) {
    penX_ = x;
    penY_ = y;
    dotPhase_ = 0;
}

void Canvas::LineTo(std::int64_t x, std::int64_t y) {
    DrawLine(x, y, true);
}

void Canvas::DrawLine(std::int64_t x, std::int64_t y, bool record) {
    const std::int64_t fromX = penX_;
    const std::int64_t fromY = penY_;
    penX_ = x;
    penY_ = y;
    if (In32BitRange(fromX) && In32BitRange(fromY) && In32BitRange(x) && In32BitRange(y))
        [[likely]] {
        DrawSegment(fromX, fromY, x, y, record);
        return;
    }
    // Cut to the box, in extended precision.
    const long double x0 = fromX;
    const long double y0 = fromY;
    const long double dx = static_cast<long double>(x) - x0;
    const long double dy = static_cast<long double>(y) - y0;
    const long double low = -kBoxExtent;
    const long double high = kBoxExtent;
    const std::optional<ClipRange> visible =
        ClipSegment(ClipBox{low, low, high, high}, x0, y0, dx, dy);
    if (visible) {
        const auto at = [&](long double origin, long double delta, long double t) {
            const long double value = std::nearbyint(origin + t * delta);
            return static_cast<std::int64_t>(std::clamp(value, low, high));
        };
        // An end that the box moved lies far outside the raster, so whether
        // it is drawn or not changes no visible pixel.
        dotPhase_ = 0;
        DrawSegment(at(x0, dx, visible->enter), at(y0, dy, visible->enter),
                    at(x0, dx, visible->leave), at(y0, dy, visible->leave), record);
    }
    dotPhase_ = 0;
}

void Canvas::DrawSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                         bool record) {
    if (penStyle_ == PenStyle::None) {
        return;
    }
    if (record && (x0 != x1 || y0 != y1)) {
        // May make the raster of a canvas on demand (before the list gives
        // up), which then draws this segment itself.
        drawing_.Line(CurrentPen(), dotPhase_, x0, y0, x1, y1);
    }
    if (mode_ == Mode::Pending) [[unlikely]] {
        // Only the dot pattern runs on, as a 1-pixel line moves it.
        if (penWidth_ <= 1) {
            const std::int64_t dx = x1 - x0;
            const std::int64_t dy = y1 - y0;
            dotPhase_ = DotPhaseAfter(dotPhase_, static_cast<std::uint64_t>(std::max(
                                                     dx < 0 ? -dx : dx, dy < 0 ? -dy : dy)));
        }
        return;
    }
    if (penWidth_ > 1) {
        DrawWideLine(x0, y0, x1, y1);
    } else if (windowTop_ == 0) [[likely]] {
        DrawThinLine(x0, y0, x1, y1);
    } else {
        // The closed form of a 1-pixel line gives the same pixels moved.
        DrawThinLine(x0, y0 - windowTop_, x1, y1 - windowTop_);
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
    dotPhase_ = DotPhaseAfter(phaseStart, static_cast<std::uint64_t>(n));
    const bool dotted = DrawsDots(CurrentPen());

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
    int phase = DotPhaseAfter(phaseStart, static_cast<std::uint64_t>(kLow));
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

void Canvas::DrawWideLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    if (image_.isNull()) {
        return;
    }
    const RasterWords raster{reinterpret_cast<std::uint32_t*>(image_.bits()),
                             image_.bytesPerLine() / 4,
                             Width(),
                             Height(),
                             windowTop_,
                             image_.height()};
    widePen_.Draw(raster, penWidth_, ToPixel(penColor_), x0, y0, x1, y1);
}

void Canvas::FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom) {
    if (left <= 0 && top <= 0 && right >= Width() && bottom >= Height()) {
        // The whole picture is white again: nothing drawn before counts.
        drawing_.Clear();
    } else {
        const std::int64_t fromX = std::max<std::int64_t>(left, 0);
        const std::int64_t fromY = std::max<std::int64_t>(top, 0);
        const std::int64_t toX = std::min<std::int64_t>(right, Width());
        const std::int64_t toY = std::min<std::int64_t>(bottom, Height());
        if (fromX < toX && fromY < toY) {
            drawing_.Fill(QRect(static_cast<int>(fromX), static_cast<int>(fromY),
                                static_cast<int>(toX - fromX), static_cast<int>(toY - fromY)));
        }
    }
    FillWhite(left, top, right, bottom);
}

void Canvas::FillWhite(std::int64_t left, std::int64_t top, std::int64_t right,
                       std::int64_t bottom) {
    if (mode_ == Mode::Pending) {
        return;
    }
    // The raster's rows are the picture's from windowTop_ on.
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, windowTop_) - windowTop_;
    right = std::min<std::int64_t>(right, image_.width());
    bottom = std::min<std::int64_t>(bottom - windowTop_, image_.height());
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
    const QFontMetrics& metrics = CachedFont().metrics;
    return QSize(metrics.horizontalAdvance(FromCp1251(text)), metrics.ascent() + metrics.descent());
}

void Canvas::TextOut(std::int64_t x, std::int64_t y, const std::string& text) {
    WriteText(x, y, text, true);
}

void Canvas::WriteText(std::int64_t x, std::int64_t y, std::string_view text, bool record) {
    if (text.empty() || Width() <= 0 || Height() <= 0) {
        return;
    }
    const QFontMetrics& metrics = CachedFont().metrics;
    const QString unicode = FromCp1251(std::string(text));
    const std::int64_t boxWidth = metrics.horizontalAdvance(unicode);
    const std::int64_t boxHeight = metrics.ascent() + metrics.descent();
    if (x >= Width() || y >= Height() || x <= -boxWidth || y <= -boxHeight) {
        return;  // nothing of the box is on the raster
    }
    // From here x and y lie within a box's size of the raster.
    const auto left = static_cast<int>(x);
    const auto top = static_cast<int>(y);
    if (record) {
        drawing_.Text(left, top, text);
    }
    if (mode_ == Mode::Pending) {
        return;
    }
    const int rowInRaster = top - windowTop_;
    if (rowInRaster >= image_.height() || rowInRaster + boxHeight <= 0) {
        return;  // a window's rows miss the box
    }
    FillWhite(left, top, std::int64_t{left} + boxWidth, std::int64_t{top} + boxHeight);
    const std::lock_guard<std::mutex> lock(TextMutex());
    QPainter painter(&image_);
    painter.setClipRect(
        QRect(left, rowInRaster, static_cast<int>(boxWidth), static_cast<int>(boxHeight)));
    painter.setFont(CanvasFont());
    painter.setPen(Qt::black);
    painter.drawText(QPoint(left, rowInRaster + metrics.ascent()), unicode);
}

Color Canvas::Pixel(int x, int y) const {
    const QImage& raster = Image();
    const int row = y - windowTop_;
    if (x < 0 || row < 0 || x >= raster.width() || row >= raster.height()) {
        return clWhite;
    }
    return FromPixel(reinterpret_cast<const std::uint32_t*>(raster.constScanLine(row))[x]);
}

}  // namespace kurvana
