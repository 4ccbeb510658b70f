/*
 * Copies the table and the visible list into a snapshot, writes one back over both, and compares
 * two of them. Unused slots that are all zero at the table's end are left out on capture and
 * zeroed again on restore, so the round trip loses no record bytes. The shared cut-off also lets
 * SameList compare slot vectors directly.
 */
#include "function_list/list_snapshot.h"

#include <algorithm>
#include <cstring>

namespace kurvana {

namespace {

bool IsZero(const TFuncRec& record) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    return std::all_of(bytes, bytes + sizeof(TFuncRec), [](std::uint8_t b) { return b == 0; });
}

// Compares padding and Reserved bytes too, which a comparison by fields would miss.
bool SameBytes(const TFuncRec& first, const TFuncRec& second) {
    return std::memcmp(&first, &second, sizeof(TFuncRec)) == 0;
}

}  // namespace

ListSnapshot CaptureList(const FunctionTable& table, const RestorableListMirror& list) {
    ListSnapshot snapshot;
    const std::size_t used =
        static_cast<std::size_t>(std::clamp(table.FuncCount, 0, kFunctionCapacity));
    std::size_t kept = table.Functions.size();
    // With two functions listed and old bytes in slot 4, kept stops at 5. It never drops below
    // used, so a listed record that is all zero stays.
    while (kept > used && IsZero(table.Functions[kept - 1])) {
        --kept;
    }
    snapshot.Slots.assign(table.Functions.begin(),
                          table.Functions.begin() + static_cast<std::ptrdiff_t>(kept));
    snapshot.FuncCount = table.FuncCount;
    snapshot.Shown.resize(used);
    for (std::size_t k = 0; k < used; ++k) {
        snapshot.Shown[k] = !table.Hidden[k];
    }
    snapshot.Lines = list.Lines();
    snapshot.Selected = list.SelectedIndex();
    return snapshot;
}

void RestoreList(const ListSnapshot& snapshot, FunctionTable& table, RestorableListMirror& list) {
    const std::size_t kept = std::min(snapshot.Slots.size(), table.Functions.size());
    std::copy_n(snapshot.Slots.begin(), kept, table.Functions.begin());
    // Clears whatever later changes wrote past the stored slots.
    std::fill(table.Functions.begin() + static_cast<std::ptrdiff_t>(kept), table.Functions.end(),
              TFuncRec{});
    table.FuncCount = snapshot.FuncCount;
    for (std::size_t k = 0; k < table.Hidden.size(); ++k) {
        // Slots beyond the stored flags become not hidden.
        table.Hidden[k] = k < snapshot.Shown.size() && !snapshot.Shown[k];
    }
    list.SetLines(snapshot.Lines, snapshot.Shown, snapshot.Selected);
}

bool SameList(const ListSnapshot& first, const ListSnapshot& second) {
    return first.FuncCount == second.FuncCount && first.Lines == second.Lines &&
           first.Shown == second.Shown &&
           std::equal(first.Slots.begin(), first.Slots.end(), second.Slots.begin(),
                      second.Slots.end(), SameBytes);
}

}  // namespace kurvana
