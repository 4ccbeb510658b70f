/*
 * Turns a display list into pieces, each with a bounding box, and then paints bands of the picture
 * from those pieces. The constructor fixes the band height, replays the list through Collector to
 * fill pieces_, pens_ and farLines_, and then builds an index from bands to pieces. DrawBand walks
 * one band's slice of that index and hands its pieces to the canvas's Paint calls. ColorsDrawn
 * reads the same boxes without drawing. Later items paint over earlier ones, so pieces_ and each
 * band's slice keep the replay order.
 */
#include "raster/banded_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <span>

#include "raster/canvas.h"

namespace kurvana {
namespace {

// About this many pixels a band: a band's raster stays in the caches.
constexpr std::int64_t kBandPixels = 128 * 1024;
constexpr int kRowMultiple = 16;  // whole JPEG MCU rows
constexpr int kMaxBandRows = 256;
// A piece of a run holds at most this many segments, and spans at most a
// band's rows unless one segment does.
constexpr std::size_t kMaxPieceSegments = 32;

// Saturates instead of wrapping. A right edge of 2147483647 plus a reach of 2 would wrap to a
// negative number, and bandsOf would then drop the piece as lying left of the picture.
std::int32_t ClampTo32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Lives only while the constructor runs and appends straight to the drawing's vectors. bandRows_
// must be set before the replay, because Polyline cuts runs by it.
class BandedDrawing::Collector : public DrawingVisitor {
public:
    explicit Collector(BandedDrawing& drawing) : drawing_(drawing) {}

    void Polyline(const Pen& pen, int dotPhase, std::span<const std::int32_t> xy) override {
        const std::uint32_t penIndex = PenIndex(pen);
        // Everything a pen covers lies within its reach of a segment's ends.
        const std::int64_t reach = pen.width / 2 + 2;
        const bool dotted = DrawsDots(pen);
        const std::size_t points = xy.size() / 2;
        std::size_t start = 0;
        int phase = dotPhase;
        // A run of fewer than two points has no segment and gives no piece.
        while (start + 1 < points) {
            std::int64_t minX = xy[2 * start];
            std::int64_t maxX = minX;
            std::int64_t minY = xy[2 * start + 1];
            std::int64_t maxY = minY;
            std::size_t end = start;
            int endPhase = phase;
            while (end + 1 < points && end - start < kMaxPieceSegments) {
                const std::int64_t x = xy[2 * (end + 1)];
                const std::int64_t y = xy[2 * (end + 1) + 1];
                // The test end > start lets the first segment in however tall it is, so each pass
                // advances. With 128-row bands and points at rows 0, 100 and 200, the second
                // segment would make the span 200, so the run is cut at row 100.
                if (end > start && std::max(maxY, y) - std::min(minY, y) > drawing_.bandRows_) {
                    break;
                }
                // A band may skip the pieces before this one, so each piece needs its own starting
                // phase. A thin line draws as many pixels as its longer axis has steps: a segment
                // from (0, 0) to (10, 4) moves the pattern on by 10.
                if (dotted) {
                    const std::int64_t steps =
                        std::max(std::abs(x - xy[2 * end]), std::abs(y - xy[2 * end + 1]));
                    endPhase = DotPhaseAfter(endPhase, static_cast<std::uint64_t>(steps));
                }
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
                ++end;
            }
            Piece piece;
            piece.kind = Kind::Polyline;
            piece.dotPhase = static_cast<std::uint8_t>(dotted ? phase : 0);
            piece.pen = penIndex;
            piece.count = static_cast<std::uint32_t>(end - start + 1);
            // Borrowed, not copied: the piece points into the list's own coordinates.
            piece.data = xy.data() + 2 * start;
            piece.left = ClampTo32(minX - reach);
            piece.top = ClampTo32(minY - reach);
            piece.right = ClampTo32(maxX + reach);
            piece.bottom = ClampTo32(maxY + reach);
            drawing_.pieces_.push_back(piece);
            // The next piece starts at the point this one ended on, so the segment between them is
            // not lost. A 1-pixel line leaves out its end point, so the shared pixel is not drawn
            // twice.
            start = end;
            phase = endPhase;
        }
    }

