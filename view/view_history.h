// The views this run has shown, kept as a browser keeps pages: every zoom,
// pan, applied scale and return to the start-up view adds one after the
// current view, dropping the views that lay ahead of it; going back and
// forward moves along them. At most kCapacity views are kept, the oldest
// going first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace kurvana {

// A view: its scale and origin shift, and the scroll positions it was shown
// at. Two places are the same view when scale and shift agree.
struct ViewPlace {
    std::int32_t Edin = 20;
    std::int32_t Zena = 1;
    std::int32_t ShiftX = 0;
    std::int32_t ShiftY = 0;
    int HorizontalScroll = 0;
    int VerticalScroll = 0;

    bool SameView(const ViewPlace& other) const {
        return Edin == other.Edin && Zena == other.Zena && ShiftX == other.ShiftX &&
               ShiftY == other.ShiftY;
    }
};

class ViewHistory {
public:
    static constexpr std::size_t kCapacity = 100;

    // Starts again with the one view given.
    void Reset(const ViewPlace& place);

    // A view shown now. The same view as the current one only takes its
    // scroll positions; another drops every view ahead of the current one
    // and becomes the current view after it.
    void Add(const ViewPlace& place);
    // The scroll positions of the current view, as they are when it is left.
    void KeepScroll(int horizontal, int vertical);

    // Moves to the view before or after the current one and returns it;
    // nullopt, moving nowhere, when there is none.
    std::optional<ViewPlace> Back();
    std::optional<ViewPlace> Forward();

    const ViewPlace& Current() const { return places_[current_]; }
    std::size_t Size() const { return places_.size(); }
    // The position of the current view, 0 for the oldest kept.
    std::size_t CurrentIndex() const { return current_; }

private:
    std::deque<ViewPlace> places_{ViewPlace{}};
    std::size_t current_ = 0;
};

}  // namespace kurvana
