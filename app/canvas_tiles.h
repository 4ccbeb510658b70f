// The display list replayed at a screen's resolution, kept as tiles: a
// replay of a full list (257 curves) over a whole viewport takes far longer
// than a frame, so the replayed pixels are kept, square by square of the
// canvas, for as long as the list and the pixel ratio stay the same. A paint
// replays only the tiles it lacks (all of them in one replay) and copies
// the rest. When the list has changed (its Revision), what it gained since
// the tiles were made is painted onto them (a curve plotted, a frame drawn);
// a list cleared or given up since, or grown by more than
// kMostWordsToBringUpToDate, drops every tile.
//
// Tiles are kTileSize canvas pixels square and hold whole device pixels,
// which needs a ratio that makes kTileSize * ratio a whole number (1.25,
// 1.5, 2, 3, ...); other ratios are not tiled (Tiles() is false). The tiles
// kept never take more than kByteBudget, those used longest ago going first.
// The missing tiles of a paint are replayed on as many threads as the CPUs
// the process may run on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <QImage>
#include <QRect>
#include <QtGlobal>

#include "raster/display_list.h"

class QPainter;

namespace kurvana {

class CanvasTiles {
public:
    static constexpr int kTileSize = 128;
    // Replays of missing tiles run on at most this many threads.
    static constexpr int kMostThreads = 8;
    static constexpr std::size_t kByteBudget = std::size_t{96} << 20;
    // About a dozen curves; more is replayed afresh where it is shown.
    static constexpr std::size_t kMostWordsToBringUpToDate = std::size_t{64} << 10;

    static bool Tiles(qreal ratio);

    // Paints the rectangle of the canvas (the painter's logical coordinates
    // are the canvas's pixels) from the tiles of the drawing at the ratio,
    // replaying the missing ones first. The drawing must be complete, and
    // Tiles(ratio) true.
    void Paint(QPainter& painter, const QImage& raster, const DisplayList& drawing,
               const QRect& exposed, qreal ratio);

    // Drops every tile.
    void Forget();

    // How many tiles have been replayed since the object was made.
    std::uint64_t ReplayedTiles() const { return replayed_; }
    std::size_t KeptTiles() const { return tiles_.size(); }

    using Key = std::pair<int, int>;  // row, column

private:
    struct Tile {
        QImage image;
        std::uint64_t lastPaint = 0;
    };
    // The tile's canvas rectangle, within the raster.
    QRect TileRect(Key key) const;
    void ReplayMissing(const QImage& raster, const DisplayList& drawing,
                       const std::vector<Key>& missing);
    void Evict();
    // Paints what the drawing gained since the tiles were made onto every
    // tile kept; false where that cannot be done.
    bool BringUpToDate(const QImage& raster, const DisplayList& drawing);

    std::map<Key, Tile> tiles_;
    std::size_t bytes_ = 0;
    const DisplayList* drawing_ = nullptr;
    QSize rasterSize_;
    std::uint64_t revision_ = 0;
    DisplayList::Mark mark_;  // where the drawing stood when the tiles were made
    qreal ratio_ = 0;
    std::uint64_t paints_ = 0;
    std::uint64_t replayed_ = 0;
};

}  // namespace kurvana
