// The logic of the crossings page "Пересечения": it fills and empties the
// page's controls, takes a snapshot of the function table, starts the
// search and scrolls the picture to a found point. The window implements
// the port with its real controls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "crossings/crossing_search.h"
#include "function_list/function_table.h"
#include "ports/status_sink.h"
#include "view/navigation.h"
#include "view/view_state.h"

namespace kurvana {

// The two editable selectors of the page.
enum class CrossingSelector { FirstFunc, SecondFunc };
// The pages of the page control that the crossings commands open.
enum class CrossingsPageChoice { PageFunction, PageCrossings };

// What the page logic needs of the window; texts are Windows-1251.
class CrossingsPagePort : public CrossingLines {
public:
    // The selector's drop-down items.
    virtual void ClearItems(CrossingSelector selector) = 0;
    virtual void AddItem(CrossingSelector selector, const std::string& text) = 0;
    // The selector's edit text.
    virtual void SetText(CrossingSelector selector, const std::string& text) = 0;
    virtual std::string Text(CrossingSelector selector) const = 0;
    // The result list CrossingsList (AppendCrossingLine adds to it).
    virtual void ClearCrossingsList() = 0;
    virtual std::optional<int> SelectedCrossingIndex() const = 0;  // nullopt: none selected
    // Scrolls the viewport so that canvas pixel (x, y) is in the middle, as
    // far as the scroll bounds allow.
    virtual void ScrollToPoint(std::int32_t x, std::int32_t y) = 0;
    // Makes the page current; the window runs FillSelectors or
    // ResetPage as the crossings page appears or disappears.
    virtual void SetActivePage(CrossingsPageChoice page) = 0;
};

// The page's prompts, Windows-1251.
struct CrossingsPrompts {
    // The two selectors' texts until a function is chosen or typed.
    std::string firstFunc;
    std::string secondFunc;
    // The status line's as the page opens.
    std::string chooseFunctions;
};
const CrossingsPrompts& CrossingsPagePrompts();

// Takes the snapshot (all entries, whatever the count) and appends each used
// entry's expression to the first selector, then to the second.
void FillCrossingLists(CrossingsState& state, CrossingsPagePort& port, std::int32_t count,
                       const std::array<TFuncRec, kFunctionCapacity>& table);
// Empties both selectors and the result list, puts the prompts back and
// zeroes every crossing point and its values; LastCrossing and the snapshot
// stay.
void ResetCrossings(CrossingsState& state, CrossingsPagePort& port);

class CrossingsPage {
public:
    CrossingsPage(CrossingsState& state, const ViewState& view, const FunctionTable& table,
                  StatusSink& status, CrossingsPagePort& port)
        : state_(state), view_(view), table_(table), status_(status), port_(port) {}

    // "Найти точки пересечений" on the first page: opens this page.
    void OpenCrossingsPage();
    // The page has become current: the snapshot of the table's shown
    // entries, and their expressions in both selectors (FillCrossingLists).
    void FillSelectors();
    // The page has stopped being current: ResetCrossings.
    void ResetPage();
    // "Найти точки пересечений" on this page: searches the two edit texts as
    // they stand. Failures other than an evaluation Error reach the caller.
    void SearchTypedTexts();
    // "Завершить": resets the page and returns to "Построение".
    void FinishCrossings();
    // Scrolls to the point of the selected result line, if any. With a
    // navigation, the point is found again in the view as it is now, and
    // the plane is moved to it when it lies off the canvas; without one, the
    // position stored by the search is taken.
    void ScrollToSelectedCrossing();
    void SetNavigation(PlaneNavigation* navigation) { navigation_ = navigation; }

private:
    CrossingsState& state_;
    const ViewState& view_;
    const FunctionTable& table_;
    StatusSink& status_;
    CrossingsPagePort& port_;
    PlaneNavigation* navigation_ = nullptr;
};

}  // namespace kurvana
