#include "view/view_state.h"

#include <limits>

#include "platform/nearest.h"
#include "view/checked_arithmetic.h"

namespace kurvana {

namespace {

using checked::Div;
using checked::Mul;

// The ends of the 64-bit range in the extended format, where they are exact.
constexpr long double kLowest = -0x1p63L;
constexpr long double kBeyond = 0x1p63L;

// Edin * value / Zena, the product first. A zero Zena fails as the division
// by zero (or 0 / 0) it is. Otherwise a result beyond the extended range is
// an infinity of its sign: a point far off every canvas, not an error.
long double Scaled(const ViewState& view, long double value) {
    if (view.Zena == 0) {
        return Div(Mul(view.Edin, value), view.Zena);
    }
    return static_cast<long double>(view.Edin) * value / static_cast<long double>(view.Zena);
}

// nearest(value), held at the end of the 64-bit range on its side when the
// value lies beyond it.
std::int64_t NearestHeld(long double value) {
    if (const std::optional<std::int64_t> rounded = NearestInRange(value)) {
        return *rounded;
    }
    return value < 0 ? kFarBefore : kFarAfter;
}

// The origin is added as a 64-bit integer; a sum beyond that range (out of
// reach for any real view) is held at the nearest end instead of wrapping.
std::int64_t AddSaturated(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

}  // namespace

std::optional<std::int64_t> NearestInRange(long double value) {
    if (value >= kBeyond || value < kLowest) {
        return std::nullopt;
    }
    return nearest(value);  // a NaN fails here
}

double OffsetToValue(const ViewState& view, std::int64_t d) {
    const long double quotient = Div(static_cast<long double>(d), view.Edin);
    return checked::ToDouble(Mul(quotient, view.Zena));
}

std::int64_t ValueToColumn(const ViewState& view, double x) {
    const std::int64_t column = NearestHeld(Scaled(view, static_cast<long double>(x)));
    return IsFarOff(column) ? column : AddSaturated(column, view.CenterX);
}

std::int64_t ValueToRow(const ViewState& view, long double y) {
    return NearestHeld(static_cast<long double>(view.CenterY) - Scaled(view, y));
}

long double ReadoutValue(const ViewState& view, std::int32_t d) {
    // The product is a 32-bit one and wraps like the original's.
    const auto hundredfold = static_cast<std::int32_t>(100u * static_cast<std::uint32_t>(d));
    const long double value = Mul(Div(hundredfold, view.Edin), view.Zena);
    return static_cast<long double>(nearest(value)) / 100.0L;
}

CrossingPositionResult CrossingPosition(const ViewState& view, double x, long double y) {
    const long double column =
        Scaled(view, static_cast<long double>(x)) + Div(view.PoleWidth, 2.0L);
    const long double row = Div(view.PoleHeight, 2.0L) - Scaled(view, y);
    return {static_cast<double>(NearestHeld(column)), static_cast<double>(NearestHeld(row))};
}

bool IsSupportedCanvasSize(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxCanvasSide && height <= kMaxCanvasSide &&
           width * height <= kMaxCanvasArea;
}

}  // namespace kurvana
