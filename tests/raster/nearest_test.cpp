/*
 * Checks nearest(), which throws on bad input, and TryNearest(), which returns an empty optional,
 * side by side. Two tables fix the expected results: ties, values one step off a tie and both ends
 * of the 64-bit range in the first, and values that have no result in the second. A further test
 * changes the floating-point rounding mode, and the last compares TryNearest() with an independent
 * floating-point version on random values.
 */
#include "raster/nearest.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "engine/solver.h"
#include "tests/support/case_name.h"
#include "tests/support/extended_values.h"
#include "tests/support/random_checks.h"

namespace kurvana {
namespace {

// nearest() written with floating-point truncation, fmod and an integer
// conversion: the oracle that the bit-field form is checked against.
std::int64_t NearestByFloatingPoint(long double value) {
    using solver::ArithmeticError;
    // NaN has to leave here: it compares false with both range limits below and would reach the
    // integer conversion, which is undefined for it.
    if (!std::isfinite(value)) {
        throw ArithmeticError(ArithmeticError::Kind::InvalidOperation);
    }
    long double whole = std::trunc(value);
    // The subtraction is exact and keeps the sign of the value: -2.5 gives whole -2 and fraction
    // -0.5, hence the fabs in the comparisons.
    const long double fraction = value - whole;
    const long double half = 0.5L;
    const long double step = value < 0 ? -1.0L : 1.0L;
    if (std::fabs(fraction) > half) {
        whole += step;
    } else if (std::fabs(fraction) == half && std::fmod(whole, 2.0L) != 0) {
        // A tie moves only from an odd whole part: 3.5 has whole 3 and goes to 4, while 2.5 stays
        // at 2. fmod(-3, 2) is -1, so the test is for nonzero and not for 1.
        whole += step;
    }
    constexpr long double kLowest = -9223372036854775808.0L;  // -2^63
    constexpr long double kBeyond = 9223372036854775808.0L;   // 2^63
    // The range is checked after rounding, because a tie can leave it: 2^63 - 0.5 has the odd
    // whole part 2^63 - 1 and steps to 2^63. The lower limit itself is a valid result, the upper
    // one is not.
    if (whole < kLowest || whole >= kBeyond) {
        throw ArithmeticError(ArithmeticError::Kind::InvalidOperation);
    }
    return static_cast<std::int64_t>(whole);
}

// Turns the exception into an empty optional, so that one comparison with TryNearest() covers
// results and failures alike.
std::optional<std::int64_t> OracleNearest(long double value) {
    try {
        return NearestByFloatingPoint(value);
    } catch (const solver::ArithmeticError&) {
        return std::nullopt;
    }
}

// 21 significant digits tell any two neighbouring 80-bit extended values apart, so a failure
// message identifies the exact input.
std::string Text(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
    return buffer;
}

struct RoundCase {
    const char* name;
    long double value;
    std::int64_t expected;
};

class NearestTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(NearestTest, RoundsHalvesToEven) {
    EXPECT_EQ(nearest(GetParam().value), GetParam().expected);
    EXPECT_EQ(TryNearest(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NearestTest,
    ::testing::Values(RoundCase{"TwoAndAHalf", 2.5L, 2}, RoundCase{"ThreeAndAHalf", 3.5L, 4},
                      RoundCase{"MinusTwoAndAHalf", -2.5L, -2},
                      RoundCase{"MinusThreeAndAHalf", -3.5L, -4}, RoundCase{"Half", 0.5L, 0},
                      RoundCase{"MinusHalf", -0.5L, 0}, RoundCase{"OneAndAHalf", 1.5L, 2},
                      RoundCase{"NineHundredNinetyNineAndAHalf", 999.5L, 1000},
                      RoundCase{"ThousandAndAHalf", 1000.5L, 1000},
                      RoundCase{"NineHundredNinetyEightAndAHalf", 998.5L, 998},
                      RoundCase{"JustBelowAHalf", 0.49999999999999999L, 0},
                      RoundCase{"JustAboveTwoAndAHalf", std::nextafter(2.5L, 3.0L), 3},
                      RoundCase{"JustBelowMinusTwoAndAHalf", std::nextafter(-2.5L, -3.0L), -3},
                      RoundCase{"MinusSevenAndThreeQuarters", -7.75L, -8},
                      RoundCase{"SevenAndAQuarter", 7.25L, 7}, RoundCase{"Zero", 0.0L, 0},
                      RoundCase{"MinusZero", -0.0L, 0},
                      // The largest extended values below 2^63 are integers and halves;
                      // both ends of the range hold.
                      RoundCase{"LargestInteger", 9223372036854775807.0L, INT64_MAX},
                      RoundCase{"HalfBelowTheLargest", 9223372036854775806.5L, 9223372036854775806},
                      RoundCase{"LowestInteger", -9223372036854775808.0L, INT64_MIN},
                      RoundCase{"HalfAboveTheLowest", -9223372036854775807.5L, INT64_MIN}),
    kurvana::testing::CaseName{});

struct FailureCase {
    const char* name;
    long double value;
};

class NearestFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(NearestFailureTest, IsAnInvalidOperation) {
    try {
        nearest(GetParam().value);
        // FAIL returns from the test, so TryNearest() is checked only once nearest() has thrown.
        FAIL() << "no error for " << Text(GetParam().value);
    } catch (const solver::ArithmeticError& error) {
        EXPECT_EQ(error.kind(), solver::ArithmeticError::Kind::InvalidOperation);
    }
    EXPECT_EQ(TryNearest(GetParam().value), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NearestFailureTest,
    ::testing::Values(FailureCase{"NaN", std::numeric_limits<long double>::quiet_NaN()},
                      FailureCase{"Infinity", std::numeric_limits<long double>::infinity()},
                      FailureCase{"MinusInfinity", -std::numeric_limits<long double>::infinity()},
                      FailureCase{"TwoToThe63", 9223372036854775808.0L},
                      // The tie goes to 2^63, out of range.
                      FailureCase{"HalfBelowTwoToThe63", 9223372036854775807.5L},
                      FailureCase{"BelowTheLowest", -9223372036854775809.0L},
                      FailureCase{"FortySixQuintillion", 4.6e18L * 10},
                      FailureCase{"MinusTenToThe30", -1e30L}),
    kurvana::testing::CaseName{});

TEST(NearestTest, DoesNotDependOnTheRoundingMode) {
    const int saved = std::fegetround();
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        // A conversion that followed the mode would fail here: upward turns 2.5 into 3, toward
        // zero turns -3.5 into -3 and 0.75 into 0, and downward turns -0.25 into -1.
        std::fesetround(mode);
        EXPECT_EQ(nearest(2.5L), 2);
        EXPECT_EQ(nearest(-3.5L), -4);
        EXPECT_EQ(nearest(0.75L), 1);
        EXPECT_EQ(nearest(-0.25L), 0);
    }
    // The mode outlives the test, so it is put back for those that follow. The checks above are
    // EXPECT, which do not return early and skip this line.
    std::fesetround(saved);
}

// The bit-field form against the floating-point one, failures included, on
// random values (KURVANA_RANDOM_CHECKS of them, if set).
TEST(NearestTest, AgreesWithTheFloatingPointFormOnRandomValues) {
    testing::ExtendedValues values(2718);
    const std::uint64_t count = testing::RandomCheckCount(2'000'000);
    for (std::uint64_t i = 0; i < count; ++i) {
        const long double value = values.Next();
        // ASSERT stops at the first disagreement instead of reporting up to two million of them.
        ASSERT_EQ(TryNearest(value), OracleNearest(value)) << Text(value);
    }
}

}  // namespace
}  // namespace kurvana
