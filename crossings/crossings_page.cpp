#include "crossings/crossings_page.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "function_list/list_arrangement.h"
#include "raster/nearest.h"
#include "text/codepage.h"

namespace kurvana {

namespace {

// A stored point coordinate as a scroll target. The coordinates are whole
// numbers but a row can lie far beyond the 32-bit range; such a point is
// taken to the nearest end of that range, so the viewport scrolls to the
// edge on the point's side instead of to a wrapped position.
std::int32_t ScrollCoordinate(double value) {
    constexpr long double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr long double kHighest = std::numeric_limits<std::int32_t>::max();
    const long double held = std::clamp(static_cast<long double>(value), kLowest, kHighest);
    return static_cast<std::int32_t>(nearest(held));
}

}  // namespace

const CrossingsPrompts& CrossingsPagePrompts() {
    static const CrossingsPrompts prompts{ToCp1251("Выберите первую функцию"),
                                          ToCp1251("Выберите вторую функцию"),
                                          ToCp1251("Выберите функции из списков")};
    return prompts;
}

void FillCrossingLists(CrossingsState& state, CrossingsPagePort& port, std::int32_t count,
                       const std::array<TFuncRec, kFunctionCapacity>& table) {
    state.CrossingFuncs = table;
    state.CrossingFuncCount = count;
    // The table never holds more than its capacity; a larger count must not
    // read beyond the snapshot.
    const std::int32_t used = std::min(count, kFunctionCapacity);
    for (std::int32_t k = 0; k < used; ++k) {
        const std::string expr = GetRecordText(state.CrossingFuncs[k].Expr);
        port.AddItem(CrossingSelector::FirstFunc, expr);
        port.AddItem(CrossingSelector::SecondFunc, expr);
    }
}

void ResetCrossings(CrossingsState& state, CrossingsPagePort& port) {
    port.ClearItems(CrossingSelector::FirstFunc);
    port.ClearItems(CrossingSelector::SecondFunc);
    port.ClearCrossingsList();
    port.SetText(CrossingSelector::FirstFunc, CrossingsPagePrompts().firstFunc);
    port.SetText(CrossingSelector::SecondFunc, CrossingsPagePrompts().secondFunc);
    state.CrossingPoints.fill(TCrossingPoint{});
    state.CrossingValues.fill(TCrossingValue{});
}

void CrossingsPage::OpenCrossingsPage() {
    port_.SetActivePage(CrossingsPageChoice::PageCrossings);
    status_.ShowStatus(CrossingsPagePrompts().chooseFunctions);
}

void CrossingsPage::FillSelectors() {
    // The selectors offer the curves of the picture: hidden entries stay out.
    const auto shown = std::make_unique<FunctionTable>(ShownEntries(table_));
    FillCrossingLists(state_, port_, shown->FuncCount, shown->Functions);
}

void CrossingsPage::ResetPage() {
    ResetCrossings(state_, port_);
}

void CrossingsPage::SearchTypedTexts() {
    port_.ClearCrossingsList();
    const std::string first = port_.Text(CrossingSelector::FirstFunc);
    const std::string second = port_.Text(CrossingSelector::SecondFunc);
    FindCrossings(state_, view_, status_, port_, first, second);
}

void CrossingsPage::FinishCrossings() {
    ResetCrossings(state_, port_);
    port_.SetActivePage(CrossingsPageChoice::PageFunction);
}

void CrossingsPage::ScrollToSelectedCrossing() {
    const std::optional<int> selected = port_.SelectedCrossingIndex();
    // The list never has more lines than points; an index beyond them is
    // ignored rather than read past the array.
    if (!selected || *selected < 0 || *selected >= kCrossingCapacity) {
        return;
    }
    if (navigation_ != nullptr) {
        const TCrossingValue& value = state_.CrossingValues[*selected];
        const CrossingPositionResult point = navigation_->BringIntoView(value.X, value.Y);
        port_.ScrollToPoint(ScrollCoordinate(point.X), ScrollCoordinate(point.Y));
        return;
    }
    const TCrossingPoint& point = state_.CrossingPoints[*selected];
    port_.ScrollToPoint(ScrollCoordinate(point.X), ScrollCoordinate(point.Y));
}

}  // namespace kurvana
