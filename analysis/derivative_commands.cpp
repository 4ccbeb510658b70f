/*
 * Forms symbolic derivatives for the input line and for the selected listed function. Both paths
 * turn a solver::Error into a status text that names the function and the reason. The list path
 * also checks the length, picks a colour not yet used where it can, and hands the derivative to
 * PlotTypedFunction as if it had been typed.
 */
#include "analysis/derivative_commands.h"

#include <algorithm>
#include <array>

#include "engine/solver.h"
#include "text/codepage.h"

namespace kurvana {

namespace {

// The characters a record's text holds.
constexpr std::size_t kRecordTextLength = 100;

// Black, Red, Blue, Green, Purple, Teal, Maroon, Navy, Olive, Fuchsia.
constexpr std::array<Color, 10> kDerivativeColors = {
    clBlack, clRed, clBlue, 0x008000, 0x800080, 0x808000, 0x000080, 0x800000, 0x008080, 0xFF00FF};

// why is Windows-1251, as the evaluator's message.
std::string RefusedText(const std::string& expr, const std::string& why) {
    return ToCp1251("Производная функции y=") + expr + ToCp1251(" не найдена: ") + why;
}

}  // namespace

InputDerivative DerivativeOfInputLine(const std::string& input) {
    InputDerivative result;
    if (input.empty()) {
        result.status = ToCp1251("Введите функцию (Проверьте данные)");
        return result;
    }
    try {
        result.text = solver::Derivative(input);
    } catch (const solver::Error& error) {
        result.status = RefusedText(input, error.what());
        return result;
    }
    result.status = ToCp1251("Производная функции y=") + input + ToCp1251(" в строке ввода");
    return result;
}

// Walks the round from the place after color, wrapping at the end, and takes the first colour no
// listed function has. Blue is at place 2, so Green at 3 is tried first. The walk stops after nine
// steps, before it would return to color itself. A colour outside the round counts as place 0, so
// Red is tried first and Black is not tried.
Color DerivativeColor(Color color, const FunctionTable& table) {
    const auto at = std::find(kDerivativeColors.begin(), kDerivativeColors.end(), color);
    // The place in the round before the first candidate.
    const std::size_t before = at == kDerivativeColors.end()
                                   ? 0
                                   : static_cast<std::size_t>(at - kDerivativeColors.begin());
    const int listed = std::clamp(table.FuncCount, 0, kFunctionCapacity);
    const auto taken = [&](Color candidate) {
        for (int k = 0; k < listed; ++k) {
            if (table.Functions[static_cast<std::size_t>(k)].Color == candidate) {
                return true;
            }
        }
        return false;
    };
    const std::size_t count = kDerivativeColors.size();
    for (std::size_t step = 1; step < count; ++step) {
        const Color candidate = kDerivativeColors[(before + step) % count];
        if (!taken(candidate)) {
            return candidate;
        }
    }
    // With the candidates all taken, a repeat is accepted: after Fuchsia at place 9, (9 + 1) % 10
    // gives 0, Black.
    return kDerivativeColors[(before + 1) % count];
}

void PlotDerivativeOfSelected(const FunctionCommandPorts& ports) {
    const std::optional<int> selected = ports.list.SelectedIndex();
    if (!selected || *selected < 0 || *selected >= ports.table.FuncCount) {
        ports.status.ShowStatus(ToCp1251("Выберите функцию в списке"));
        return;
    }
    const TFuncRec& entry = ports.table.Functions[static_cast<std::size_t>(*selected)];
    const std::string expr = GetRecordText(entry.Expr);
    std::string derivative;
    try {
        derivative = solver::Derivative(expr);
    } catch (const solver::Error& error) {
        ports.status.ShowStatus(RefusedText(expr, error.what()));
        return;
    }
    // Checked before plotting, so that a derivative too long for a record changes nothing; exactly
    // 100 characters still pass.
    if (derivative.size() > kRecordTextLength) {
        ports.status.ShowStatus(
            RefusedText(expr, ToCp1251("она длиннее 100 символов, которые вмещает список")));
        return;
    }
    // The width goes over as text, the form in which PlotTypedFunction takes it.
    PlotTypedFunction(ports, derivative, std::to_string(entry.Width),
                      DerivativeColor(static_cast<Color>(entry.Color), ports.table));
}

}  // namespace kurvana
