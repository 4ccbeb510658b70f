// The engine's truncations by integer operations on the bit fields against
// the floating-point forms they replace (truncation_oracle.h): on the edge
// cases, and on random values (KURVANA_RANDOM_CHECKS of them, if set).
#include "engine/detail/extended.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/detail/arithmetic.h"
#include "engine/detail/number_text.h"
#include "tests/oracles/truncation_oracle.h"
#include "tests/support/extended_values.h"
#include "tests/support/random_checks.h"
#include "tests/support/same_bits.h"

namespace solver {
// Each engine function runs beside its oracle on the same long double, and both must accept or
// refuse it alike and, where they accept, give equal results. Powers go through the engine twice,
// directly and with a prepared exponent, and the exceptions of the oracle are turned into statuses
// so that failures compare too. A table of edge values and two random loops feed these checks. The
// helpers assert fatally, which ends only the helper, so the random loops look for a failure after
// each round. This printer sits in the namespace of Status because googletest finds it there by
// argument-dependent lookup.
void PrintTo(Status status, std::ostream* out) {
    *out << (status == Status::Value ? "a value" : StatusMessage(status));
}
}  // namespace solver

namespace {

namespace extended = solver::extended;
namespace number_text = solver::number_text;
namespace oracle = kurvana::testing::oracle;
using solver::Status;

// The same bits, or both a NaN of any payload.
bool SameBitsOrBothNaN(long double a, long double b) {
    // Plain == would not do here: it takes 0 and -0 as equal, and a NaN as different from itself.
    return kurvana::testing::SameBits(a, b) || (std::isnan(a) && std::isnan(b));
}

// For a long double with a 64-bit significand, 21 significant digits tell any two values apart, so
// a failure message names the exact input.
std::string Text(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
    return buffer;
}

// Every truncation of one value agrees with its oracle.
void ExpectTruncationsAgree(long double value) {
    // std::trunc keeps the sign, so -0.5 must give -0 and not 0.
    ASSERT_TRUE(SameBitsOrBothNaN(extended::Truncate(value), std::trunc(value))) << Text(value);

    std::uint32_t magnitude = 0;
    std::uint32_t expectedMagnitude = 0;
    const bool small = extended::SmallInteger(value, magnitude);
    ASSERT_EQ(small, oracle::SmallInteger(value, expectedMagnitude)) << Text(value);
    // The magnitude is compared only for an accepted value; what a refusal leaves in it is not
    // checked.
    if (small) {
        ASSERT_EQ(magnitude, expectedMagnitude) << Text(value);
    }

    std::uint64_t integer = 0;
    const bool whole = extended::IntegerAtLeastOne(value, integer);
    // The range is tested before the casts, since converting a NaN or a value out of range to an
    // integer is undefined; a NaN already fails the first comparison. The round trip then finds
    // fractions: 1.5 becomes 1, which is not 1.5. The upper bound is 2^63, although the type could
    // hold more.
    const bool expectedWhole = value >= 1.0L && value < 9223372036854775808.0L &&
                               static_cast<long double>(static_cast<std::uint64_t>(value)) == value;
    ASSERT_EQ(whole, expectedWhole) << Text(value);
    if (whole) {
        ASSERT_EQ(integer, static_cast<std::uint64_t>(value)) << Text(value);
    }

    number_text::Decimal decimal;
    number_text::Decimal expected;
    const bool shortForm = number_text::ShortDecimal(value, decimal);
    ASSERT_EQ(shortForm, oracle::ShortDecimal(value, expected)) << Text(value);
    if (shortForm) {
        ASSERT_TRUE(decimal.negative == expected.negative && decimal.digits == expected.digits &&
                    decimal.exponent == expected.exponent)
            << Text(value);
    }
}

// The value counts only when the status is Value; the failures carry a 0 that is not compared.
struct RaiseOutcome {
    Status status;
    long double value;
};

RaiseOutcome OracleRaise(long double base, long double exponent) {
    try {
        return {Status::Value, oracle::Raise(base, exponent)};
    } catch (const solver::Error&) {
        return {Status::Error, 0};
    } catch (const solver::ArithmeticError& error) {
        switch (error.kind()) {
            case solver::ArithmeticError::Kind::DivisionByZero:
                return {Status::DivisionByZero, 0};
            case solver::ArithmeticError::Kind::InvalidOperation:
                return {Status::InvalidOperation, 0};
            // Overflow leaves the switch for the return below it, so the function returns a result
            // after the switch for whatever kind is not handled above.
            case solver::ArithmeticError::Kind::Overflow:
                break;
        }
        return {Status::Overflow, 0};
    }
}

// Raise, and the same power with the exponent prepared before the base.
void ExpectRaiseAgrees(long double base, long double exponent) {
    const RaiseOutcome expected = OracleRaise(base, exponent);
    Status status = Status::Value;
    const long double value = solver::arithmetic::Raise(base, exponent, status);
    ASSERT_EQ(status, expected.status) << Text(base) << " ^ " << Text(exponent);
    if (status == Status::Value) {
        ASSERT_TRUE(SameBitsOrBothNaN(value, expected.value))
            << Text(base) << " ^ " << Text(exponent);
    }
    // A second status variable keeps an outcome of the direct call from being mistaken for one of
    // the prepared call.
    Status constantStatus = Status::Value;
    const long double constantValue = solver::arithmetic::RaiseToConstant(
        base, solver::arithmetic::PrepareExponent(exponent), constantStatus);
    ASSERT_EQ(constantStatus, expected.status) << Text(base) << " ^ " << Text(exponent);
    if (constantStatus == Status::Value) {
        ASSERT_TRUE(SameBitsOrBothNaN(constantValue, expected.value))
            << Text(base) << " ^ " << Text(exponent) << " (prepared)";
    }
}

// The values are listed without a sign; the test itself multiplies them by 1 and -1.
struct EdgeValue {
    const char* name;
    long double value;
};

class TruncationEdgeTest : public ::testing::TestWithParam<EdgeValue> {};

TEST_P(TruncationEdgeTest, AgreesWithTheFloatingPointForms) {
    for (const long double sign : {1.0L, -1.0L}) {
        const long double value = sign * GetParam().value;
        ExpectTruncationsAgree(value);
        // Each value serves both as base and as exponent, which makes 20 powers per table entry
        // over both signs. The fixed partners are integers of either sign, a half, a number
        // 0.000001 off an integer, and 2^31 - 1.
        for (const long double exponent : {2.0L, -3.0L, 0.5L, 3.000001L, 2147483647.0L}) {
            ExpectRaiseAgrees(value, exponent);
            ExpectRaiseAgrees(exponent, value);
        }
    }
}

// Many entries stand in pairs on the two sides of a limit, such as 2^31 - 1 and 2^31. From 2^62 up
// to 2^63 a 64-bit significand still has one bit for halves, so 2^62 + 0.5 is exact and tests a
// fraction in the lowest bit.
INSTANTIATE_TEST_SUITE_P(
    Values, TruncationEdgeTest,
    ::testing::Values(
        EdgeValue{"Zero", 0.0L}, EdgeValue{"Half", 0.5L},
        EdgeValue{"JustBelowOne", std::nextafter(1.0L, 0.0L)}, EdgeValue{"One", 1.0L},
        EdgeValue{"OneAndAHalf", 1.5L}, EdgeValue{"Tolerance", 1e-5L},
        EdgeValue{"IntegerPlusTolerance", 3.00001L},
        EdgeValue{"LargestSmallInteger", 2147483647.0L}, EdgeValue{"TwoToThe31", 2147483648.0L},
        EdgeValue{"TwoToThe31MinusAHalf", 2147483647.5L},
        EdgeValue{"JustBelow1e15", std::nextafter(1e15L, 0.0L)}, EdgeValue{"TenToThe15", 1e15L},
        EdgeValue{"TwoToThe62PlusAHalf", 4611686018427387904.5L},
        EdgeValue{"JustBelowTwoToThe63", 9223372036854775807.0L},
        EdgeValue{"TwoToThe63", 9223372036854775808.0L},
        EdgeValue{"TwoToThe64", 18446744073709551616.0L}, EdgeValue{"Huge", 1e4000L},
        EdgeValue{"Largest", std::numeric_limits<long double>::max()},
        EdgeValue{"SmallestNormal", std::numeric_limits<long double>::min()},
        EdgeValue{"SmallestSubnormal", std::numeric_limits<long double>::denorm_min()},
        EdgeValue{"Infinity", std::numeric_limits<long double>::infinity()},
        EdgeValue{"NaN", std::numeric_limits<long double>::quiet_NaN()}),
    kurvana::testing::CaseName{});

TEST(TruncationRandomTest, AgreesWithTheFloatingPointForms) {
    kurvana::testing::ExtendedValues values(1414);
    const std::uint64_t count = kurvana::testing::RandomCheckCount(2'000'000);
    for (std::uint64_t i = 0; i < count; ++i) {
        ExpectTruncationsAgree(values.Next());
        // Without this return, one wrong truncation could be reported again for a great many of
        // the remaining values.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

// Bases and exponents of every kind, and the exponents formulas have:
// small integers, halves, integers a little off.
TEST(TruncationRandomTest, RaiseAgreesWithTheFloatingPointForm) {
    kurvana::testing::ExtendedValues values(1732);
    const std::uint64_t count = kurvana::testing::RandomCheckCount(2'000'000) / 10;
    for (std::uint64_t i = 0; i < count; ++i) {
        const long double base = values.Next();
        long double exponent;
        switch (values.Bits() % 4) {
            case 0:
                exponent = values.Next();
                break;
            case 1:
                // The cast to int comes before the subtraction so that the result can be negative:
                // remainders 0 to 80 become -40 to 40.
                exponent = static_cast<long double>(static_cast<int>(values.Bits() % 81) - 40);
                break;
            case 2:
                // The division is done in long double, so odd numerators keep their half: -37
                // gives -18.5. Even ones give integers again.
                exponent = static_cast<long double>(static_cast<int>(values.Bits() % 81) - 40) / 2;
                break;
            default:
                // The offset is -2 to 2 steps of 0.000005, so an exponent lies at most about
                // 0.00001 from its integer: 3 with two steps gives about 3.00001. A zero step
                // leaves the integer itself.
                exponent =
                    static_cast<long double>(static_cast<int>(values.Bits() % 81) - 40) +
                    static_cast<long double>(static_cast<int>(values.Bits() % 5) - 2) * 5e-6L;
                break;
        }
        ExpectRaiseAgrees(base, exponent);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
