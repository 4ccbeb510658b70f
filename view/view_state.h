// The view state (canvas size, origin, scale) and the one definition of how
// function values and canvas pixels map onto each other. Every form is
// computed in 80-bit extended precision in the order of operations given
// here, and fails with solver::ArithmeticError on a division by zero, an
// invalid operation or an overflow, never with a silent infinity.
#pragma once

#include <cstdint>

namespace kurvana {

struct ViewState {
    std::int32_t Edin = 20;  // pixels per grid division
    std::int32_t Zena = 1;   // function units per grid division
    std::int32_t PoleWidth = 2000;
    std::int32_t PoleHeight = 2000;
    std::int32_t CenterX = 1000;  // canvas column of the origin
    std::int32_t CenterY = 1000;  // canvas row of the origin
};

// The integer offset d divided by Edin, then multiplied by Zena; as a double.
double OffsetToValue(const ViewState& view, std::int64_t d);
// nearest(Edin * x / Zena) + CenterX.
std::int64_t ValueToColumn(const ViewState& view, double x);
// nearest(CenterY - Edin * y / Zena): subtracted before rounding.
std::int64_t ValueToRow(const ViewState& view, long double y);
// nearest((100 * d as a 32-bit product) / Edin * Zena) / 100.
long double ReadoutValue(const ViewState& view, std::int32_t d);

struct CrossingPositionResult {
    double X;
    double Y;
};
// Column nearest(Edin * x / Zena + PoleWidth / 2), row
// nearest(PoleHeight / 2 - Edin * y / Zena), both as doubles.
CrossingPositionResult CrossingPosition(const ViewState& view, double x, long double y);

}  // namespace kurvana
