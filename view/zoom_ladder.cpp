/*
 * Steps a zoom scale by finding the neighbouring entry in one of two fixed tables. ZoomedIn and
 * ZoomedOut first turn away a zero in either field, then choose which number moves and pass its
 * magnitude through Signed to a ladder lookup. They change their own copy of the scale, so an
 * empty result leaves the caller's scale as it was.
 */
#include "view/zoom_ladder.h"

#include <array>
#include <cstdlib>

namespace kurvana {

namespace {

// The ladders, rising.
constexpr std::array<std::int32_t, 28> kZenaLadder = {
    1,        2,        5,        10,        20,        50,        100,
    200,      500,      1000,     2000,      5000,      10000,     20000,
    50000,    100000,   200000,   500000,    1000000,   2000000,   5000000,
    10000000, 20000000, 50000000, 100000000, 200000000, 500000000, 1000000000};
// The last entry equals kMaxZoomEdin and has to change along with it.
constexpr std::array<std::int32_t, 13> kEdinLadder = {1,   2,   4,    10,   20,   40,   100,
                                                      200, 400, 1000, 2000, 4000, 10000};

// The first larger entry is the nearest one only because the ladder rises: on kZenaLadder both 20
// and 30 give 50.
template <std::size_t N>
std::optional<std::int32_t> Above(const std::array<std::int32_t, N>& ladder, std::int32_t value) {
    for (const std::int32_t step : ladder) {
        if (step > value) {
            return step;
        }
    }
    return std::nullopt;
}

template <std::size_t N>
std::optional<std::int32_t> Below(const std::array<std::int32_t, N>& ladder, std::int32_t value) {
    for (auto step = ladder.rbegin(); step != ladder.rend(); ++step) {
        if (*step < value) {
            return *step;
        }
    }
    return std::nullopt;
}

// A magnitude moved by step, the sign put back; INT32_MIN has no magnitude
// of its own and is treated as the largest one.
template <class Step>
std::optional<std::int32_t> Signed(std::int32_t value, Step step) {
    const bool negative = value < 0;
    const std::int32_t magnitude =
        value == INT32_MIN ? INT32_MAX : static_cast<std::int32_t>(std::abs(value));
    const std::optional<std::int32_t> moved = step(magnitude);
    if (!moved) {
        return std::nullopt;
    }
    // Ladder entries are at least 1, so the negation cannot overflow: -7 with ZenaBelow looks up
    // 7, finds 5 and returns -5.
    return negative ? -*moved : *moved;
}

std::int32_t Magnitude(std::int32_t value) {
    return value == INT32_MIN ? INT32_MAX : static_cast<std::int32_t>(std::abs(value));
}

}  // namespace

std::optional<std::int32_t> ZenaAbove(std::int32_t zena) {
    return Above(kZenaLadder, zena);
}
std::optional<std::int32_t> ZenaBelow(std::int32_t zena) {
    return Below(kZenaLadder, zena);
}
std::optional<std::int32_t> EdinAbove(std::int32_t edin) {
    return Above(kEdinLadder, edin);
}
std::optional<std::int32_t> EdinBelow(std::int32_t edin) {
    return Below(kEdinLadder, edin);
}

std::optional<ZoomScale> ZoomedIn(ZoomScale scale) {
    if (scale.Edin == 0 || scale.Zena == 0) {
        return std::nullopt;
    }
    if (Magnitude(scale.Zena) > 1) {
        // Above 1 a lower value is always on the ladder: 1 at the least.
        scale.Zena = *Signed(scale.Zena, ZenaBelow);
        return scale;
    }
    // Zena is 1 or -1 here, so (20, 1) becomes (40, 1).
    const std::optional<std::int32_t> edin = Signed(scale.Edin, EdinAbove);
    if (!edin) {
        return std::nullopt;
    }
    scale.Edin = *edin;
    return scale;
}

std::optional<ZoomScale> ZoomedOut(ZoomScale scale) {
    if (scale.Edin == 0 || scale.Zena == 0) {
        return std::nullopt;
    }
    // kZoomBaseEdin must stay an entry of kEdinLadder, or a step down could jump past it. From
    // (30, 1) the step gives (20, 1), while (10, 1) fails the test and becomes (10, 2).
    if (Magnitude(scale.Zena) == 1 && Magnitude(scale.Edin) > kZoomBaseEdin) {
        // Above the base a lower value is always on the ladder: the base at
        // the least.
        scale.Edin = *Signed(scale.Edin, EdinBelow);
        return scale;
    }
    const std::optional<std::int32_t> zena = Signed(scale.Zena, ZenaAbove);
    if (!zena) {
        return std::nullopt;
    }
    scale.Zena = *zena;
    return scale;
}

}  // namespace kurvana
