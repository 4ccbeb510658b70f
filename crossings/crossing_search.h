// The crossing-point search: samples two expressions over the 2001 pixel
// columns around the canvas's centre column (the origin's in an unshifted
// view) and reports every sample where the curves meet or cross, as a
// result line and a canvas position. Each formula is evaluated once per
// abscissa; the values are read in the sweep's order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "function_list/function_table.h"
#include "ports/status_sink.h"
#include "view/view_state.h"

namespace kurvana {

// A search has 2001 samples and yields at most one point per sample.
constexpr int kCrossingCapacity = 2001;

// A canvas position in whole pixels, stored as doubles.
struct TCrossingPoint {
    double X = 0;  // column
    double Y = 0;  // row, growing downwards
};

// A found point as values: its abscissa and the first function's value.
struct TCrossingValue {
    double X = 0;
    long double Y = 0;
};

// Everything the crossings page keeps for the whole run.
struct CrossingsState {
    // Entry k belongs to line k of the result list: the point's canvas
    // position in the view it was found in.
    std::array<TCrossingPoint, kCrossingCapacity> CrossingPoints{};
    // The same points as values, to find them again once the view has moved.
    std::array<TCrossingValue, kCrossingCapacity> CrossingValues{};
    // The last entry the latest search filled; -1 when it found nothing.
    std::int32_t LastCrossing = -1;
    // The function table as it was when the page was last shown.
    std::array<TFuncRec, kFunctionCapacity> CrossingFuncs{};
    std::int32_t CrossingFuncCount = 0;
};

// Where the search puts its result lines (the page's result list).
class CrossingLines {
public:
    virtual ~CrossingLines() = default;
    virtual void AppendCrossingLine(const std::string& line) = 0;  // Windows-1251
};

// Sweeps the columns CenterX - 1000 ... CenterX + 1000 of the view and
// lists every crossing of first against second: the line "x ; f1(x)", its
// canvas position and its values in entry LastCrossing. A failing
// evaluation (Error or an arithmetic error) skips its sample and shows its
// message in the status line; a sample whose values lie too far off the
// canvas to be scaled is skipped silently, and a point far off is stored
// held far off on its side. What still fails (a zero scale) ends the search
// with what was found so far kept and reaches the caller. The list is not
// emptied first.
void FindCrossings(CrossingsState& state, const ViewState& view, StatusSink& status,
                   CrossingLines& lines, const std::string& first, const std::string& second);

}  // namespace kurvana
