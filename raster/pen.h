// The canvas pen: what a line is drawn with.
#pragma once

#include "raster/colors.h"

namespace kurvana {

enum class PenStyle { Solid, Dotted, None };

struct Pen {
    Color color = clBlack;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    // A dotted pen paints its gaps white (the selection frame).
    bool opaqueGaps = false;

    friend bool operator==(const Pen&, const Pen&) = default;
};

}  // namespace kurvana
