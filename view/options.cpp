#include "view/options.h"

#include "engine/solver.h"
#include "platform/codepage.h"
#include "platform/integer_text.h"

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
    const std::int32_t edin = StrToInt(edinText);
    if (edin == 0) {
        dialogs.ShowInformation(ZeroEdinMessage());
        return;
    }
    plot.View().Edin = edin;
    plot.Status().ShowStatus(ToCp1251("значение единичного отрезка изменено на ") +
                             solver::WriteNumber(plot.View().Edin) + ToCp1251(" пикселей"));
    Redraw(plot);
}

void ZenaRefreshClick(PlotView& plot, DialogPort& dialogs, const std::string& zenaText) {
    const std::int32_t zena = StrToInt(zenaText);
    if (zena == 0) {
        dialogs.ShowInformation(ZeroZenaMessage());
        return;
    }
    plot.View().Zena = zena;
    plot.Status().ShowStatus(ToCp1251("значение цены деления изменено на ") +
                             solver::WriteNumber(plot.View().Zena));
    Redraw(plot);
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
