/*
 * Both roundings are one call to the solver's TryRoundToInteger; nearest() only turns its empty
 * result into an exception, so the two agree.
 */
#include "raster/nearest.h"

#include <cstdint>

#include "engine/solver.h"

namespace kurvana {

std::optional<std::int64_t> TryNearest(long double value) {
    return solver::TryRoundToInteger(value);
}

std::int64_t nearest(long double value) {
    const std::optional<std::int64_t> rounded = TryNearest(value);
    if (!rounded) {
        throw solver::ArithmeticError(solver::ArithmeticError::Kind::InvalidOperation);
    }
    return *rounded;
}

}  // namespace kurvana
