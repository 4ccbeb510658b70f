// Compiled formulas kept between uses, one slot per table entry: the pointer
// readout evaluates every listed formula at every move. A slot is compiled
// afresh (solver::CompileFormula) when its text changes or the decimal
// separator in force is another than the one it was prepared under, so a
// formula from the cache evaluates exactly as one compiled at that moment
// would. One thread at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/solver.h"

namespace kurvana {

class FormulaCache {
public:
    const solver::Formula& Get(std::size_t slot, std::string_view text);

private:
    struct Entry {
        std::string text;
        char separator = '\0';
        std::optional<solver::Formula> formula;
    };
    std::vector<Entry> entries_;
};

}  // namespace kurvana
