#include "view/view_state.h"

#include <limits>

#include "platform/nearest.h"
#include "view/checked_arithmetic.h"

namespace kurvana {

namespace {

using checked::Add;
using checked::Div;
using checked::Mul;
using checked::Sub;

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

double OffsetToValue(const ViewState& view, std::int64_t d) {
    const long double quotient = Div(static_cast<long double>(d), view.Edin);
    return checked::ToDouble(Mul(quotient, view.Zena));
}

std::int64_t ValueToColumn(const ViewState& view, double x) {
    const long double scaled = Div(Mul(view.Edin, static_cast<long double>(x)), view.Zena);
    return AddSaturated(nearest(scaled), view.CenterX);
}

std::int64_t ValueToRow(const ViewState& view, long double y) {
    const long double scaled = Div(Mul(view.Edin, y), view.Zena);
    return nearest(Sub(view.CenterY, scaled));
}

long double ReadoutValue(const ViewState& view, std::int32_t d) {
    // The product is a 32-bit one and wraps like the original's.
    const auto hundredfold = static_cast<std::int32_t>(100u * static_cast<std::uint32_t>(d));
    const long double value = Mul(Div(hundredfold, view.Edin), view.Zena);
    return static_cast<long double>(nearest(value)) / 100.0L;
}

CrossingPositionResult CrossingPosition(const ViewState& view, double x, long double y) {
    const long double column =
        Add(Div(Mul(view.Edin, static_cast<long double>(x)), view.Zena), Div(view.PoleWidth, 2.0L));
    const long double row = Sub(Div(view.PoleHeight, 2.0L), Div(Mul(view.Edin, y), view.Zena));
    return {static_cast<double>(nearest(column)), static_cast<double>(nearest(row))};
}

}  // namespace kurvana
