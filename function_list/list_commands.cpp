#include "function_list/function_commands.h"

#include "function_list/typed_text.h"
#include "text/codepage.h"
#include "text/integer_text.h"

namespace kurvana {

namespace {

constexpr std::int32_t kMinWidth = 1;
constexpr std::int32_t kMaxWidth = 20;

}  // namespace

void PlotTypedFunction(const FunctionCommandPorts& ports, const std::string& inputText,
                       const std::string& widthText, Color color) {
    const std::string checkData = ToCp1251("Введите функцию (Проверьте данные)");
    if (inputText.empty()) {
        ports.status.ShowStatus(checkData);
        return;
    }
    const std::int32_t width = StrToInt(widthText);
    if (width < kMinWidth || width > kMaxWidth) {
        ports.status.ShowStatus(checkData);
        return;
    }
    // A text the list cannot keep as it is, or whose digits would run into
    // x, is neither drawn nor listed.
    if (const std::optional<std::string> refusal = BuildRefusal(inputText)) {
        ports.dialogs.ShowInformation(*refusal);
        return;
    }
    // A full list refuses before anything is drawn, so the canvas never
    // shows a curve that the list does not hold.
    if (ports.table.FuncCount >= kFunctionCapacity) {
        ports.dialogs.ShowInformation(TableFullMessage());
        return;
    }
    // A drawing the user stops raises (DrawingCancelled) and lists nothing,
    // like any failure that plotting lets through.
    if (!ports.plot.DrawFunction(inputText, color, width, true)) {
        ports.dialogs.ShowError(
            ToCp1251("В области построения нет точек для данной функции. Возможно в ней "
                     "содержится ошибка."));
        return;
    }
    AddFunction(ports.table, ports.list, "function", inputText, color, width);
}

void DeleteSelectedFunction(const FunctionCommandPorts& ports) {
    const std::optional<int> selected = ports.list.SelectedIndex();
    if (!selected || *selected < 0 || *selected >= ports.table.FuncCount) {
        ports.status.ShowStatus(ToCp1251("Ничего не выбрано для удаления"));
        return;
    }
    DeleteFunction(ports.table, ports.list, ports.status, *selected);
    ports.plot.DrawAxes();
    ports.plot.DrawAllFunctions(false);
}

}  // namespace kurvana
