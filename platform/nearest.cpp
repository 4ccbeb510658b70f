#include "platform/nearest.h"

#include <cfloat>
#include <cmath>

#include "engine/solver.h"

static_assert(LDBL_MANT_DIG == 64, "nearest() relies on the 80-bit extended format");

namespace kurvana {

std::int64_t nearest(long double value) {
    using solver::ArithmeticError;
    if (!std::isfinite(value)) {
        throw ArithmeticError(ArithmeticError::Kind::InvalidOperation);
    }
    // Both the truncation and the fraction are exact in the extended format,
    // so the tie test below sees the true half; no dependence on the
    // current rounding mode.
    long double whole = std::trunc(value);
    const long double fraction = value - whole;
    const long double half = 0.5L;
    const long double step = value < 0 ? -1.0L : 1.0L;
    if (std::fabs(fraction) > half) {
        whole += step;
    } else if (std::fabs(fraction) == half && std::fmod(whole, 2.0L) != 0) {
        whole += step;
    }
    constexpr long double kLowest = -9223372036854775808.0L;  // -2^63
    constexpr long double kBeyond = 9223372036854775808.0L;   // 2^63
    if (whole < kLowest || whole >= kBeyond) {
        throw ArithmeticError(ArithmeticError::Kind::InvalidOperation);
    }
    return static_cast<std::int64_t>(whole);
}

}  // namespace kurvana
