// Sets the engine's decimal separator for one test and restores the
// locale's afterwards.
#pragma once

#include <string>

#include "engine/solver.h"

namespace kurvana::testing {

class SeparatorGuard {
public:
    explicit SeparatorGuard(char separator) { solver::SetDecimalSeparator(separator); }
    ~SeparatorGuard() { solver::SetDecimalSeparator('\0'); }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;
};

// A text written with "." as the separator, in the given separator.
inline std::string WithSeparator(std::string text, char separator) {
    for (char& character : text) {
        if (character == '.') {
            character = separator;
        }
    }
    return text;
}

}  // namespace kurvana::testing
