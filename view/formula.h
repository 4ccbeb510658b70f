// The one way the program turns a typed formula into something to evaluate:
// prepared once with the variable x in the marking set, then compiled for
// evaluation at many abscissas. A failing evaluation is a solver::Status,
// never an exception.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/solver.h"

namespace kurvana {

// The compiled form of a formula as typed.
solver::Formula CompileFormula(std::string text);

// Compiled formulas kept between uses, one slot per table entry: the pointer
// readout evaluates every listed formula at every move. A slot is compiled
// afresh when its text changes or the decimal separator in force is another
// than the one it was prepared under, so a formula from the cache evaluates
// exactly as one compiled at that moment would. One thread at a time.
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
