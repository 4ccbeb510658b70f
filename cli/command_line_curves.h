// The -f curves of `render`: a text with digits glued to x, or too long for
// its record, is refused on standard error and left out; the others are
// built as «Построить график» builds them, in the order given.
#pragma once

#include <span>

#include "function_list/function_commands.h"

namespace kurvana::cli {

// Returns true when a text was refused on standard error. Raises what the
// build raises, at the text that raises it.
bool PlotCommandLineCurves(const FunctionCommandPorts& ports,
                           std::span<const TypedFunction> functions);

}  // namespace kurvana::cli
