// The window's two ways to the derivative of a function: «Производная» puts
// y' of the input line's text into the input line, and «Построить
// производную» in the list's context menu plots y' of the chosen listed
// function and lists it. Both use the engine's symbolic derivative.
#pragma once

#include <optional>
#include <string>

#include "function_list/function_commands.h"
#include "raster/colors.h"

namespace kurvana {

struct InputDerivative {
    std::optional<std::string> text;  // the derivative, nullopt when refused
    std::string status;               // Windows-1251
};

// «Производная»: the derivative of the input line's text. An empty line, or
// a formula the engine refuses, gives a status and no text.
InputDerivative DerivativeOfInputLine(const std::string& input);

// The colour a derivative gets, one of its own: of a round of plain colours
// that show well on white (Black, Red, Blue, Green, Purple, Teal, Maroon,
// Navy, Olive, Fuchsia), the first after color (from Red on, for a colour
// outside the round) that no listed function has; when every one is taken,
// the next after color. Never its function's colour.
Color DerivativeColor(Color color, const FunctionTable& table);

// «Построить производную»: plots the derivative of the selected listed
// function in DerivativeColor of its colour and with its width, and lists
// it, as «Построить график» would. Nothing selected, a refused formula or a
// derivative longer than a record holds gives a status and changes nothing.
void PlotDerivativeOfSelected(const FunctionCommandPorts& ports);

}  // namespace kurvana
