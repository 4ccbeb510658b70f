// The view state (canvas size, origin, scale, origin shift) and the one
// definition of how function values and canvas pixels map onto each other.
// Every form is computed in 80-bit extended precision in the order of
// operations given here, with the engine's checked operations. A zero scale
// makes the forms fail with solver::ArithmeticError (a division by zero, or
// 0 / 0 as an invalid operation), never with a silent infinity; the
// commands refuse a zero scale, so only a view set up by hand reaches that.
//
// A value whose row or column lies beyond the 64-bit range of nearest() is a
// point far off the canvas on its side: its coordinate is held at kFarBefore
// (above or left of everything) or kFarAfter, which drawing clips like any
// other coordinate far outside the raster.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/solver.h"

namespace kurvana {

struct ViewState {
    std::int32_t Edin = 20;  // pixels per grid division
    std::int32_t Zena = 1;   // function units per grid division
    std::int32_t PoleWidth = 2000;
    std::int32_t PoleHeight = 2000;
    std::int32_t CenterX = 1000;  // canvas column of the origin of an unshifted view
    std::int32_t CenterY = 1000;  // canvas row of the origin of an unshifted view
    // The origin shift in whole grid divisions: the canvas pixel
    // (CenterX, CenterY) shows the plane point (ShiftX * Zena, ShiftY * Zena),
    // so the origin itself lies at column CenterX - ShiftX * Edin and row
    // CenterY + ShiftY * Edin. At (0, 0) every form below is the unshifted
    // one, bit for bit.
    std::int32_t ShiftX = 0;
    std::int32_t ShiftY = 0;

    friend bool operator==(const ViewState&, const ViewState&) = default;
};

// The shift in pixels along each axis: ShiftX * Edin and ShiftY * Edin,
// exact in 64 bits.
constexpr std::int64_t ShiftPixelsX(const ViewState& view) {
    return std::int64_t{view.ShiftX} * view.Edin;
}
constexpr std::int64_t ShiftPixelsY(const ViewState& view) {
    return std::int64_t{view.ShiftY} * view.Edin;
}
constexpr bool IsShifted(const ViewState& view) {
    return view.ShiftX != 0 || view.ShiftY != 0;
}

// The plane offsets of a canvas pixel: how many pixels its column lies right
// of x = 0 (X - CenterX + ShiftX * Edin) and its row above y = 0
// (CenterY - Y + ShiftY * Edin). OffsetToValue turns them into values.
constexpr std::int64_t ColumnOffset(const ViewState& view, std::int64_t column) {
    return column - view.CenterX + ShiftPixelsX(view);
}
constexpr std::int64_t RowOffset(const ViewState& view, std::int64_t row) {
    return view.CenterY - row + ShiftPixelsY(view);
}

// How far the origin may be shifted: at most 10^9 pixels along each axis.
// Within that every sampled abscissa, a double, maps back to its own column
// at any scale, and every label value fits 64 bits.
inline constexpr std::int64_t kMaxShiftPixels = 1'000'000'000;
// True when the shift (shiftX, shiftY) divisions at the unit segment edin
// stays within kMaxShiftPixels on both axes.
bool IsShiftWithinLimit(std::int64_t shiftX, std::int64_t shiftY, std::int32_t edin);

inline constexpr std::int64_t kFarBefore = std::numeric_limits<std::int64_t>::min();
inline constexpr std::int64_t kFarAfter = std::numeric_limits<std::int64_t>::max();

// True for a coordinate held far off the canvas.
constexpr bool IsFarOff(std::int64_t coordinate) {
    return coordinate == kFarBefore || coordinate == kFarAfter;
}

// nearest(value), or nullopt when the rounded value lies beyond the 64-bit
// range (an infinity included). A NaN still fails as an invalid operation.
std::optional<std::int64_t> NearestInRange(long double value);

// The forms below raise an arithmetic failure as solver::ArithmeticError;
// the Try forms return it in a solver::Result, for the per-sample work of a
// redraw.

// The integer plane offset d (ColumnOffset, RowOffset) divided by Edin,
// then multiplied by Zena; as a double.
double OffsetToValue(const ViewState& view, std::int64_t d);
solver::Result<double> TryOffsetToValue(const ViewState& view, std::int64_t d);
// nearest(Edin * x / Zena) + the origin's column (CenterX - ShiftX * Edin);
// held far off beyond the 64-bit range.
std::int64_t ValueToColumn(const ViewState& view, double x);
solver::Result<std::int64_t> TryValueToColumn(const ViewState& view, double x);
// nearest(the origin's row (CenterY + ShiftY * Edin) - Edin * y / Zena):
// subtracted before rounding; held far off beyond the 64-bit range.
std::int64_t ValueToRow(const ViewState& view, long double y);
solver::Result<std::int64_t> TryValueToRow(const ViewState& view, long double y);
// nearest((100 * d) / Edin * Zena) / 100 for the plane offset d. In an
// unshifted view 100 * d is the 32-bit product of d's low 32 bits, which
// wraps; a shifted view reaches offsets whose hundredfold lies beyond 32
// bits, so there it is the exact product in extended precision.
long double ReadoutValue(const ViewState& view, std::int64_t d);

struct CrossingPositionResult {
    double X;
    double Y;
};
// Column nearest(Edin * x / Zena + (PoleWidth / 2 - ShiftX * Edin)), row
// nearest((PoleHeight / 2 + ShiftY * Edin) - Edin * y / Zena), both as
// doubles; a coordinate beyond the 64-bit range is held far off (kFarBefore
// or kFarAfter as a double).
CrossingPositionResult CrossingPosition(const ViewState& view, double x, long double y);

// The canvas sizes the program makes: each side 1 to 20000 pixels and at
// most 10^8 pixels in all. A larger raster would only exhaust memory.
inline constexpr std::int32_t kMaxCanvasSide = 20000;
inline constexpr std::int64_t kMaxCanvasArea = 100'000'000;
bool IsSupportedCanvasSize(std::int64_t width, std::int64_t height);

}  // namespace kurvana