    void FarLine(const Pen& pen, int dotPhase, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                 std::int64_t y1) override {
        Piece piece;
        piece.kind = Kind::FarLine;
        piece.dotPhase = static_cast<std::uint8_t>(dotPhase);
        piece.pen = PenIndex(pen);
        // For a far line count holds the index into farLines_, taken before the push; DrawBand
        // reads it from there.
        piece.count = static_cast<std::uint32_t>(drawing_.farLines_.size());
        drawing_.farLines_.push_back({x0, y0, x1, y1});
        // Wherever it may pass.
        piece.left = std::numeric_limits<std::int32_t>::min();
        piece.top = std::numeric_limits<std::int32_t>::min();
        piece.right = std::numeric_limits<std::int32_t>::max();
        piece.bottom = std::numeric_limits<std::int32_t>::max();
        drawing_.pieces_.push_back(piece);
    }

    void Fill(const QRect& rect) override {
        Piece piece;
        piece.kind = Kind::Fill;
        piece.left = rect.left();
        piece.top = rect.top();
        // QRect's right() and bottom() are the last column and row inside, which matches the
        // inclusive box of a piece.
        piece.right = rect.right();
        piece.bottom = rect.bottom();
        drawing_.pieces_.push_back(piece);
    }

    void Text(std::int32_t x, std::int32_t y, std::string_view text) override {
        const QSize box = Canvas::TextExtent(std::string(text));
        Piece piece;
        piece.kind = Kind::Text;
        piece.count = static_cast<std::uint32_t>(text.size());
        piece.data = text.data();
        piece.left = x;
        piece.top = y;
        // One column and one row past the box, which costs at most a needless visit: a box 13 rows
        // high at row 3 gets bottom 16 and is also listed for a band starting at row 16, where
        // WriteText returns early.
        piece.right = ClampTo32(std::int64_t{x} + box.width());
        piece.bottom = ClampTo32(std::int64_t{y} + box.height());
        drawing_.pieces_.push_back(piece);
    }

private:
    std::uint32_t PenIndex(const Pen& pen) {
        // Only the latest pen is compared, so a pen that comes back after another one is stored
        // again.
        if (drawing_.pens_.empty() || !(drawing_.pens_.back() == pen)) {
            drawing_.pens_.push_back(pen);
        }
        return static_cast<std::uint32_t>(drawing_.pens_.size() - 1);
    }

    BandedDrawing& drawing_;
};

BandedDrawing::BandedDrawing(const DisplayList& drawing, int width, int height, int bandRows)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    // Rounded down to whole multiples of 16, then clamped: a width of 1000 gives 131, so 128 rows;
    // a width of 10000 gives 13, which rounds to 0 and is raised to 16.
    const std::int64_t rows = kBandPixels / std::max(width_, 1) / kRowMultiple * kRowMultiple;
    bandRows_ = bandRows > 0
                    ? bandRows
                    : static_cast<int>(std::clamp<std::int64_t>(rows, kRowMultiple, kMaxBandRows));
    const int bands = (height_ + bandRows_ - 1) / bandRows_;
    Collector collector(*this);
    drawing.Replay(collector);

