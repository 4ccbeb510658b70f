/*
 * Narrows the range of t, at first 0 to 1, by one side of the box after another, stopping once it
 * is empty.
 */
#include "raster/segment_clip.h"

#include <algorithm>

namespace kurvana {

std::optional<ClipRange> ClipSegment(const ClipBox& box, long double x, long double y,
                                     long double dx, long double dy) {
    ClipRange range;
    const auto limit = [&range](long double p, long double q) {
        // Keeps the part of the segment where p * t <= q.
        if (p == 0) {
            return q >= 0;
        }
        // With x = -5, dx = 20 and left = 0, p is -20 and q is -5, so enter becomes 0.25.
        const long double t = q / p;
        if (p < 0) {
            range.enter = std::max(range.enter, t);
        } else {
            range.leave = std::min(range.leave, t);
        }
        return range.enter <= range.leave;
    };
    if (limit(-dx, x - box.left) && limit(dx, box.right - x) && limit(-dy, y - box.top) &&
        limit(dy, box.bottom - y)) {
        return range;
    }
    return std::nullopt;
}

}  // namespace kurvana
