// Writes a tree back as a formula that the preparation and the evaluator
// read as that tree: explicit "*", a sign only at the start of a whole or
// parenthesised part, and parentheses around every operand whose grouping
// could differ.
#pragma once

#include "engine/detail/internal.h"

#include <string>

#include "engine/detail/derivative_tree.h"

namespace solver::derivative {

// The formula of node. Raises Error when it would be longer than a
// derivative may be (a million characters).
std::string WriteFormula(const Node& node);

}  // namespace solver::derivative
