// How many random cases a comparison test checks: a modest number unless the
// environment variable says otherwise (tens of millions of values, or
// millions of formulas, are run by hand).
#pragma once

#include <cstdint>
#include <cstdlib>

namespace kurvana::testing {

inline std::uint64_t RandomCheckCount(std::uint64_t modest,
                                      const char* variable = "KURVANA_RANDOM_CHECKS") {
    const char* requested = std::getenv(variable);
    if (requested == nullptr || *requested == '\0') {
        return modest;
    }
    return std::strtoull(requested, nullptr, 10);
}

}  // namespace kurvana::testing
