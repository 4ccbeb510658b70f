/*
 * Keeps replayed squares of the canvas in a map and puts a paint together from them. Paint first
 * decides whether the kept tiles still fit the drawing, the ratio and the raster's size, bringing
 * them up to date or dropping them. It then has the missing ones replayed, copies the tiles to the
 * painter and evicts old ones. The counter of paints ties these steps together: it stamps the
 * tiles in use, and eviction spares those with the current stamp. Helper threads work on images of
 * their own, and the map changes only on the calling thread.
 */
#include "app/canvas_tiles.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include <QPainter>
#include <QRegion>
#include <QThread>

#include "output/vector_export.h"
#include "raster/display_list.h"

namespace kurvana {
namespace {

// A canvas length in device pixels; whole wherever the tiles are used.
int DeviceLength(int canvasPixels, qreal ratio) {
    return static_cast<int>(std::lround(canvasPixels * ratio));
}

// Tiles start at multiples of kTileSize, so their device positions come out whole: at 1.5, canvas
// x 128 becomes 192.
QRect DeviceRect(const QRect& rect, qreal ratio) {
    return QRect(DeviceLength(rect.x(), ratio), DeviceLength(rect.y(), ratio),
                 DeviceLength(rect.width(), ratio), DeviceLength(rect.height(), ratio));
}

}  // namespace

bool CanvasTiles::Tiles(qreal ratio) {
    const qreal tileDevicePixels = kTileSize * ratio;
    // The tolerance absorbs floating-point error in the product. 1.25 gives 160 and passes; 1.3
    // gives 166.4 and fails.
    return ratio > 0 && std::abs(tileDevicePixels - std::round(tileDevicePixels)) < 1e-9;
}

void CanvasTiles::Forget() {
    tiles_.clear();
    bytes_ = 0;
}

QRect CanvasTiles::TileRect(Key key) const {
    // The key holds the row first: (1, 2) is the tile at x 256, y 128. Tiles at the right and
    // bottom border are cut to the raster.
    return QRect(key.second * kTileSize, key.first * kTileSize, kTileSize, kTileSize)
        .intersected(QRect(QPoint(0, 0), rasterSize_));
}

void CanvasTiles::Paint(QPainter& painter, const QImage& raster, const DisplayList& drawing,
                        const QRect& exposed, qreal ratio) {
    if (&drawing != drawing_ || ratio != ratio_ || raster.size() != rasterSize_) {
        Forget();
        drawing_ = &drawing;
        ratio_ = ratio;
        rasterSize_ = raster.size();
    } else if (drawing.Revision() != revision_ && !BringUpToDate(raster, drawing)) {
        // BringUpToDate may fail after painting some of the tiles, so none of them can be kept.
        Forget();
    }
    revision_ = drawing.Revision();
    // The mark moves along with the revision; left behind, it would have the same additions
    // painted again at the next change.
    mark_ = drawing.End();
    // Counted before the replay, so that new tiles carry the current stamp and Evict passes them
    // over.
    ++paints_;
    const QRect inside = exposed.intersected(raster.rect());
    if (inside != exposed) {
        painter.fillRect(exposed, Qt::white);  // the canvas has no pixels there
    }
    if (inside.isEmpty()) {
        return;
    }
    const int firstRow = inside.top() / kTileSize;
    // QRect's bottom is the last row it holds: y 100 with height 60 ends at 159, which gives tile
    // rows 0 and 1.
    const int lastRow = inside.bottom() / kTileSize;
    const int firstColumn = inside.left() / kTileSize;
    const int lastColumn = inside.right() / kTileSize;
    std::vector<Key> missing;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (!tiles_.contains(Key(row, column))) {
                missing.emplace_back(row, column);
            }
        }
    }
    if (!missing.empty()) {
        ReplayMissing(raster, drawing, missing);
    }
    // Each tile at a whole device pixel, rounded the same way everywhere: a
    // widget at a fractional device position would otherwise have its tiles
    // rounded apart, one device column left unpainted between them.
    const QTransform toDevice = painter.deviceTransform();
    const QTransform fromDevice = toDevice.inverted();
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const Key key(row, column);
            Tile& tile = tiles_[key];
            tile.lastPaint = paints_;
            const QPointF device = toDevice.map(QPointF(TileRect(key).topLeft()));
            // Halves go up on either side of zero: -0.5 and 191.5 become 0 and 192, still 192
            // apart. Rounding away from zero would give -1 and 192 and open a gap.
            const QPointF snapped(std::floor(device.x() + 0.5), std::floor(device.y() + 0.5));
            painter.drawImage(fromDevice.map(snapped), tile.image);
        }
    }
    Evict();
}

