// How deep parenthesised parts may nest. Each level is one recursive
// evaluation; deeper nesting fails with Error instead of exhausting the stack.
#pragma once

#include "engine/detail/internal.h"

namespace solver {

inline constexpr int kMaxNestingDepth = 500;

}  // namespace solver
