/*
 * Checks a bounded back-and-forward list of plot views through its public calls. Each test starts
 * the list with Reset, grows it with Add and walks it with Back, Forward or both; an empty result
 * at either end must leave the current view as it was. The horizontal shift marks a view, so an
 * expected number tells which one was reached.
 */
#include <gtest/gtest.h>

#include "view/view_history.h"

namespace kurvana {
namespace {

// One scroll value fills both scroll fields; calls that omit it differ by shift alone.
ViewPlace Place(std::int32_t shiftX, int scroll = 0) {
    return ViewPlace{20, 1, shiftX, 0, scroll, scroll};
}

TEST(ViewHistoryTest, GoesBackAndForwardAlongTheViewsShown) {
    ViewHistory history;
    history.Reset(Place(0));
    history.Add(Place(1));
    history.Add(Place(2));
    EXPECT_EQ(history.Back()->ShiftX, 1);
    EXPECT_EQ(history.Back()->ShiftX, 0);
    EXPECT_FALSE(history.Back()) << "nothing before the first";
    EXPECT_EQ(history.Current().ShiftX, 0);
    EXPECT_EQ(history.Forward()->ShiftX, 1);
    EXPECT_EQ(history.Forward()->ShiftX, 2);
    EXPECT_FALSE(history.Forward()) << "nothing after the last";
    EXPECT_EQ(history.Current().ShiftX, 2);
}

TEST(ViewHistoryTest, ANewViewAfterGoingBackDropsTheViewsAhead) {
    ViewHistory history;
    history.Reset(Place(0));
    history.Add(Place(1));
    history.Add(Place(2));
    history.Back();
    history.Back();
    history.Add(Place(7));
    EXPECT_EQ(history.Size(), 2u);
    EXPECT_FALSE(history.Forward());
    EXPECT_EQ(history.Back()->ShiftX, 0);
}

TEST(ViewHistoryTest, TheSameViewAgainOnlyTakesItsScroll) {
    ViewHistory history;
    history.Reset(Place(0, 5));
    history.Add(Place(0, 9));
    EXPECT_EQ(history.Size(), 1u);
    EXPECT_EQ(history.Current().HorizontalScroll, 9);
    history.Add(Place(1, 3));
    // Rewrites the current entry in place: leaving it and returning must give 6, not the 3 it was
    // added with.
    history.KeepScroll(4, 6);
    history.Back();
    EXPECT_EQ(history.Forward()->VerticalScroll, 6);
    ViewPlace rescaled = Place(1);
    rescaled.Zena = 2;
    history.Add(rescaled);
    EXPECT_EQ(history.Size(), 3u) << "another scale is another view";
}

// 151 views go in, with shifts 0 to 150; keeping 100 leaves 150 - 99 = 51 as the oldest.
TEST(ViewHistoryTest, KeepsTheLatestHundredViews) {
    ViewHistory history;
    history.Reset(Place(0));
    for (int k = 1; k <= 150; ++k) {
        history.Add(Place(k));
    }
    EXPECT_EQ(history.Size(), ViewHistory::kCapacity);
    EXPECT_EQ(history.CurrentIndex(), 99u);
    int backs = 0;
    while (history.Back()) {
        ++backs;
    }
    EXPECT_EQ(backs, 99);
    EXPECT_EQ(history.Current().ShiftX, 51) << "the oldest kept";
}

}  // namespace
}  // namespace kurvana
