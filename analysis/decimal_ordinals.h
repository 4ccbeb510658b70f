// The abscissas the engine can tell apart. The engine sees an x only through
// its number text, at most 15 significant digits, so every x it is given is
// one of the numbers m * 10^p with a 15-digit m. Counting those numbers in
// order gives each its ordinal: 0 for zero, 1, 2, ... upward from the
// smallest positive one, and the negatives mirrored. Two abscissas are
// neighbours at 15 significant digits when their ordinals differ by one, and
// halving the ordinal distance halves the count of numbers between them,
// whatever the decades: a refinement by bisection ends within 64 steps.
#pragma once

#include <cstdint>
#include <optional>

namespace kurvana {

using DecimalOrdinal = std::int64_t;

// The ordinal of the number the engine sees for value, the number text that
// the number writer makes of it. value must be finite.
DecimalOrdinal OrdinalOf(long double value);

// The extended value nearest to the number of that ordinal, which is what the
// number reader makes of its text; nullopt for the few ordinals whose numbers
// lie beyond the extended range.
std::optional<long double> ValueOfOrdinal(DecimalOrdinal ordinal);

// An ordinal between the two (both included), halving their distance: lo +
// (hi - lo) / 2 without overflow. lo <= hi.
DecimalOrdinal OrdinalBetween(DecimalOrdinal lo, DecimalOrdinal hi);

}  // namespace kurvana
