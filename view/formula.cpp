/*
 * Turns formula text into a solver::Formula in x and keeps compiled ones by slot, recompiling only
 * when the text or decimal separator differs.
 */
#include "view/formula.h"

namespace kurvana {

solver::Formula CompileFormula(std::string text) {
    static const solver::CharSet variable = [] {
        solver::CharSet set;
        set.set(static_cast<unsigned char>('x'));
        return set;
    }();
    solver::PrepareExpression(text, variable);
    return solver::Formula(std::move(text), 'x');
}

const solver::Formula& FormulaCache::Get(std::size_t slot, std::string_view text) {
    if (slot >= entries_.size()) {
        entries_.resize(slot + 1);
    }
    Entry& entry = entries_[slot];
    const char separator = solver::DecimalSeparator();
    if (!entry.formula || entry.text != text || entry.separator != separator) {
        // Emptied before compiling: if that throws, the slot holds no formula, and the next call
        // compiles again.
        entry.formula.reset();
        entry.text = text;
        entry.separator = separator;
        entry.formula.emplace(CompileFormula(std::string(text)));
    }
    return *entry.formula;
}

}  // namespace kurvana
