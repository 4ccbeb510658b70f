// Rearranging the function table in place: an entry replaced where it stands,
// an entry moved to another place in the drawing order, an entry shown or
// hidden. Each keeps the visible list in step, so line i is still entry i.
// Plain operations without a redraw or a status text: the commands
// (arrangement_commands.h) and anything that replays a change call them.
#pragma once

#include <cstdint>
#include <string>

#include "function_list/function_table.h"
#include "raster/colors.h"

namespace kurvana {

// What rearranging needs of the visible list beside appending and removing.
class ListArrangement {
public:
    virtual ~ListArrangement() = default;
    // The text of line index becomes line (Windows-1251).
    virtual void ReplaceLine(int index, const std::string& line) = 0;
    // Line from becomes line to; the lines between close up in their order.
    virtual void MoveLine(int from, int to) = 0;
    // The line's check box: ticked while its entry is shown.
    virtual void SetLineShown(int index, bool shown) = 0;
};

// Entry index takes the expression (its first 100 characters), the colour
// and the width, and its line reads "y=" + expr (the whole text). Its Name,
// padding and Reserved bytes and whether it is shown stay as they are. An
// index outside 0..FuncCount-1 throws std::out_of_range and changes nothing.
void ReplaceFunction(FunctionTable& table, ListArrangement& list, int index,
                     const std::string& expr, Color color, std::int32_t width);

// Entry from, its whole record and whether it is shown, becomes entry to;
// the entries between move up or down by one, so the records stay byte for
// byte, only in another order. An index outside 0..FuncCount-1 throws
// std::out_of_range and changes nothing.
void MoveFunction(FunctionTable& table, ListArrangement& list, int from, int to);

// Shows or hides entry index, with its line's check box. An index outside
// 0..FuncCount-1 throws std::out_of_range and changes nothing.
void SetFunctionShown(FunctionTable& table, ListArrangement& list, int index, bool shown);

// Whether entry index is listed and shown.
bool IsFunctionShown(const FunctionTable& table, int index);

// The table as the picture shows it: the shown entries in their order, as
// whole records, and their count; the slots after them as the table holds
// them. With no entry hidden, the very table.
FunctionTable ShownEntries(const FunctionTable& table);

}  // namespace kurvana
