/*
 * Edits the function table by position and then passes the same change to the list, so an index
 * means the same entry in both. The editing functions check their indexes before the first write,
 * so a rejected one leaves table and list untouched. The reading functions do not throw: they
 * bound the index or clamp the count.
 */
#include "function_list/list_arrangement.h"

#include <algorithm>
#include <stdexcept>

namespace kurvana {

namespace {

void RequireEntry(const FunctionTable& table, int index, const char* operation) {
    // A FuncCount above the capacity fails for every index, even 0, because it no longer bounds
    // the array.
    if (index < 0 || index >= table.FuncCount || table.FuncCount > kFunctionCapacity) {
        throw std::out_of_range(std::string(operation) + ": no entry " + std::to_string(index));
    }
}

}  // namespace

void ReplaceFunction(FunctionTable& table, ListArrangement& list, int index,
                     const std::string& expr, Color color, std::int32_t width) {
    RequireEntry(table, index, "ReplaceFunction");
    TFuncRec& entry = table.Functions[static_cast<std::size_t>(index)];
    SetRecordText(entry.Expr, expr);
    entry.Color = color;
    entry.Width = width;
    list.ReplaceLine(index, "y=" + expr);
}

void MoveFunction(FunctionTable& table, ListArrangement& list, int from, int to) {
    RequireEntry(table, from, "MoveFunction");
    RequireEntry(table, to, "MoveFunction");
    if (from == to) {
        return;
    }
    const auto records = table.Functions.begin();
    const auto hidden = table.Hidden.begin();
    if (from < to) {
        // Moving 1 to 3 turns A B C D into A C D B: the range's first element goes to its end.
        // Hidden gets the same rotation, so each flag follows its record.
        std::rotate(records + from, records + from + 1, records + to + 1);
        std::rotate(hidden + from, hidden + from + 1, hidden + to + 1);
    } else {
        std::rotate(records + to, records + from, records + from + 1);
        std::rotate(hidden + to, hidden + from, hidden + from + 1);
    }
    list.MoveLine(from, to);
}

void SetFunctionShown(FunctionTable& table, ListArrangement& list, int index, bool shown) {
    RequireEntry(table, index, "SetFunctionShown");
    table.Hidden[static_cast<std::size_t>(index)] = !shown;
    list.SetLineShown(index, shown);
}

bool IsFunctionShown(const FunctionTable& table, int index) {
    return index >= 0 && index < std::min(table.FuncCount, kFunctionCapacity) &&
           !table.Hidden[static_cast<std::size_t>(index)];
}

FunctionTable ShownEntries(const FunctionTable& table) {
    FunctionTable shown = table;
    const int count = std::clamp(table.FuncCount, 0, kFunctionCapacity);
    int kept = 0;
    // With entry 1 of 3 hidden, entry 2 is copied to slot 1 and the count becomes 2, while slot 2
    // keeps its record.
    for (int k = 0; k < count; ++k) {
        if (!table.Hidden[static_cast<std::size_t>(k)]) {
            if (kept != k) {
                shown.Functions[static_cast<std::size_t>(kept)] =
                    table.Functions[static_cast<std::size_t>(k)];
            }
            ++kept;
        }
    }
    shown.FuncCount = kept;
    shown.Hidden.fill(false);
    return shown;
}

}  // namespace kurvana
