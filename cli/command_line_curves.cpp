// The curves that pass their checks are evaluated together on the drawing
// threads and drawn in their order, with every text, box and list line at
// the turn it has when each is built in turn.
#include "cli/command_line_curves.h"

#include "cli/console_ports.h"
#include "function_list/typed_text.h"

namespace kurvana::cli {

bool PlotCommandLineCurves(const FunctionCommandPorts& ports,
                           std::span<const TypedFunction> functions) {
    const EarlyRefusal refusal{.find = BuildRefusal, .show = PrintErrorLine};
    return PlotTypedFunctions(ports, functions, refusal) > 0;
}

}  // namespace kurvana::cli
