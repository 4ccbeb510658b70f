/*
 * Keeps the views in a deque that is never empty, with current_ always indexing one of them; Back
 * and Forward only move the index, while Add cuts and appends.
 */
#include "view/view_history.h"

namespace kurvana {

void ViewHistory::Reset(const ViewPlace& place) {
    places_.assign(1, place);
    current_ = 0;
}

void ViewHistory::Add(const ViewPlace& place) {
    if (place.SameView(Current())) {
        KeepScroll(place.HorizontalScroll, place.VerticalScroll);
        return;
    }
    // With current_ at 2 of five views, views 3 and 4 are dropped.
    places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, places_.end());
    places_.push_back(place);
    // One push exceeds the capacity by at most one, so one pop is enough.
    if (places_.size() > kCapacity) {
        places_.pop_front();
    }
    current_ = places_.size() - 1;
}

void ViewHistory::KeepScroll(int horizontal, int vertical) {
    places_[current_].HorizontalScroll = horizontal;
    places_[current_].VerticalScroll = vertical;
}

std::optional<ViewPlace> ViewHistory::Back() {
    if (current_ == 0) {
        return std::nullopt;
    }
    --current_;
    return Current();
}

std::optional<ViewPlace> ViewHistory::Forward() {
    if (current_ + 1 >= places_.size()) {
        return std::nullopt;
    }
    ++current_;
    return Current();
}

}  // namespace kurvana
