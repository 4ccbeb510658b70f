// Which characters of a prepared text SubstituteVariable replaces.
#pragma once

#include "engine/detail/internal.h"

#include <cstddef>
#include <string_view>

namespace solver {

// The x of an occurrence of "exp" belongs to the function name.
inline bool IsExpLetter(std::string_view text, std::size_t i) {
    return text[i] == 'x' && i > 0 && text[i - 1] == 'e' && i + 1 < text.size() &&
           text[i + 1] == 'p';
}

// Whether text[i] is an occurrence of the variable letter that substitution
// replaces: every one but the x of "exp".
inline bool IsSubstituted(std::string_view text, std::size_t i, char letter) {
    return text[i] == letter && !IsExpLetter(text, i);
}

}  // namespace solver
