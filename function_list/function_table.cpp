/*
 * Adds and removes entries of the fixed-size function table while keeping the visible list in
 * step, line i for entry i. Entries 0 to FuncCount-1 stay contiguous: adding fills the slot at
 * FuncCount, and deleting shifts the later entries down. Texts go through helpers that cap the
 * count at 100, so a bad count byte cannot lead outside its field.
 */
#include "function_list/function_table.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "text/codepage.h"

namespace kurvana {

namespace {

constexpr std::size_t kMaxTextLength = 100;

// Copies the count byte and the characters only: the bytes after the text
// stay with the slot they lie in, as they would with a length-prefixed
// string assignment.
void CopyRecordText(RecordText& target, const RecordText& source) {
    const std::size_t length = std::min<std::size_t>(source[0], kMaxTextLength);
    target[0] = static_cast<std::uint8_t>(length);
    std::memmove(target.data() + 1, source.data() + 1, length);
}

}  // namespace

std::string GetRecordText(const RecordText& field) {
    const std::size_t length = std::min<std::size_t>(field[0], kMaxTextLength);
    return std::string(reinterpret_cast<const char*>(field.data() + 1), length);
}

// A text of 120 characters is stored as its first 100.
void SetRecordText(RecordText& field, const std::string& text) {
    const std::size_t length = std::min(text.size(), kMaxTextLength);
    field[0] = static_cast<std::uint8_t>(length);
    std::memcpy(field.data() + 1, text.data(), length);
}

// The 257 is written into the text and has to be changed together with kFunctionCapacity.
std::string TableFullMessage() {
    return ToCp1251("Список функций заполнен: можно построить не более 257 графиков.");
}

bool AddFunction(FunctionTable& table, ListMirror& list, const std::string& name,
                 const std::string& expr, Color color, std::int32_t width) {
    if (table.FuncCount < 0 || table.FuncCount >= kFunctionCapacity) {
        return false;
    }
    TFuncRec& slot = table.Functions[static_cast<std::size_t>(table.FuncCount)];
    SetRecordText(slot.Name, name);
    SetRecordText(slot.Expr, expr);
    slot.Color = color;
    slot.Width = width;
    table.Hidden[static_cast<std::size_t>(table.FuncCount)] = false;
    // The line shows expr in full, even where the record keeps only its first 100 characters.
    list.AppendLine("y=" + expr);
    ++table.FuncCount;
    return true;
}

void DeleteFunction(FunctionTable& table, ListMirror& list, StatusSink& status, int index) {
    if (index < 0 || index >= table.FuncCount || table.FuncCount > kFunctionCapacity) {
        throw std::out_of_range("DeleteFunction: no entry " + std::to_string(index));
    }
    list.RemoveLine(index);
    // The text must be read before the loop below overwrites this slot with the next entry.
    status.ShowStatus(ToCp1251("функция ") + GetRecordText(table.Functions[index].Expr) +
                      ToCp1251(" удалена"));
    // Runs upwards so that each entry is copied before it is overwritten. Deleting entry 1 of 4
    // copies 2 to 1 and 3 to 2, then slot 3 is emptied; deleting the last entry copies nothing.
    for (int k = index + 1; k < table.FuncCount; ++k) {
        TFuncRec& target = table.Functions[k - 1];
        const TFuncRec& source = table.Functions[k];
        CopyRecordText(target.Name, source.Name);
        CopyRecordText(target.Expr, source.Expr);
        target.Color = source.Color;
        target.Width = source.Width;
        table.Hidden[k - 1] = table.Hidden[k];
    }
    TFuncRec& last = table.Functions[table.FuncCount - 1];
    last.Name[0] = 0;
    last.Expr[0] = 0;
    table.Hidden[table.FuncCount - 1] = false;
    --table.FuncCount;
}

}  // namespace kurvana
