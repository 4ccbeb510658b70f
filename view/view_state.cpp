#include "view/view_state.h"

#include <cmath>
#include <limits>

#include "engine/solver.h"
#include "raster/nearest.h"

namespace kurvana {

namespace {

using solver::Status;

// The ends of the 64-bit range in the extended format, where they are exact.
constexpr long double kLowest = -0x1p63L;
constexpr long double kBeyond = 0x1p63L;

// a / b and a * b in the engine's checked arithmetic, a failure set into
// status (never reset).
long double Quotient(long double a, long double b, Status& status) {
    const solver::Result<long double> quotient = solver::TryQuotient(a, b);
    if (!quotient.HasValue()) {
        status = quotient.status;
    }
    return quotient.value;
}

long double Product(long double a, long double b, Status& status) {
    const solver::Result<long double> product = solver::TryProduct(a, b);
    if (!product.HasValue()) {
        status = product.status;
    }
    return product.value;
}

// Edin * value / Zena, the product first. A zero Zena fails as the division
// by zero (or 0 / 0) it is, after an overflow of the product if there is
// one. Otherwise a result beyond the extended range is an infinity of its
// sign: a point far off every canvas, not an error.
long double Scaled(const ViewState& view, long double value, Status& status) {
    if (view.Zena == 0) {
        const long double product = Product(view.Edin, value, status);
        if (status != Status::Value) {
            return 0;
        }
        return Quotient(product, view.Zena, status);
    }
    return static_cast<long double>(view.Edin) * value / static_cast<long double>(view.Zena);
}

// nearest(value), held at the end of the 64-bit range on its side when the
// value lies beyond it; a NaN, and a half just below 2^63 that rounds up to
// it, are the invalid operations nearest() reports.
std::int64_t NearestHeld(long double value, Status& status) {
    if (value >= kBeyond || value < kLowest) {
        return value < 0 ? kFarBefore : kFarAfter;
    }
    if (const std::optional<std::int64_t> rounded = TryNearest(value)) {
        return *rounded;
    }
    status = Status::InvalidOperation;
    return 0;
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

// Where the origin lies on the canvas (CenterX - ShiftX * Edin,
// CenterY + ShiftY * Edin); within the shift limit these are far inside
// 64 bits, and exact in the extended format.
std::int64_t OriginColumn(const ViewState& view) {
    return std::int64_t{view.CenterX} - ShiftPixelsX(view);
}
std::int64_t OriginRow(const ViewState& view) {
    return std::int64_t{view.CenterY} + ShiftPixelsY(view);
}

}  // namespace

bool IsShiftWithinLimit(std::int64_t shiftX, std::int64_t shiftY, std::int32_t edin) {
    const auto within = [edin](std::int64_t shift) {
        // |shift| * |edin| <= 10^9 without forming a product that overflows.
        const std::int64_t unit = edin < 0 ? -std::int64_t{edin} : std::int64_t{edin};
        if (unit == 0) {
            return true;
        }
        return shift >= -kMaxShiftPixels / unit && shift <= kMaxShiftPixels / unit;
    };
    return within(shiftX) && within(shiftY);
}

std::optional<std::int64_t> NearestInRange(long double value) {
    if (value >= kBeyond || value < kLowest) {
        return std::nullopt;
    }
    return nearest(value);  // a NaN fails here
}

solver::Result<double> TryOffsetToValue(const ViewState& view, std::int64_t d) {
    solver::Result<double> result;
    const long double quotient = Quotient(static_cast<long double>(d), view.Edin, result.status);
    if (!result.HasValue()) {
        return result;
    }
    // |d / Edin * Zena| stays below 2^95, far within the double range.
    result.value = static_cast<double>(quotient * static_cast<long double>(view.Zena));
    return result;
}

double OffsetToValue(const ViewState& view, std::int64_t d) {
    return TryOffsetToValue(view, d).ValueOrThrow();
}

solver::Result<std::int64_t> TryValueToColumn(const ViewState& view, double x) {
    solver::Result<std::int64_t> result;
    const long double scaled = Scaled(view, static_cast<long double>(x), result.status);
    if (!result.HasValue()) {
        return result;
    }
    const std::int64_t column = NearestHeld(scaled, result.status);
    result.value = IsFarOff(column) ? column : AddSaturated(column, OriginColumn(view));
    return result;
}

std::int64_t ValueToColumn(const ViewState& view, double x) {
    return TryValueToColumn(view, x).ValueOrThrow();
}

solver::Result<std::int64_t> TryValueToRow(const ViewState& view, long double y) {
    solver::Result<std::int64_t> result;
    const long double scaled = Scaled(view, y, result.status);
    if (!result.HasValue()) {
        return result;
    }
    result.value = NearestHeld(static_cast<long double>(OriginRow(view)) - scaled, result.status);
    return result;
}

std::int64_t ValueToRow(const ViewState& view, long double y) {
    return TryValueToRow(view, y).ValueOrThrow();
}

long double ReadoutValue(const ViewState& view, std::int64_t d) {
    // Unshifted, the product is a 32-bit one and wraps like the original's.
    // Shifted, it is exact in the extended format for any offset below 2^57,
    // far beyond what the shift limit lets a pointer reach.
    const long double hundredfold =
        IsShifted(view) ? 100.0L * static_cast<long double>(d)
                        : static_cast<std::int32_t>(
                              100u * static_cast<std::uint32_t>(static_cast<std::int32_t>(d)));
    Status status = Status::Value;
    const long double quotient = Quotient(hundredfold, view.Edin, status);
    const long double value = status == Status::Value ? Product(quotient, view.Zena, status) : 0.0L;
    if (status != Status::Value) {
        solver::ThrowFailure(status);
    }
    return static_cast<long double>(nearest(value)) / 100.0L;
}

CrossingPositionResult CrossingPosition(const ViewState& view, double x, long double y) {
    Status status = Status::Value;
    const long double scaledX = Scaled(view, static_cast<long double>(x), status);
    const long double scaledY = status == Status::Value ? Scaled(view, y, status) : 0.0L;
    if (status != Status::Value) {
        solver::ThrowFailure(status);
    }
    // The origin's place first, exact: at a zero shift it is the halves
    // themselves.
    const long double column =
        scaledX + (static_cast<long double>(view.PoleWidth) / 2 - ShiftPixelsX(view));
    const long double row =
        (static_cast<long double>(view.PoleHeight) / 2 + ShiftPixelsY(view)) - scaledY;
    const std::int64_t heldColumn = NearestHeld(column, status);
    const std::int64_t heldRow = NearestHeld(row, status);
    if (status != Status::Value) {
        solver::ThrowFailure(status);
    }
    return {static_cast<double>(heldColumn), static_cast<double>(heldRow)};
}

bool IsSupportedCanvasSize(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxCanvasSide && height <= kMaxCanvasSide &&
           width * height <= kMaxCanvasArea;
}

}  // namespace kurvana
