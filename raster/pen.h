// The canvas pen: what a line is drawn with, and the dot pattern of a dotted
// pen.
#pragma once

#include <cstdint>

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

// The dot pattern: of every kDotPeriod pixel steps along a line's major
// axis, the first kDotOn are painted in the pen's colour and the rest are
// the gap. The pattern's position (its phase, 0 .. kDotPeriod - 1) runs on
// from one segment to the next.
inline constexpr int kDotOn = 3;
inline constexpr int kDotPeriod = 6;

// Only a dotted 1-pixel pen draws dots; a wider dotted pen draws solid.
constexpr bool DrawsDots(const Pen& pen) {
    return pen.style == PenStyle::Dotted && pen.width <= 1;
}

// The pattern's position after the given number of pixel steps from phase.
constexpr int DotPhaseAfter(int phase, std::uint64_t steps) {
    return static_cast<int>((static_cast<std::uint64_t>(phase) + steps % kDotPeriod) % kDotPeriod);
}

}  // namespace kurvana