namespace {

struct ReplayedTile {
    CanvasTiles::Key key;
    QImage image;
};

// One replay over the rectangle that holds the tiles, its pixels limited to
// them, then cut into them.
std::vector<ReplayedTile> ReplayTiles(const QImage& raster, const DisplayList& drawing,
                                      const std::vector<CanvasTiles::Key>& keys,
                                      const std::function<QRect(CanvasTiles::Key)>& tileRect,
                                      qreal ratio) {
    QRect bounds;
    QRegion region;
    for (const CanvasTiles::Key& key : keys) {
        bounds |= tileRect(key);
        region += tileRect(key);
    }
    QImage replayed(DeviceRect(QRect(QPoint(0, 0), bounds.size()), ratio).size(),
                    QImage::Format_RGB32);
    // Set before the painter is made, so that the replay below draws in canvas units.
    replayed.setDevicePixelRatio(ratio);
    {
        QPainter painter(&replayed);
        // Missing tiles may lie apart; the clip spares the replay the pixels between them, which
        // no copy below reads.
        painter.setClipRegion(region.translated(-bounds.topLeft()));
        PaintCanvasRegion(painter, raster, &drawing, bounds);
    }
    std::vector<ReplayedTile> tiles;
    for (const CanvasTiles::Key& key : keys) {
        // QImage::copy counts in device pixels, hence the conversion of the tile's rectangle.
        QImage image =
            replayed.copy(DeviceRect(tileRect(key).translated(-bounds.topLeft()), ratio));
        image.setDevicePixelRatio(ratio);
        tiles.push_back(ReplayedTile{key, std::move(image)});
    }
    return tiles;
}

// The tiles in at most `parts` groups of neighbours: whole rows of tiles
// where there are enough rows, else runs of columns within the rows.
std::vector<std::vector<CanvasTiles::Key>> SplitAmong(std::vector<CanvasTiles::Key> keys,
                                                      int parts) {
    std::set<int> rows;
    for (const CanvasTiles::Key& key : keys) {
        rows.insert(key.first);
    }
    // Keys come from Paint row by row. With fewer rows than parts they are sorted by column first:
    // 2 rows of 8 tiles in 8 parts make 8 groups, each one column of two tiles.
    const bool byRows = static_cast<int>(rows.size()) >= parts;
    if (!byRows) {
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
            return std::pair(a.second, a.first) < std::pair(b.second, b.first);
        });
    }
    std::vector<std::vector<CanvasTiles::Key>> groups;
    const std::size_t count = keys.size();
    const auto groupCount = std::min<std::size_t>(static_cast<std::size_t>(parts), count);
    for (std::size_t g = 0; g < groupCount; ++g) {
        // Consecutive bounds meet, so no tile is lost or doubled: 10 tiles in 4 groups are cut at
        // 0, 2, 5, 7 and 10. As there are never more groups than tiles, no group is empty, and
        // without tiles the division is not reached.
        const std::size_t from = count * g / groupCount;
        const std::size_t to = count * (g + 1) / groupCount;
        groups.emplace_back(keys.begin() + static_cast<std::ptrdiff_t>(from),
                            keys.begin() + static_cast<std::ptrdiff_t>(to));
    }
    return groups;
}

}  // namespace

// The missing tiles are shared among the CPUs this process may run on, each
// group replayed on a thread of its own; the list and the raster are only
// read meanwhile (the window draws on the thread that waits here).
void CanvasTiles::ReplayMissing(const QImage& raster, const DisplayList& drawing,
                                const std::vector<Key>& missing) {
    const int threads = std::clamp(QThread::idealThreadCount(), 1, kMostThreads);
    const std::vector<std::vector<Key>> groups = SplitAmong(missing, threads);
    // Sized before any thread starts, so each thread writes its own element without a lock and the
    // vector never reallocates under them.
    std::vector<std::vector<ReplayedTile>> replayed(groups.size());
    const std::function<QRect(Key)> tileRect = [this](Key key) { return TileRect(key); };
    const auto replay = [&](std::size_t group) {
        replayed[group] = ReplayTiles(raster, drawing, groups[group], tileRect, ratio_);
    };
    std::vector<std::thread> helpers;
    // Group 0 is left to the calling thread, which would otherwise only wait.
    for (std::size_t group = 1; group < groups.size(); ++group) {
        helpers.emplace_back(replay, group);
    }
    if (!groups.empty()) {
        replay(0);
    }
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (std::vector<ReplayedTile>& group : replayed) {
        for (ReplayedTile& tile : group) {
            // The size is read before the image is moved away in the next statement.
            bytes_ += static_cast<std::size_t>(tile.image.sizeInBytes());
            tiles_[tile.key] = Tile{std::move(tile.image), paints_};
            ++replayed_;
        }
    }
}

bool CanvasTiles::BringUpToDate(const QImage& raster, const DisplayList& drawing) {
    const std::optional<std::size_t> added = drawing.WordsSince(mark_);
    if (!added || *added > kMostWordsToBringUpToDate) {
        return false;
    }
    // Tiles outside the exposed rectangle are painted too, because one revision and one mark stand
    // for all the tiles kept.
    for (auto& [key, tile] : tiles_) {
        const QRect tileRect = TileRect(key);
        QPainter painter(&tile.image);
        painter.setClipRect(QRect(QPoint(0, 0), tileRect.size()));
        if (!PaintCanvasRegionSince(painter, raster, drawing, mark_, tileRect)) {
            return false;
        }
    }
    return true;
}

void CanvasTiles::Evict() {
    // A full tile at ratio 2 takes 256 × 256 × 4 = 262144 bytes, so the budget holds 384 of them.
    // Each round drops one tile, the one with the lowest stamp; among equals the first in key
    // order goes.
    while (bytes_ > kByteBudget) {
        auto oldest = tiles_.end();
        for (auto tile = tiles_.begin(); tile != tiles_.end(); ++tile) {
            if (tile->second.lastPaint < paints_ &&
                (oldest == tiles_.end() || tile->second.lastPaint < oldest->second.lastPaint)) {
                oldest = tile;
            }
        }
        if (oldest == tiles_.end()) {
            return;  // every tile kept serves the paint just made
        }
        bytes_ -= static_cast<std::size_t>(oldest->second.image.sizeInBytes());
        tiles_.erase(oldest);
    }
}

}  // namespace kurvana
