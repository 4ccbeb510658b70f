/*
 * Changes one function entry in place and then rebuilds the picture from the whole table. Table
 * and list are changed first and the redraw follows, so an exception from the change skips the
 * redraw. A newly typed text has to pass on a throwaway table before the real one is touched.
 */
#include "function_list/arrangement_commands.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace kurvana {

namespace {

// The list of a trial build, which nobody sees.
class TrialList : public ListMirror {
public:
    void AppendLine(const std::string&) override {}
    void RemoveLine(int) override {}
    std::optional<int> SelectedIndex() const override { return std::nullopt; }
};

// DrawAxes clears the canvas, while DrawAllFunctions only plots over what is there; in the other
// order the curves would be wiped.
void Redraw(const FunctionCommandPorts& ports) {
    ports.plot.DrawAxes();
    ports.plot.DrawAllFunctions(false);
}

}  // namespace

bool EditFunction(const FunctionCommandPorts& ports, ListArrangement& arrangement, int index,
                  const std::string& inputText, const std::string& widthText, Color color) {
    if (index < 0 || index >= ports.table.FuncCount) {
        throw std::out_of_range("EditFunction: no entry " + std::to_string(index));
    }
    // The build command decides on a table of its own, so that every check
    // it makes, and only what it would list, reaches the entry.
    const auto trialTable = std::make_unique<FunctionTable>();
    TrialList trialList;
    // Only the table and the list are trial ones. Status, boxes and plot are the real ports, so
    // the trial curve lands on the visible picture until Redraw clears it.
    PlotTypedFunction(
        FunctionCommandPorts{*trialTable, trialList, ports.status, ports.dialogs, ports.plot},
        inputText, widthText, color);
    if (trialTable->FuncCount != 1) {
        return false;
    }
    const TFuncRec& built = trialTable->Functions[0];
    // built.Width is already the number made from widthText, so the text is not converted again.
    ReplaceFunction(ports.table, arrangement, index, inputText, built.Color, built.Width);
    Redraw(ports);
    return true;
}

void ShowFunction(const FunctionCommandPorts& ports, ListArrangement& arrangement, int index,
                  bool shown) {
    const bool listed = index >= 0 && index < ports.table.FuncCount;
    if (listed && IsFunctionShown(ports.table, index) == shown) {
        return;
    }
    SetFunctionShown(ports.table, arrangement, index, shown);
    Redraw(ports);
}

void ReorderFunction(const FunctionCommandPorts& ports, ListArrangement& arrangement, int from,
                     int to) {
    if (from == to) {
        return;
    }
    MoveFunction(ports.table, arrangement, from, to);
    Redraw(ports);
}

}  // namespace kurvana
