#include <atomic>
#include <clocale>
#include <stdexcept>

#include "engine/detail/separator.h"
#include "engine/solver.h"

namespace solver {

std::atomic<char> chosen_separator::value{'\0'};

namespace {

bool IsUsableSeparator(char separator) {
    return separator == '.' || separator == ',';
}

}  // namespace

char DecimalSeparator() {
    const char chosen = chosen_separator::value.load(std::memory_order_relaxed);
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
    chosen_separator::value.store(separator, std::memory_order_relaxed);
}

}  // namespace solver
