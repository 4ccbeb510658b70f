/*
 * Ties the number writer and reader to the decimal separator, which is looked up anew at every
 * call.
 */
#include "engine/detail/number_text.h"
#include "engine/solver.h"

namespace solver {

std::string WriteNumber(long double value) {
    return number_text::WriteNumberText(value, DecimalSeparator());
}

std::optional<long double> ReadNumber(std::string_view text) {
    return number_text::ReadNumberText(text, DecimalSeparator());
}

}  // namespace solver
