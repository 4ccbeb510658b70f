// The view state (canvas size, origin, scale) and the one definition of how
// function values and canvas pixels map onto each other. Every form is
// computed in 80-bit extended precision in the order of operations given
// here, with the engine's checked operations. A zero scale makes the forms
// fail with solver::ArithmeticError (a division by zero, or 0 / 0 as an
// invalid operation), never with a silent infinity; the commands refuse a
// zero scale, so only a view set up by hand reaches that.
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
    std::int32_t CenterX = 1000;  // canvas column of the origin
    std::int32_t CenterY = 1000;  // canvas row of the origin

    friend bool operator==(const ViewState&, const ViewState&) = default;
};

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

// The integer offset d divided by Edin, then multiplied by Zena; as a double.
double OffsetToValue(const ViewState& view, std::int64_t d);
solver::Result<double> TryOffsetToValue(const ViewState& view, std::int64_t d);
// nearest(Edin * x / Zena) + CenterX; held far off beyond the 64-bit range.
std::int64_t ValueToColumn(const ViewState& view, double x);
solver::Result<std::int64_t> TryValueToColumn(const ViewState& view, double x);
// nearest(CenterY - Edin * y / Zena): subtracted before rounding; held far
// off beyond the 64-bit range.
std::int64_t ValueToRow(const ViewState& view, long double y);
solver::Result<std::int64_t> TryValueToRow(const ViewState& view, long double y);
// nearest((100 * d as a 32-bit product) / Edin * Zena) / 100.
long double ReadoutValue(const ViewState& view, std::int32_t d);

struct CrossingPositionResult {
    double X;
    double Y;
};
// Column nearest(Edin * x / Zena + PoleWidth / 2), row
// nearest(PoleHeight / 2 - Edin * y / Zena), both as doubles; a coordinate
// beyond the 64-bit range is held far off (kFarBefore or kFarAfter as a
// double).
CrossingPositionResult CrossingPosition(const ViewState& view, double x, long double y);

// The canvas sizes the program makes: each side 1 to 20000 pixels and at
// most 10^8 pixels in all. A larger raster would only exhaust memory.
inline constexpr std::int32_t kMaxCanvasSide = 20000;
inline constexpr std::int64_t kMaxCanvasArea = 100'000'000;
bool IsSupportedCanvasSize(std::int64_t width, std::int64_t height);

}  // namespace kurvana
