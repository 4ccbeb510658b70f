/*
 * Keeps the tooltips in one constant table and applies them to a window by object name.
 * SetToolTips walks the table and looks each control up, while MainWindowToolTips lends the same
 * table to callers for reading. Nothing is changed in the table at run time, so the calls may come
 * in any order, but the controls must exist and have their names before SetToolTips runs.
 */
#include "app/tooltips.h"

#include <QString>
#include <QWidget>

namespace kurvana {
namespace {

// The first string must match the control's object name exactly, including case. When a control is
// renamed, its row has to follow, because a name that is not found goes unreported. The order of
// the rows has no effect as long as the names differ.
constexpr ToolTip kToolTips[] = {
    {"InputString",
     "Функция: выражение с переменной x, например sin(x)*2 или x^2-3.\n"
     "Enter — построить график"},
    {"FuncColor", "Цвет линии, которой будет построен график"},
    {"FuncWidth", "Толщина линии графика в пикселях, от 1 до 20.\nEnter — построить график"},
    {"Build",
     "Построить график введённой функции и добавить её в список\n"
     "(Enter в строке ввода или в поле «Толщина»)"},
    {"ClearInputLine", "Стереть текст в строке ввода"},
    {"FunctionList", "Построенные функции.\nDelete — удалить выделенную"},
    {"DeleteSelected",
     "Удалить выделенную функцию из списка и перестроить картинку\n(Delete в списке графиков)"},
    {"ReBuildAll", "Заново построить на чистом поле все функции списка"},
    {"ClearPoleButton", "Оставить на картинке только оси и сетку; список не меняется"},
    {"FindCrossingsButton", "Перейти на страницу «Пересечения» (Ctrl+Tab — следующая страница)"},
    {"EdinEdit", "Единичный отрезок: сколько пикселей в одном делении сетки.\nEnter — применить"},
    {"EdinRefresh", "Применить единичный отрезок и перестроить картинку\n(Enter в поле)"},
    {"ZenaEdit", "Цена деления: сколько единиц функции в одном делении сетки.\nEnter — применить"},
    {"ZenaRefresh", "Применить цену деления и перестроить картинку\n(Enter в поле)"},
    {"style1", "Вспомогательные линии сплошные"},
    {"style2", "Вспомогательные линии пунктиром"},
    {"style4", "Без вспомогательных линий"},
    {"GridColor", "Цвет вспомогательных линий сетки"},
    {"SaveOptions", "Записывать масштаб и вид сетки в файл настроек при выходе"},
    {"FirstFunc", "Первая функция: выберите её из списка или введите выражение"},
    {"SecondFunc", "Вторая функция: выберите её из списка или введите выражение"},
    {"Button1", "Найти точки, в которых пересекаются графики двух функций"},
    {"CrossingsList", "Найденные точки пересечения; выбранная точка показывается на картинке"},
    {"EndCrossing", "Закончить поиск и вернуться на страницу «Построение»"},
};

}  // namespace

// The span points into the static table, so it stays valid for the whole run and the caller has
// nothing to free.
std::span<const ToolTip> MainWindowToolTips() {
    return kToolTips;
}

void SetToolTips(QWidget& window) {
    for (const ToolTip& tip : kToolTips) {
        // The search goes through children at every depth, but does not include the window itself.
        // A missing control is skipped and the rest still get their texts.
        if (auto* control = window.findChild<QWidget*>(QString::fromLatin1(tip.control))) {
            control->setToolTip(QString::fromUtf8(tip.text));
        }
    }
}

}  // namespace kurvana
