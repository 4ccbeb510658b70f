// The evaluator written as the plain rewriting of its working text: every
// step searches the whole text, takes its numbers out, and inserts the number
// text of the result. Slow: the oracle that the evaluator proper is checked
// against; it also measures what the plain number conversions cost.
#pragma once

#include <string>

namespace solver::reference {

enum class Conversions {
    Fast,   // the engine's own number writer and reader
    Exact,  // the snprintf/strtold references
};

// Same contract as EvaluateExpression.
long double EvaluateLiterally(const std::string& text, Conversions conversions);

}  // namespace solver::reference
