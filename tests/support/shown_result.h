// How the engine suites show a result in a message or a table: the number
// text of its value, or the message of its failure.
#pragma once

#include <string>

#include "engine/solver.h"

namespace kurvana::testing {

inline std::string Shown(const solver::Result<long double>& result) {
    return result.HasValue() ? solver::WriteNumber(result.value)
                             : solver::StatusMessage(result.status);
}

}  // namespace kurvana::testing
