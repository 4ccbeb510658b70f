/*
 * Checks how zooming moves a pair of scale numbers along fixed rungs. A step in lowers Zena until
 * it is 1 and then raises Edin; a step out lowers Edin while Zena is 1 and Edin is above 20, and
 * otherwise raises Zena. An empty result means that there is no further rung. The tests cover
 * single steps, then the whole chain in both directions, then the two ladders underneath.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/case_name.h"
#include "view/zoom_ladder.h"

namespace kurvana {
namespace {

struct StepCase {
    const char* name;
    ZoomScale from;
    std::optional<ZoomScale> in;
    std::optional<ZoomScale> out;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of StepCase.
void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

class ZoomStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(ZoomStepTest, MovesOneRungOfItsLadder) {
    const StepCase& c = GetParam();
    EXPECT_EQ(ZoomedIn(c.from), c.in);
    EXPECT_EQ(ZoomedOut(c.from), c.out);
}

// A number between rungs goes to the next rung in the direction asked: Zena 3 goes in to 2 and out
// to 5. Signs are kept, so -5 goes in to -2. INT32_MIN has no positive counterpart in 32 bits, so
// plain negation cannot give its size; it lies beyond the last rung and goes in to -1000000000.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomStepTest,
    ::testing::Values(
        StepCase{"Default", {20, 1}, ZoomScale{40, 1}, ZoomScale{20, 2}},
        StepCase{"ZenaAboveOneGoesDownFirst", {20, 50}, ZoomScale{20, 20}, ZoomScale{20, 100}},
        StepCase{"TwoDownToOne", {20, 2}, ZoomScale{20, 1}, ZoomScale{20, 5}},
        StepCase{"EdinLadderOfTwoAndAHalf", {40, 1}, ZoomScale{100, 1}, ZoomScale{20, 1}},
        StepCase{"EdinLadderOfTwo", {100, 1}, ZoomScale{200, 1}, ZoomScale{40, 1}},
        StepCase{"TypedZenaMovesToTheNextRung", {20, 3}, ZoomScale{20, 2}, ZoomScale{20, 5}},
        StepCase{"TypedEdinMovesToTheNextRung", {30, 1}, ZoomScale{40, 1}, ZoomScale{20, 1}},
        StepCase{"TypedEdinBelowTheBase", {15, 1}, ZoomScale{20, 1}, ZoomScale{15, 2}},
        StepCase{"TypedZenaWithALargeEdin", {100, 7}, ZoomScale{100, 5}, ZoomScale{100, 10}},
        StepCase{"LargestEdin", {10000, 1}, std::nullopt, ZoomScale{4000, 1}},
        StepCase{"TypedEdinBeyondTheLadder", {25000, 1}, std::nullopt, ZoomScale{10000, 1}},
        StepCase{"LargestZena", {20, 1000000000}, ZoomScale{20, 500000000}, std::nullopt},
        StepCase{
            "TypedZenaBeyondTheLadder", {20, 2000000000}, ZoomScale{20, 1000000000}, std::nullopt},
        StepCase{"MirroredKeepTheirSigns", {-20, -5}, ZoomScale{-20, -2}, ZoomScale{-20, -10}},
        StepCase{"MirroredEdin", {-40, 1}, ZoomScale{-100, 1}, ZoomScale{-20, 1}},
        StepCase{"SmallestIntegerZena", {20, INT32_MIN}, ZoomScale{20, -1000000000}, std::nullopt},
        StepCase{"ZeroNeverChanges", {0, 1}, std::nullopt, std::nullopt}),
    kurvana::testing::CaseName{});

// The chain from the largest division value to the largest unit segment:
// each step in is undone by a step out, and so is any run of them.
TEST(ZoomChainTest, StepsInAndOutGiveBackTheSamePairAllAlongTheChain) {
    std::vector<ZoomScale> chain{{20, 1000000000}};
    while (const std::optional<ZoomScale> next = ZoomedIn(chain.back())) {
        chain.push_back(*next);
    }
    ASSERT_EQ(chain.back(), (ZoomScale{10000, 1}));
    // The rungs 1, 2 and 5 over nine decades make 27, and 1000000000 is the 28th.
    ASSERT_EQ(chain.size(), 28u + 8u) << "the 28 rungs of Zena, then the 8 of Edin above 20";
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
        EXPECT_EQ(ZoomedOut(chain[k + 1]), chain[k]) << k;
    }
    ZoomScale scale{20, 1};
    for (int n = 0; n < 5; ++n) {
        scale = *ZoomedIn(scale);
    }
    EXPECT_EQ(scale, (ZoomScale{1000, 1}));
    for (int n = 0; n < 5; ++n) {
        scale = *ZoomedOut(scale);
    }
    EXPECT_EQ(scale, (ZoomScale{20, 1}));
}

// The Edin ladder also has rungs below 20, although zooming out from {20, 1} raises Zena instead
// of using them.
TEST(ZoomLadderTest, TheRungsAreOneTwoFiveForZenaAndOneTwoFourForEdin) {
    std::vector<std::int32_t> zena{1};
    while (const std::optional<std::int32_t> next = ZenaAbove(zena.back())) {
        zena.push_back(*next);
    }
    EXPECT_EQ(zena.size(), 28u);
    EXPECT_EQ(zena[5], 50);
    EXPECT_EQ(zena.back(), kMaxZoomZena);
    std::vector<std::int32_t> edin{1};
    while (const std::optional<std::int32_t> next = EdinAbove(edin.back())) {
        edin.push_back(*next);
    }
    EXPECT_EQ(edin, (std::vector<std::int32_t>{1, 2, 4, 10, 20, 40, 100, 200, 400, 1000, 2000, 4000,
                                               10000}));
    EXPECT_EQ(ZenaBelow(1), std::nullopt);
    EXPECT_EQ(EdinBelow(1), std::nullopt);
    EXPECT_EQ(ZenaBelow(3), 2);
    EXPECT_EQ(EdinAbove(10000), std::nullopt);
}

}  // namespace
}  // namespace kurvana
