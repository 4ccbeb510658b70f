// Rounding to the nearest integer with an exact half going to the even
// neighbour, as a signed 64-bit integer.
#pragma once

#include <cstdint>
#include <optional>

namespace kurvana {

// Throws solver::ArithmeticError (invalid operation) for a NaN or a value
// outside the 64-bit range.
std::int64_t nearest(long double value);

// The same rounding for callers that go on after a failure: nullopt where
// nearest() throws.
std::optional<std::int64_t> TryNearest(long double value);

}  // namespace kurvana
