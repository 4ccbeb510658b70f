/*
 * Checks that nearest turns a long double into a 64-bit integer with halves going to the even
 * neighbour. One table pairs values with results up to both ends of the range; a second lists NaN,
 * infinities and values whose rounded result does not fit, which must throw an ArithmeticError of
 * kind InvalidOperation. The last test repeats a few values under other floating-point rounding
 * modes and must put the mode back, since it outlives the test.
 */
#include "platform/nearest.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "engine/solver.h"
#include "tests/support/case_name.h"

namespace kurvana {
namespace {

struct RoundCase {
    const char* name;
    long double value;
    std::int64_t expected;
};

class NearestTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(NearestTest, RoundsHalvesToEven) {
    EXPECT_EQ(nearest(GetParam().value), GetParam().expected);
}

// The values at the ends of the range need a long double with a 64-bit significand.
// 9223372036854775806.5 lies between an even and an odd integer and goes down to ...806;
// -9223372036854775807.5 goes to the even ...808, which is INT64_MIN.
INSTANTIATE_TEST_SUITE_P(
    Values, NearestTest,
    ::testing::Values(
        RoundCase{"TwoAndAHalfDownToEven", 2.5L, 2}, RoundCase{"ThreeAndAHalfUpToEven", 3.5L, 4},
        RoundCase{"MinusTwoAndAHalfUpToEven", -2.5L, -2},
        RoundCase{"MinusThreeAndAHalfDownToEven", -3.5L, -4},
        RoundCase{"OneHalfDownToZero", 0.5L, 0}, RoundCase{"MinusOneHalfUpToZero", -0.5L, 0},
        RoundCase{"OneAndAHalfUpToEven", 1.5L, 2}, RoundCase{"HalfAfter999UpToEven", 999.5L, 1000},
        RoundCase{"HalfAfter1000DownToEven", 1000.5L, 1000},
        RoundCase{"HalfAfter998DownToEven", 998.5L, 998},
        RoundCase{"JustBelowOneHalf", 0.49999999999999999L, 0},
        RoundCase{"JustAboveTwoAndAHalf", std::nextafter(2.5L, 3.0L), 3},
        RoundCase{"JustBelowMinusTwoAndAHalf", std::nextafter(-2.5L, -3.0L), -3},
        RoundCase{"MinusSevenAndThreeQuarters", -7.75L, -8},
        RoundCase{"SevenAndAQuarter", 7.25L, 7}, RoundCase{"Zero", 0.0L, 0},
        RoundCase{"MinusZero", -0.0L, 0},
        // The largest extended values below 2^63 are integers
        // and halves; both ends of the range hold.
        RoundCase{"LargestInt64", 9223372036854775807.0L, INT64_MAX},
        RoundCase{"HalfBelowLargestInt64", 9223372036854775806.5L, 9223372036854775806},
        RoundCase{"SmallestInt64", -9223372036854775808.0L, INT64_MIN},
        RoundCase{"HalfAboveSmallestInt64", -9223372036854775807.5L, INT64_MIN}),
    kurvana::testing::CaseName{});

class NearestFailureTest : public ::testing::TestWithParam<long double> {};

TEST_P(NearestFailureTest, IsAnInvalidOperation) {
    try {
        // FAIL is reached when the call returns normally. It records the failure and leaves the
        // test without throwing, so the handler does not see it.
        nearest(GetParam());
        FAIL() << "no error for " << static_cast<double>(GetParam());
    } catch (const solver::ArithmeticError& error) {
        EXPECT_EQ(error.kind(), solver::ArithmeticError::Kind::InvalidOperation);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, NearestFailureTest,
    ::testing::Values(std::numeric_limits<long double>::quiet_NaN(),
                      std::numeric_limits<long double>::infinity(),
                      -std::numeric_limits<long double>::infinity(),
                      9223372036854775808.0L,  // 2^63
                      9223372036854775807.5L,  // the tie goes to 2^63, out of range
                      -9223372036854775809.0L, 4.6e18L * 10, -1e30L),
    kurvana::testing::CaseName{});

TEST(NearestTest, DoesNotDependOnTheRoundingMode) {
    const int saved = std::fegetround();
    // These modes would change the results of a conversion that followed them: 2.5 would become 3
    // upward, 0.75 would become 0 downward or toward zero, and -0.25 would become -1 downward.
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        EXPECT_EQ(nearest(2.5L), 2);
        EXPECT_EQ(nearest(-3.5L), -4);
        EXPECT_EQ(nearest(0.75L), 1);
        EXPECT_EQ(nearest(-0.25L), 0);
    }
    // The rounding mode belongs to the thread, so later tests would calculate with the last mode
    // of the loop if it stayed set.
    std::fesetround(saved);
}

}  // namespace
}  // namespace kurvana
