#include "view/formula.h"

#include "engine/solver.h"

namespace kurvana {

std::string PrepareFormula(std::string text) {
    static const solver::CharSet variable = [] {
        solver::CharSet set;
        set.set(static_cast<unsigned char>('x'));
        return set;
    }();
    solver::PrepareExpression(text, variable);
    return text;
}

long double EvaluateFormula(const std::string& prepared, long double x) {
    return solver::EvaluateExpression(solver::SubstituteVariable(prepared, 'x', x));
}

}  // namespace kurvana
