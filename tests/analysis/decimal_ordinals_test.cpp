// The ordinals of the abscissas the engine tells apart: neighbours at 15
// significant digits are one apart, across decades and signs; an ordinal's
// value is what the number reader makes of its number text; the order of
// values is the order of ordinals.
#include "analysis/decimal_ordinals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/solver.h"
#include "tests/support/case_name.h"

namespace kurvana {
namespace {

class OrdinalTest : public ::testing::Test {
protected:
    void SetUp() override { solver::SetDecimalSeparator('.'); }
    void TearDown() override { solver::SetDecimalSeparator('\0'); }

    static long double Read(const char* text) { return *solver::ReadNumber(text); }
    static DecimalOrdinal Of(const char* text) { return OrdinalOf(Read(text)); }
};

struct NeighbourCase {
    const char* name;
    const char* lower;
    const char* upper;
};

class NeighbourTest : public OrdinalTest, public ::testing::WithParamInterface<NeighbourCase> {};

// The two texts are neighbours at 15 significant digits: their ordinals
// differ by one, and each ordinal gives back its number.
TEST_P(NeighbourTest, AreOneApart) {
    const NeighbourCase& c = GetParam();
    const DecimalOrdinal lower = Of(c.lower);
    EXPECT_EQ(Of(c.upper), lower + 1);
    EXPECT_EQ(solver::WriteNumber(*ValueOfOrdinal(lower)), c.lower);
    EXPECT_EQ(solver::WriteNumber(*ValueOfOrdinal(lower + 1)), c.upper);
    EXPECT_EQ(*ValueOfOrdinal(lower), Read(c.lower)) << "the reader's own value";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NeighbourTest,
    ::testing::Values(NeighbourCase{"square root of two", "1.41421356237309", "1.4142135623731"},
                      NeighbourCase{"below ten", "9.99999999999999", "10"},
                      NeighbourCase{"above one", "1", "1.00000000000001"},
                      NeighbourCase{"below one", "0.999999999999999", "1"},
                      NeighbourCase{"negative", "-1.4142135623731", "-1.41421356237309"},
                      NeighbourCase{"small", "0.0001", "0.000100000000000001"},
                      NeighbourCase{"E form", "1.23456789012345E-30", "1.23456789012346E-30"},
                      NeighbourCase{"large", "9.99999999999999E300", "1E301"},
                      NeighbourCase{"huge", "1.18973149535722E4932", "1.18973149535723E4932"}),
    testing::CaseName{});

TEST_F(OrdinalTest, FollowsTheOrderOfValues) {
    const char* ascending[] = {"-1E300",  "-50",   "-1.5", "-0.05", "-1E-20", "0",
                               "1E-4900", "1E-20", "0.05", "0.5",   "49.95",  "1E20"};
    for (std::size_t k = 1; k < std::size(ascending); ++k) {
        EXPECT_LT(Of(ascending[k - 1]), Of(ascending[k]))
            << ascending[k - 1] << " < " << ascending[k];
    }
    EXPECT_EQ(Of("0"), 0);
    EXPECT_EQ(Of("-2.5"), -Of("2.5"));
}

// An abscissa of the band is a double; the engine sees its number text.
TEST_F(OrdinalTest, ADoubleCountsAsTheNumberItsTextShows) {
    EXPECT_EQ(OrdinalOf(0.05), Of("0.05"));
    EXPECT_EQ(OrdinalOf(-49.95), Of("-49.95"));
    EXPECT_EQ(OrdinalOf(1.0L / 3), Of("0.333333333333333"));
}

TEST_F(OrdinalTest, BeyondTheExtendedRangeThereIsNoValue) {
    const DecimalOrdinal largest = Of("1.18973149535723E4932");
    EXPECT_FALSE(ValueOfOrdinal(largest + 1).has_value());
    EXPECT_FALSE(ValueOfOrdinal(-(largest + 1)).has_value());
    EXPECT_TRUE(ValueOfOrdinal(largest).has_value());
}

TEST_F(OrdinalTest, TheOrdinalBetweenHalvesTheDistanceWithoutOverflow) {
    const DecimalOrdinal top = Of("1E4900");
    EXPECT_EQ(OrdinalBetween(-top, top), 0);
    EXPECT_EQ(OrdinalBetween(4, 9), 6);
    EXPECT_EQ(OrdinalBetween(-9, -4), -7);
    const DecimalOrdinal between = OrdinalBetween(Of("1"), Of("2"));
    EXPECT_EQ(solver::WriteNumber(*ValueOfOrdinal(between)), "1.5");
}

}  // namespace
}  // namespace kurvana
