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

// The colour a derivative gets: the next after color in a round of plain
// colours that show well on white (Black, Red, Blue, Green, Purple, Teal,
// Maroon, Navy, Olive, Fuchsia), so that it never takes its function's
// colour; Red after a colour outside the round.
Color DerivativeColor(Color color);

// «Построить производную»: plots the derivative of the selected listed
// function in DerivativeColor of its colour and with its width, and lists
// it, as «Построить график» would. Nothing selected, a refused formula or a
// derivative longer than a record holds gives a status and changes nothing.
void PlotDerivativeOfSelected(const FunctionCommandPorts& ports);

}  // namespace kurvana
