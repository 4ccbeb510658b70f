// The function list as it stands, to be put back exactly when a change is
// taken back: the table's records byte for byte, stale slots included (a
// later build keeps a slot's padding and Reserved bytes, and a delete leaves
// the last slot's colour and width), the count, the visible lines (a built
// entry's line holds the whole typed text, which its record may have cut)
// and the selected line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "function_list/function_table.h"

namespace kurvana {

struct ListSnapshot {
    // Slots 0 .. n-1 of the table, where every slot from n on is all zero;
    // n is at least FuncCount.
    std::vector<TFuncRec> Slots;
    std::int32_t FuncCount = 0;
    std::vector<std::string> Lines;  // Windows-1251
    std::vector<bool> Shown;         // entry by entry, whether its curve is shown
    std::optional<int> Selected;
};

// A list mirror whose lines can be read back and set as a whole, which is
// what a snapshot needs beyond the three operations of the list box.
class RestorableListMirror : public ListMirror {
public:
    virtual std::vector<std::string> Lines() const = 0;
    // Replaces every line, each ticked where shown says so (a line beyond
    // it is), and selects line `selected` (none for nullopt).
    virtual void SetLines(const std::vector<std::string>& lines, const std::vector<bool>& shown,
                          std::optional<int> selected) = 0;
};

ListSnapshot CaptureList(const FunctionTable& table, const RestorableListMirror& list);

// Puts table and list back as the snapshot holds them.
void RestoreList(const ListSnapshot& snapshot, FunctionTable& table, RestorableListMirror& list);

// Whether the two hold the same list: records, count, lines and which are
// shown. The
// selection alone is no change of the list.
bool SameList(const ListSnapshot& first, const ListSnapshot& second);

}  // namespace kurvana
