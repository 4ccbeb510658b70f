#include <atomic>
#include <clocale>
#include <stdexcept>

#include "engine/solver.h"

namespace solver {

namespace {

// '\0' while the locale's separator is in force.
std::atomic<char> chosenSeparator{'\0'};

bool IsUsableSeparator(char separator) {
    return separator == '.' || separator == ',';
}

}  // namespace

char DecimalSeparator() {
    const char chosen = chosenSeparator.load(std::memory_order_relaxed);
    if (chosen != '\0') {
        return chosen;
    }
    // A locale whose separator is not a single "." or "," (a multi-byte
    // character, say) would make number texts ambiguous; such locales get ".".
    const std::lconv* conventions = std::localeconv();
    const char* point = conventions != nullptr ? conventions->decimal_point : nullptr;
    if (point != nullptr && IsUsableSeparator(point[0]) && point[1] == '\0') {
        return point[0];
    }
    return '.';
}

void SetDecimalSeparator(char separator) {
    if (separator != '\0' && !IsUsableSeparator(separator)) {
        throw std::invalid_argument("The decimal separator must be \".\" or \",\"");
    }
    chosenSeparator.store(separator, std::memory_order_relaxed);
}

}  // namespace solver
