/*
 * Looks up a compiled formula by slot, growing the table on demand and refilling stale entries.
 */
#include "view/formula_cache.h"

namespace kurvana {

const solver::Formula& FormulaCache::Get(std::size_t slot, std::string_view text) {
    if (slot >= entries_.size()) {
        // Growing may move the entries, so references returned earlier must not be used
        // afterwards.
        entries_.resize(slot + 1);
    }
    Entry& entry = entries_[slot];
    const char separator = solver::DecimalSeparator();
    if (!entry.formula || entry.text != text || entry.separator != separator) {
        entry.formula.reset();
        entry.text = text;
        entry.separator = separator;
        entry.formula.emplace(solver::CompileFormula(std::string(text)));
    }
    return *entry.formula;
}

}  // namespace kurvana