    // Each piece goes to the bands its rows reach, in drawing order.
    const auto bandsOf = [&](const Piece& piece, int& first, int& last) {
        if (piece.bottom < 0 || piece.top >= height_ || piece.right < 0 || piece.left >= width_) {
            return false;
        }
        first = std::max(piece.top, 0) / bandRows_;
        last = std::min(piece.bottom, height_ - 1) / bandRows_;
        return true;
    };
    // A counting sort. Counts go one slot high, so the running sum turns them into starts: counts
    // of 2, 0 and 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5, where band 1 is empty.
    bandStart_.assign(static_cast<std::size_t>(bands) + 1, 0);
    for (const Piece& piece : pieces_) {
        int first = 0;
        int last = 0;
        if (bandsOf(piece, first, last)) {
            for (int band = first; band <= last; ++band) {
                ++bandStart_[static_cast<std::size_t>(band) + 1];
            }
        }
    }
    for (std::size_t band = 1; band < bandStart_.size(); ++band) {
        bandStart_[band] += bandStart_[band - 1];
    }
    bandPieces_.resize(bandStart_.back());
    // Write cursors, one per band, advanced in a copy so that bandStart_ keeps the starts.
    std::vector<std::uint32_t> filled(bandStart_.begin(), bandStart_.end() - 1);
    for (std::size_t index = 0; index < pieces_.size(); ++index) {
        int first = 0;
        int last = 0;
        if (bandsOf(pieces_[index], first, last)) {
            for (int band = first; band <= last; ++band) {
                bandPieces_[filled[static_cast<std::size_t>(band)]++] =
                    static_cast<std::uint32_t>(index);
            }
        }
    }
}

BandedDrawing::~BandedDrawing() = default;

void BandedDrawing::DrawBand(Canvas& window, int band) const {
    // Comes before the range check, so a band number out of range still leaves the window white.
    window.MoveWindow(band * bandRows_);
    if (band < 0 || band >= BandCount()) {
        return;
    }
    for (std::uint32_t at = bandStart_[static_cast<std::size_t>(band)];
         at < bandStart_[static_cast<std::size_t>(band) + 1]; ++at) {
        const Piece& piece = pieces_[bandPieces_[at]];
        switch (piece.kind) {
            case Kind::Polyline:
                window.PaintPolyline(
                    pens_[piece.pen], piece.dotPhase,
                    std::span<const std::int32_t>(static_cast<const std::int32_t*>(piece.data),
                                                  2 * std::size_t{piece.count}));
                break;
            case Kind::FarLine: {
                const FarLine& line = farLines_[piece.count];
                window.PaintFarLine(pens_[piece.pen], piece.dotPhase, line.x0, line.y0, line.x1,
                                    line.y1);
                break;
            }
            case Kind::Fill:
                window.PaintFill(
                    QRect(QPoint(piece.left, piece.top), QPoint(piece.right, piece.bottom)));
                break;
            case Kind::Text:
                window.PaintText(
                    piece.left, piece.top,
                    std::string_view(static_cast<const char*>(piece.data), piece.count));
                break;
        }
    }
}

// Judges by bounding boxes, so it may list a colour that no pixel in the region has; a far line
// counts for every region that is not empty.
std::vector<std::uint32_t> BandedDrawing::ColorsDrawn(const QRect& region) const {
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    constexpr std::uint32_t kBlack = 0x000000;  // the texts
    std::vector<std::uint32_t> colors{kWhite};
    const QRect visible = region.intersected(QRect(0, 0, width_, height_));
    if (visible.isEmpty()) {
        return colors;
    }
    std::vector<bool> penUsed(pens_.size(), false);
    bool text = false;
    for (const Piece& piece : pieces_) {
        if (piece.bottom < visible.top() || piece.top > visible.bottom() ||
            piece.right < visible.left() || piece.left > visible.right()) {
            continue;
        }
        if (piece.kind == Kind::Polyline || piece.kind == Kind::FarLine) {
            penUsed[piece.pen] = true;
        } else if (piece.kind == Kind::Text) {
            text = true;
        }
    }
    if (text) {
        colors.push_back(kBlack);
    }
    for (std::size_t k = 0; k < pens_.size(); ++k) {
        // A pen of style None paints nothing, so its colour is left out. The mask drops the 0xFF
        // top byte that PixelOf sets.
        if (penUsed[k] && pens_[k].style != PenStyle::None) {
            colors.push_back(Canvas::PixelOf(pens_[k].color) & 0xFFFFFFu);
        }
    }
    std::sort(colors.begin(), colors.end());
    // unique removes only neighbouring duplicates, hence the sort. Repeats come from pens stored
    // twice, pens sharing a colour, or a black pen beside a text.
    colors.erase(std::unique(colors.begin(), colors.end()), colors.end());
    return colors;
}

}  // namespace kurvana
