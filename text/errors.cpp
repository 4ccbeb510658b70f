/*
 * Closes report texts with a full stop; an empty message becomes ".".
 */
#include "text/errors.h"

namespace kurvana {

std::string ErrorReportText(const std::string& message) {
    if (!message.empty() && message.back() == '.') {
        return message;
    }
    return message + ".";
}

}  // namespace kurvana
