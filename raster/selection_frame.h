// The selection frame the pointer drags on the picture, in canvas pixels,
// possibly outside the canvas: what the pointer draws and records, and what
// export and printing take the inside of.
#pragma once

#include <cstdint>

namespace kurvana {

// After a release X1 <= X2 and Y1 <= Y2 (left, right, top, bottom); before
// it X1, Y1 is the press corner, and a later press elsewhere may change X1
// and Y1 alone, so a reader of the frame must not rely on that order.
struct SelectionFrame {
    std::int32_t X1 = 0;
    std::int32_t X2 = 0;
    std::int32_t Y1 = 0;
    std::int32_t Y2 = 0;
    // A frame other than a single point was drawn on release, and no click
    // has redrawn the picture since.
    bool active = false;
};

}  // namespace kurvana
