// The separator set by SetDecimalSeparator, for callers that check it on
// every evaluation: one relaxed load, and DecimalSeparator() only while the
// locale's separator is in force.
#pragma once

#include "engine/detail/internal.h"

#include <atomic>

#include "engine/solver.h"

namespace solver::chosen_separator {

// '\0' while the locale's separator is in force.
extern std::atomic<char> value;

inline char Current() {
    const char set = value.load(std::memory_order_relaxed);
    return set != '\0' ? set : DecimalSeparator();
}

}  // namespace solver::chosen_separator
