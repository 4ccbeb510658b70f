#include "view/options.h"

#include <stdexcept>
#include <string>

#include "engine/solver.h"
#include "text/codepage.h"
#include "text/integer_text.h"
#include "view/navigation.h"

namespace kurvana {

namespace {

void Redraw(PlotView& plot) {
    plot.DrawAxes();
    plot.DrawAllFunctions(false);
}

// The status text of each grid style option (UTF-8); nullptr for a code
// without an option.
const char* GridStyleMessage(std::int32_t code) {
    switch (code) {
        case 1:
            return "Стиль вспомогательных линий изменен на обычный";
        case 2:
            return "Стиль вспомогательных линий изменен на Пунктиром";
        case 4:
            return "Стиль вспомогательных линий изменен на Нет";
        default:
            return nullptr;
    }
}

// Sets one scale value from its field's text and redraws; a zero would leave
// no picture, so it is refused in a box and nothing changes. The status line
// names the new value between the two texts (UTF-8).
void ApplyScale(PlotView& plot, DialogPort& dialogs, const std::string& text,
                std::int32_t ViewState::*value, const std::string& zeroRefusal, const char* before,
                const char* after) {
    const std::int32_t number = StrToInt(text);
    if (number == 0) {
        dialogs.ShowInformation(zeroRefusal);
        return;
    }
    // A unit segment that would take a shifted origin past the limit is
    // refused as the shift itself would be.
    if (value == &ViewState::Edin &&
        !IsShiftWithinLimit(plot.View().ShiftX, plot.View().ShiftY, number)) {
        plot.Status().ShowStatus(ShiftLimitText());
        return;
    }
    plot.View().*value = number;
    plot.Status().ShowStatus(ToCp1251(before) + solver::WriteNumber(number) + ToCp1251(after));
    Redraw(plot);
}

}  // namespace

const std::string& ZeroEdinMessage() {
    static const std::string text = ToCp1251("Единичный отрезок не может быть равен нулю.");
    return text;
}

const std::string& ZeroZenaMessage() {
    static const std::string text = ToCp1251("Цена деления не может быть равна нулю.");
    return text;
}

void SetEdinFromText(PlotView& plot, DialogPort& dialogs, const std::string& edinText) {
    ApplyScale(plot, dialogs, edinText, &ViewState::Edin, ZeroEdinMessage(),
               "значение единичного отрезка изменено на ", " пикселей");
}

void SetZenaFromText(PlotView& plot, DialogPort& dialogs, const std::string& zenaText) {
    ApplyScale(plot, dialogs, zenaText, &ViewState::Zena, ZeroZenaMessage(),
               "значение цены деления изменено на ", "");
}

void SetGridStyle(PlotView& plot, std::int32_t code, bool formReady) {
    const char* const message = GridStyleMessage(code);
    if (message == nullptr) {
        throw std::invalid_argument("no grid style option has the code " + std::to_string(code));
    }
    if (!formReady) {
        return;
    }
    ApplyGridStyleCode(plot.Grid(), code);
    Redraw(plot);
    plot.Status().ShowStatus(ToCp1251(message));
}

void SetGridColor(PlotView& plot, Color color) {
    plot.Grid().PoleColor = color;
    Redraw(plot);
    plot.Status().ShowStatus(ToCp1251("Цвет вспомогательных линий изменен на ") +
                             ColorToText(color));
}

}  // namespace kurvana
