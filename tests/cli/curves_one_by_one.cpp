// The -f curves built one at a time, each through «Построить график» with
// its own drawing: the order the batch must match. Linked in place of
// cli/command_line_curves.cpp into the program the command-line tests
// compare kurvana3-cli with.
#include "cli/command_line_curves.h"
#include "cli/typed_refusals.h"

namespace kurvana::cli {

bool PlotCommandLineCurves(const FunctionCommandPorts& ports,
                           std::span<const TypedFunction> functions) {
    bool refused = false;
    for (const TypedFunction& function : functions) {
        if (RefuseForBuild(function.inputText)) {
            refused = true;
            continue;
        }
        PlotTypedFunction(ports, function.inputText, function.widthText, function.color);
    }
    return refused;
}

}  // namespace kurvana::cli
