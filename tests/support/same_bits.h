// Whether two 80-bit values are the same to the bit: the ten bytes of the
// value, not the padding the type carries in memory.
#pragma once

#include <cstring>

namespace kurvana::testing {

inline bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

}  // namespace kurvana::testing
