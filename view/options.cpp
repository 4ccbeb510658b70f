#include "view/options.h"

#include "engine/solver.h"
#include "text/codepage.h"
#include "text/integer_text.h"

namespace kurvana {

namespace {

void Redraw(PlotView& plot) {
    plot.DrawAxes();
    plot.DrawAllFunctions(false);
}

void ApplyStyle(PlotView& plot, bool formReady, std::int32_t code, const char* message) {
    if (!formReady) {
        return;
    }
    ApplyGridStyleCode(plot.Grid(), code);
    Redraw(plot);
    plot.Status().ShowStatus(ToCp1251(message));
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

void EdinRefreshClick(PlotView& plot, DialogPort& dialogs, const std::string& edinText) {
    ApplyScale(plot, dialogs, edinText, &ViewState::Edin, ZeroEdinMessage(),
               "значение единичного отрезка изменено на ", " пикселей");
}

void ZenaRefreshClick(PlotView& plot, DialogPort& dialogs, const std::string& zenaText) {
    ApplyScale(plot, dialogs, zenaText, &ViewState::Zena, ZeroZenaMessage(),
               "значение цены деления изменено на ", "");
}

void style1Click(PlotView& plot, bool formReady) {
    ApplyStyle(plot, formReady, 1, "Стиль вспомогательных линий изменен на обычный");
}

void style2Click(PlotView& plot, bool formReady) {
    ApplyStyle(plot, formReady, 2, "Стиль вспомогательных линий изменен на Пунктиром");
}

void style4Click(PlotView& plot, bool formReady) {
    ApplyStyle(plot, formReady, 4, "Стиль вспомогательных линий изменен на Нет");
}

void GridColorChange(PlotView& plot, Color color) {
    plot.Grid().PoleColor = color;
    Redraw(plot);
    plot.Status().ShowStatus(ToCp1251("Цвет вспомогательных линий изменен на ") +
                             ColorToText(color));
}

}  // namespace kurvana
