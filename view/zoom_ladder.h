// The steps of the zoom. The unit segment Edin and the division value Zena
// stay whole numbers and the labels round: Zena moves along 1, 2, 5, 10,
// 20, 50, ... up to kMaxZoomZena, Edin along 1, 2, 4, 10, 20, 40, 100, ...
// up to kMaxZoomEdin. Zooming in lowers Zena one step while it is above 1
// and otherwise raises Edin one step; zooming out lowers Edin one step while
// Zena is 1 and Edin lies above kZoomBaseEdin, and otherwise raises Zena.
// So the scales (kZoomBaseEdin, Zena) and (Edin, 1) form one chain on which
// a step in and a step out give back the same pair. A value off its ladder
// (typed into its field) moves to the nearest ladder value in the step's
// direction. The ladders work on magnitudes: a negative value keeps its
// sign, and the mirrored view with it.
#pragma once

#include <cstdint>
#include <optional>

namespace kurvana {

inline constexpr std::int32_t kMaxZoomEdin = 10'000;
inline constexpr std::int32_t kMaxZoomZena = 1'000'000'000;
// The unit segment at which zooming out turns from Edin to Zena: the
// program's default.
inline constexpr std::int32_t kZoomBaseEdin = 20;

struct ZoomScale {
    std::int32_t Edin = 20;
    std::int32_t Zena = 1;

    friend bool operator==(const ZoomScale&, const ZoomScale&) = default;
};

// The next value above or below on each ladder; nullopt beyond its ends
// (below 1, above the maximum).
std::optional<std::int32_t> ZenaAbove(std::int32_t zena);
std::optional<std::int32_t> ZenaBelow(std::int32_t zena);
std::optional<std::int32_t> EdinAbove(std::int32_t edin);
std::optional<std::int32_t> EdinBelow(std::int32_t edin);

// The scale one step in or out; nullopt when it cannot change further that
// way. A zero value (which no command sets) cannot change either.
std::optional<ZoomScale> ZoomedIn(ZoomScale scale);
std::optional<ZoomScale> ZoomedOut(ZoomScale scale);

}  // namespace kurvana
