// Reads a prepared expression (variable x) into the tree the evaluator's
// stages make of it: parentheses first, then functions, powers from the
// left, products and quotients from the left, and signed terms, with
// numbers side by side added.
#pragma once

#include "engine/detail/internal.h"

#include <string_view>

#include "engine/detail/derivative_tree.h"

namespace solver::derivative {

// The tree of prepared. Raises Error where the evaluator fails whatever x
// is: a character it never consumes, an operator without a number on
// either side, a sign before an operand, a function followed by a function
// of lower or equal rank, an empty or surplus parenthesis, a marked run
// that is no number, nesting deeper than the evaluator's; and where a run
// joins digits to x («#2x#»), whose value is no function to differentiate.
NodePtr ReadFormula(std::string_view prepared, Builder& builder);

}  // namespace solver::derivative
