#include "function_list/function_commands.h"

#include <exception>
#include <vector>

#include "function_list/typed_text.h"
#include "text/codepage.h"
#include "text/integer_text.h"

namespace kurvana {

namespace {

constexpr std::int32_t kMinWidth = 1;
constexpr std::int32_t kMaxWidth = 20;

// What the build's checks before the table make of a text: a refusal in
// the status line or in a box, or the pen width to draw with. Raises the
// width conversion's ConvertError.
struct BuildCheck {
    std::optional<std::string> status;
    std::optional<std::string> box;
    std::int32_t width = 0;

    bool Passed() const { return !status && !box; }
};

BuildCheck RefusedInStatus(const std::string& text) {
    BuildCheck check;
    check.status = text;
    return check;
}

BuildCheck CheckTypedText(const std::string& inputText, const std::string& widthText) {
    const std::string checkData = ToCp1251("Введите функцию (Проверьте данные)");
    if (inputText.empty()) {
        return RefusedInStatus(checkData);
    }
    const std::int32_t width = StrToInt(widthText);
    if (width < kMinWidth || width > kMaxWidth) {
        return RefusedInStatus(checkData);
    }
    // A text the list cannot keep as it is, or whose digits would run into
    // x, is neither drawn nor listed.
    BuildCheck check;
    check.box = BuildRefusal(inputText);
    check.width = width;
    return check;
}

// Shows what the checks refused; true when the text passed them.
bool ShowCheck(const FunctionCommandPorts& ports, const BuildCheck& check) {
    if (check.status) {
        ports.status.ShowStatus(*check.status);
    }
    if (check.box) {
        ports.dialogs.ShowInformation(*check.box);
    }
    return check.Passed();
}

// A full list refuses before anything is drawn, so the canvas never shows a
// curve that the list does not hold. True when it refused.
bool RefuseWhenFull(const FunctionCommandPorts& ports) {
    if (ports.table.FuncCount >= kFunctionCapacity) {
        ports.dialogs.ShowInformation(TableFullMessage());
        return true;
    }
    return false;
}

// Lists a curve that drew at least one point; says that one drew none.
void ListWhenDrawn(const FunctionCommandPorts& ports, const std::string& inputText, Color color,
                   std::int32_t width, bool drawn) {
    if (!drawn) {
        ports.dialogs.ShowError(
            ToCp1251("В области построения нет точек для данной функции. Возможно в ней "
                     "содержится ошибка."));
        return;
    }
    AddFunction(ports.table, ports.list, "function", inputText, color, width);
}

// One text's turn in a batch, as its checks found it before anything ran.
struct Turn {
    std::optional<std::string> early;  // the caller's refusal
    BuildCheck check;
    std::exception_ptr failure;  // what the checks raised

    bool Draws() const { return !early && !failure && check.Passed(); }
};

}  // namespace

void PlotTypedFunction(const FunctionCommandPorts& ports, const std::string& inputText,
                       const std::string& widthText, Color color) {
    const BuildCheck check = CheckTypedText(inputText, widthText);
    if (!ShowCheck(ports, check) || RefuseWhenFull(ports)) {
        return;
    }
    // A drawing the user stops raises (DrawingCancelled) and lists nothing,
    // like any failure that plotting lets through.
    ListWhenDrawn(ports, inputText, color, check.width,
                  ports.plot.DrawFunction(inputText, color, check.width, true));
}

int PlotTypedFunctions(const FunctionCommandPorts& ports, std::span<const TypedFunction> functions,
                       const EarlyRefusal& early) {
    // The checks depend on the text alone, so they are made first; a text
    // whose checks raise ends the command at its turn.
    std::vector<Turn> turns;
    turns.reserve(functions.size());
    int earlyRefused = 0;
    for (const TypedFunction& function : functions) {
        Turn& turn = turns.emplace_back();
        if (early.find) {
            turn.early = early.find(function.inputText);
            if (turn.early) {
                ++earlyRefused;
                continue;
            }
        }
        try {
            turn.check = CheckTypedText(function.inputText, function.widthText);
        } catch (...) {
            turn.failure = std::current_exception();
            break;
        }
    }
    // The turn of a text that draws nothing, the full table's included.
    const auto take = [&](std::size_t k) {
        const Turn& turn = turns[k];
        if (turn.early) {
            early.show(*turn.early);
        } else if (turn.failure) {
            std::rethrow_exception(turn.failure);
        } else if (ShowCheck(ports, turn.check)) {
            RefuseWhenFull(ports);
        }
    };
    std::size_t next = 0;
    while (next < turns.size()) {
        if (!turns[next].Draws() || ports.table.FuncCount >= kFunctionCapacity) {
            take(next++);
            continue;
        }
        const std::size_t free =
            static_cast<std::size_t>(kFunctionCapacity - ports.table.FuncCount);
        std::vector<std::size_t> batch;
        std::vector<CurveRequest> curves;
        for (std::size_t k = next; k < turns.size() && batch.size() < free; ++k) {
            if (turns[k].Draws()) {
                batch.push_back(k);
                const TypedFunction& function = functions[k];
                curves.push_back({function.inputText, function.color, turns[k].check.width});
            }
        }
        ports.plot.DrawFunctions(curves, true, [&](int b, bool drawn) {
            const std::size_t k = batch[static_cast<std::size_t>(b)];
            ListWhenDrawn(ports, functions[k].inputText, functions[k].color, turns[k].check.width,
                          drawn);
            next = k + 1;
            // The texts between this curve and the batch's next draw nothing.
            if (static_cast<std::size_t>(b) + 1 < batch.size()) {
                while (next < batch[static_cast<std::size_t>(b) + 1]) {
                    take(next++);
                }
            }
        });
    }
    return earlyRefused;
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
