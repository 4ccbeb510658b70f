/*
 * Turns the optional refusal text of the typed-text checks into a yes or no, printing the text on
 * the way; no text means the expression is accepted.
 */
#include "cli/typed_refusals.h"

#include <optional>

#include "cli/console_ports.h"
#include "function_list/typed_text.h"

namespace kurvana::cli {
namespace {

bool Refused(const std::optional<std::string>& refusal) {
    if (refusal) {
        PrintErrorLine(*refusal);
    }
    return refusal.has_value();
}

}  // namespace

bool RefuseForBuild(const std::string& expression) {
    return Refused(BuildRefusal(expression));
}

bool RefuseForSearch(const std::string& expression) {
    return Refused(MissingMultiplication(expression));
}

}  // namespace kurvana::cli
