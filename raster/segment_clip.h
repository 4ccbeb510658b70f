// Cutting a segment to an upright box (Liang-Barsky), in extended precision:
// the one clipping the canvas, the wide pen and the vector export share.
// The box is closed, its sides included; the segment runs from (x, y) to
// (x + dx, y + dy), its points at x + t dx, y + t dy for t from 0 to 1.
#pragma once

#include <optional>

namespace kurvana {

struct ClipBox {
    long double left;
    long double top;
    long double right;
    long double bottom;

    bool Holds(long double x, long double y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

// The part of a segment in the box: t from enter to leave, with
// 0 <= enter <= leave <= 1.
struct ClipRange {
    long double enter = 0;
    long double leave = 1;
};

// The range of t whose points lie in the box; nullopt when none does. A
// segment of no length along an axis is kept or dropped whole by that axis.
std::optional<ClipRange> ClipSegment(const ClipBox& box, long double x, long double y,
                                     long double dx, long double dy);

}  // namespace kurvana
