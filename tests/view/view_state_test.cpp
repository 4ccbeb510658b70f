/*
 * Pins down the arithmetic between plot values and canvas pixels. Most suites are tables: a case
 * struct supplies the scale and the input, Scale turns the numbers into a ViewState, and one
 * mapping call is compared with an exact result. Many inputs land exactly on a half, because the
 * order of rounding and adding the origin shows only there. Zero scales and NaN must throw
 * ArithmeticError, whereas results too large for 64 bits are held at a limit. The last suite runs
 * PlotView itself and reads the origin it writes back into the view, then the pixels it draws.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/solver.h"
#include "tests/support/case_name.h"
#include "view/plot_view.h"
#include "view/view_state.h"
#include "view_test_support.h"

namespace kurvana {
namespace {

using kurvana::testing::PrintTo;

using Kind = solver::ArithmeticError::Kind;

// The other ViewState fields keep their defaults, so a test that depends on the canvas size sets
// PoleWidth and PoleHeight afterwards. With the even default origin a tie rounds alike before or
// after the origin is added; the cases that tell the two orders apart pass 1001.
ViewState Scale(std::int32_t edin, std::int32_t zena, std::int32_t centerX = 1000,
                std::int32_t centerY = 1000) {
    ViewState view;
    view.Edin = edin;
    view.Zena = zena;
    view.CenterX = centerX;
    view.CenterY = centerY;
    return view;
}

struct RowCase {
    const char* name;
    std::int32_t edin, zena, centerY;
    long double y;
    // 64 bits wide because a row may lie far outside the canvas: y = 1e17 at Edin 20 is 2e18 rows
    // up.
    std::int64_t row;
};

class ValueToRowTest : public ::testing::TestWithParam<RowCase> {};

// The row is nearest(CenterY - y * Edin / Zena), with a single rounding at the end. Rows grow
// downwards, so a positive y lowers the number: 1000 - 5 * 4 = 980.
TEST_P(ValueToRowTest, SubtractsFromTheOriginBeforeRoundingHalvesToEven) {
    const RowCase& c = GetParam();
    EXPECT_EQ(ValueToRow(Scale(c.edin, c.zena, 1000, c.centerY), c.y), c.row);
}

// With the odd origin, 1001 - 0.125 * 4 = 1000.5 goes to the even 1000; rounding the offset first
// would turn 0.5 into 0 and give 1001. One negative scale number flips the side: 5 * 20 / -2 =
// -50, and 1000 + 50 = 1050.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueToRowTest,
    ::testing::Values(RowCase{"Row999AndAHalfUpToEven", 4, 1, 1000, 0.125L, 1000},
                      RowCase{"Row1000AndAHalfDownToEven", 4, 1, 1000, -0.125L, 1000},
                      RowCase{"Row998AndAHalfDownToEven", 4, 1, 1000, 0.375L, 998},
                      RowCase{"FiveIsTwentyRowsUp", 4, 1, 1000, 5, 980},
                      RowCase{"OddOriginSubtractedBeforeRounding", 4, 1, 1001, 0.125L,
                              1000},  // not 1001 - nearest(0.5)
                      RowCase{"Beyond32Bits", 20, 1, 1000, 1e17L, 1000 - 2000000000000000000},
                      RowCase{"NegativeEdinMirrors", -20, 1, 1000, 5, 1100},
                      RowCase{"NegativeZenaMirrors", 20, -2, 1000, 5, 1050}),
    kurvana::testing::CaseName{});

struct ColumnCase {
    const char* name;
    std::int32_t edin, zena, centerX;
    double x;
    std::int64_t column;
};

class ValueToColumnTest : public ::testing::TestWithParam<ColumnCase> {};

// Unlike the row, the offset x * Edin / Zena is rounded by itself and CenterX is added to the
// whole number. Making the two mappings alike would move ties by a pixel when the origin is odd.
TEST_P(ValueToColumnTest, RoundsBeforeAddingTheOrigin) {
    const ColumnCase& c = GetParam();
    EXPECT_EQ(ValueToColumn(Scale(c.edin, c.zena, c.centerX), c.x), c.column);
}

// With origin 1001, 0.375 * 4 = 1.5 goes to 2 and gives 1003, while rounding the sum 1002.5 would
// give 1002.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueToColumnTest,
    ::testing::Values(
        ColumnCase{"TwoAndAHalfRightDownToEven", 20, 8, 1000, 1, 1002},  // 2.5 goes to 2
        ColumnCase{"TwoAndAHalfLeftUpToEven", 20, 8, 1000, -1, 998},
        ColumnCase{"HalfDownToEvenThenOddOrigin", 4, 1, 1001, 0.125, 1001},  // not 1002
        ColumnCase{"OneAndAHalfUpToEvenThenOddOrigin", 4, 1, 1001, 0.375, 1003}),
    kurvana::testing::CaseName{});

TEST(MappingTest, EverySampledOffsetMapsBackToItsColumn) {
    for (const ViewState& view : {Scale(20, 1), Scale(3, 7, 1001), Scale(30, 1), Scale(-20, 1),
                                  Scale(7, -3, 999), Scale(1, 1000000)}) {
        // The value passes through a double on the way, so the error of d / Edin * Zena must stay
        // too small to change the rounded offset, even for scales such as 3 and 7 that have no
        // exact quotient. ASSERT ends the test at the first bad offset instead of reporting up to
        // 2002 of them per view.
        for (int d = -1000; d <= 1001; ++d) {
            ASSERT_EQ(ValueToColumn(view, OffsetToValue(view, d)), view.CenterX + d)
                << "Edin " << view.Edin << " Zena " << view.Zena << " offset " << d;
        }
    }
}

// The argument is an offset from the origin, not a column: -1000 gives -1000 / 20 = -50, and 10 /
// 20 * 3 = 1.5.
TEST(MappingTest, OffsetToValueDividesByEdinThenMultipliesByZena) {
    EXPECT_EQ(OffsetToValue(Scale(20, 1), -1000), -50.0);
    EXPECT_EQ(OffsetToValue(Scale(20, 3), 10), 1.5);
    // (1 / 3) * 3 in extended precision, stored as a double, is exactly 1.
    EXPECT_EQ(OffsetToValue(Scale(3, 3), 1), 1.0);
}

struct ReadoutCase {
    const char* name;
    std::int32_t edin, zena, d;
    long double hundredths;
};

class ReadoutValueTest : public ::testing::TestWithParam<ReadoutCase> {};

// The expected value is divided in long double because the comparison is exact: where long double
// is wider than double, a double 0.33 is a different number from 33 / 100 in extended precision.
TEST_P(ReadoutValueTest, RoundsToHundredthsHalvesToEven) {
    const ReadoutCase& c = GetParam();
    EXPECT_EQ(ReadoutValue(Scale(c.edin, c.zena), c.d), c.hundredths / 100);
}

// Zena multiplies the quotient: 100 * 10 / 20 * 7 = 350, read as 3.5. In the wrapping case
// 3000000000 - 4294967296 = -1294967296, and an Edin and Zena of 1 pass that on unchanged, so a
// positive offset reads as a negative value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadoutValueTest,
    ::testing::Values(ReadoutCase{"OneThird", 3, 1, 1, 33},
                      ReadoutCase{"OneEighthDownToEven", 8, 1, 1, 12},   // 12.5 goes to 12
                      ReadoutCase{"ThreeEighthsUpToEven", 8, 1, 3, 38},  // 37.5 goes to 38
                      ReadoutCase{"MinusOneThird", 3, 1, -1, -33},
                      ReadoutCase{"OneTwentieth", 20, 1, 1, 5},
                      ReadoutCase{"ZenaMultiplies", 20, 7, 10, 350},
                      // 100 * d is a 32-bit product: 3e9 wraps to -1294967296.
                      ReadoutCase{"HundredfoldOffsetWrapsAt32Bits", 1, 1, 30000000, -1294967296}),
    kurvana::testing::CaseName{});

struct CrossingCase {
    const char* name;
    std::int32_t edin, zena, width, height;
    double x;
    long double y;
    double column, row;
};

class CrossingPositionTest : public ::testing::TestWithParam<CrossingCase> {};

// The column is nearest(width / 2 + x * Edin / Zena) and the row nearest(height / 2 - y * Edin /
// Zena), with the half itself left unrounded. Scale leaves CenterX and CenterY at 1000 even for
// 2001 pixels, where the half is 1000.5, so taking the stored origin instead would fail here.
TEST_P(CrossingPositionTest, UsesTheHalvesOfTheCanvasSize) {
    const CrossingCase& c = GetParam();
    ViewState view = Scale(c.edin, c.zena);
    view.PoleWidth = c.width;
    view.PoleHeight = c.height;
    const CrossingPositionResult position = CrossingPosition(view, c.x, c.y);
    EXPECT_EQ(position.X, c.column);
    EXPECT_EQ(position.Y, c.row);
}

// On 2001 pixels the point (0.125, 0.125) gives 1000.5 + 0.5 = 1001 across and 1000.5 - 0.5 = 1000
// down. On 2000 pixels it gives 1000.5 and 999.5, and both go to the even 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossingPositionTest,
    ::testing::Values(
        CrossingCase{"ScaledFromTheMiddle", 20, 1, 2000, 2000, 1, 2, 1020, 960},
        CrossingCase{"OriginOfAnOddCanvas", 4, 1, 2001, 2001, 0, 0, 1000, 1000},
        CrossingCase{"HalvesAddUpOnAnOddCanvas", 4, 1, 2001, 2001, 0.125, 0.125, 1001, 1000},
        CrossingCase{"HalvesToEvenOnAnEvenCanvas", 4, 1, 2000, 2000, 0.125, 0.125, 1000, 1000},
        CrossingCase{"ZenaDividesBeforeRounding", 20, 8, 2000, 2000, 1, -1, 1002, 1002}),
    kurvana::testing::CaseName{});

struct FailureCase {
    const char* name;
    // Held as a function so that the throwing call runs inside the test's try block and not while
    // the table of cases is being built.
    std::function<void()> run;
    Kind kind;
};

class MappingFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(MappingFailureTest, FailsWithTheArithmeticError) {
    const FailureCase& c = GetParam();
    try {
        c.run();
        // Without this line a call that returns normally would pass unnoticed. An exception of
        // another type is not caught below; GoogleTest reports it as a failure itself.
        FAIL() << c.name << " did not fail";
    } catch (const solver::ArithmeticError& error) {
        EXPECT_EQ(error.kind(), c.kind) << c.name;
    }
}

// The kind depends on the dividend: 5 / 0 is a division by zero, but 0 / 0 is an invalid
// operation, as in IEEE 754. A NaN input is also an invalid operation and must not come back as a
// row.
INSTANTIATE_TEST_SUITE_P(
    Cases, MappingFailureTest,
    ::testing::Values(FailureCase{"OffsetToValue Edin 0", [] { OffsetToValue(Scale(0, 1), 5); },
                                  Kind::DivisionByZero},
                      FailureCase{"OffsetToValue 0 / 0", [] { OffsetToValue(Scale(0, 1), 0); },
                                  Kind::InvalidOperation},
                      FailureCase{"ReadoutValue Edin 0", [] { ReadoutValue(Scale(0, 1), 1); },
                                  Kind::DivisionByZero},
                      FailureCase{"ValueToColumn Zena 0", [] { ValueToColumn(Scale(20, 0), 1); },
                                  Kind::DivisionByZero},
                      FailureCase{"ValueToColumn 0 / 0", [] { ValueToColumn(Scale(20, 0), 0); },
                                  Kind::InvalidOperation},
                      FailureCase{"ValueToRow Zena 0", [] { ValueToRow(Scale(20, 0), -3); },
                                  Kind::DivisionByZero},
                      FailureCase{"ValueToRow NaN", [] { ValueToRow(Scale(20, 1), NAN); },
                                  Kind::InvalidOperation},
                      FailureCase{"CrossingPosition Zena 0",
                                  [] { CrossingPosition(Scale(20, 0), 1, 1); },
                                  Kind::DivisionByZero}),
    kurvana::testing::CaseName{});

struct FarMappingCase {
    const char* name;
    std::function<std::int64_t()> map;
    std::int64_t coordinate;
};

// The case's name, so that the test list reads as text.
class FarMappingTest : public ::testing::TestWithParam<FarMappingCase> {};

// Beyond the 64-bit range a value is far off the canvas on its side, whatever
// the extended arithmetic gives on the way (an overflow included).
TEST_P(FarMappingTest, IsHeldFarOffOnItsSide) {
    EXPECT_EQ(GetParam().map(), GetParam().coordinate);
}

// 4.7e17 * 20 = 9.4e18 passes 2^63, about 9.22e18, while 4.6e17 * 20 = 9.2e18 still fits and is
// mapped exactly. A large positive y is held at kFarBefore, and one negative scale number swaps
// the side. LDBL_MAX * 20 overflows already in long double, which must not surface as an
// ArithmeticError.
INSTANTIATE_TEST_SUITE_P(
    Cases, FarMappingTest,
    ::testing::Values(FarMappingCase{"RowBeyondTheTop",
                                     [] { return ValueToRow(Scale(20, 1), 4.7e17L); }, kFarBefore},
                      FarMappingCase{"RowBeyondTheBottom",
                                     [] { return ValueToRow(Scale(20, 1), -4.7e17L); }, kFarAfter},
                      FarMappingCase{"RowWhoseProductOverflows",
                                     [] { return ValueToRow(Scale(20, 1), LDBL_MAX); }, kFarBefore},
                      FarMappingCase{"RowMirroredByANegativeEdin",
                                     [] { return ValueToRow(Scale(-20, 1), LDBL_MAX); }, kFarAfter},
                      FarMappingCase{"RowMirroredByANegativeZena",
                                     [] { return ValueToRow(Scale(20, -1), 4.7e17L); }, kFarAfter},
                      FarMappingCase{"RowJustWithinTheRange",
                                     [] { return ValueToRow(Scale(20, 1), 4.6e17L); },
                                     1000 - 9200000000000000000},
                      FarMappingCase{"ColumnBeyondTheRight",
                                     [] { return ValueToColumn(Scale(1, 1), 1e19); }, kFarAfter},
                      FarMappingCase{"ColumnBeyondTheLeft",
                                     [] { return ValueToColumn(Scale(1, 1), -1e19); }, kFarBefore},
                      FarMappingCase{"CrossingRowBeyondTheTop",
                                     [] {
                                         // -2^63 as a double converts back exactly.
                                         return static_cast<std::int64_t>(
                                             CrossingPosition(Scale(20, 1), 0, 4.7e17L).Y);
                                     },
                                     kFarBefore}),
    kurvana::testing::CaseName{});

struct RoundingCase {
    const char* name;
    long double value;
    // Empty when the rounded value does not fit, so a user has to test it before reading it.
    std::optional<std::int64_t> rounded;
};

// The case's name, so that the test list reads as text.
class NearestInRangeTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(NearestInRangeTest, RoundsWithinTheSixtyFourBitRangeOnly) {
    EXPECT_EQ(NearestInRange(GetParam().value), GetParam().rounded);
}

// The range is lopsided: -2^63 fits and 2^63 does not. 2^63 - 1 needs 63 significant bits, more
// than the 53 of a double, so that case relies on a wider long double. The bottom is written as a
// subtraction because 9223372036854775808 does not fit a signed 64-bit literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestInRangeTest,
    ::testing::Values(RoundingCase{"HalfToEven", 2.5L, 2},
                      RoundingCase{"LargestBelowTheTop", 0x1p63L - 1, 9223372036854775807},
                      RoundingCase{"TheTop", 0x1p63L, std::nullopt},
                      RoundingCase{"TheBottom", -0x1p63L, -9223372036854775807 - 1},
                      RoundingCase{"BelowTheBottom", -0x1p63L - 2, std::nullopt},
                      RoundingCase{"Infinity", -INFINITY, std::nullopt}),
    kurvana::testing::CaseName{});

struct SizeCase {
    const char* name;
    std::int64_t width, height;
    bool supported;
};

// The case's name, so that the test list reads as text.
class CanvasSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CanvasSizeTest, EachSideFromOneToTwentyThousandAndAtMostAHundredMillionPixels) {
    EXPECT_EQ(IsSupportedCanvasSize(GetParam().width, GetParam().height), GetParam().supported);
}

// Sides and area are separate limits: 10001 by 10000 has two allowed sides but 100010000 pixels,
// while 10000 by 10000 meets the area limit exactly and passes.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasSizeTest,
                         ::testing::Values(SizeCase{"Default", 2000, 2000, true},
                                           SizeCase{"OnePixel", 1, 1, true},
                                           SizeCase{"LongestSide", 20000, 1, true},
                                           SizeCase{"LargestArea", 10000, 10000, true},
                                           SizeCase{"SideTooLong", 1, 20001, false},
                                           SizeCase{"AreaTooLarge", 10001, 10000, false},
                                           SizeCase{"ZeroWidth", 0, 2000, false},
                                           SizeCase{"NegativeHeight", 2000, -5, false},
                                           SizeCase{"Huge", 2147483647, 2147483647, false}),
                         kurvana::testing::CaseName{});

struct CenterCase {
    std::int32_t width, height, centerX, centerY;
};

class SetupCanvasTest : public ::testing::TestWithParam<CenterCase> {};

// PlotView works on the view it is given: SetupCanvas stores the origin there, so the centre is
// read from the local view afterwards.
TEST_P(SetupCanvasTest, PutsTheOriginAtTheMiddleRoundedHalfToEven) {
    const CenterCase& c = GetParam();
    ViewState view;
    view.PoleWidth = c.width;
    view.PoleHeight = c.height;
    GridSettings grid;
    FunctionTable table;
    // Inside kurvana, plain testing means kurvana::testing; GoogleTest's own namespace needs the
    // leading ::.
    testing::RecordingStatus status;
    PlotView plot(view, grid, table, status);
    // The height comes first. The sides differ in every case, so a swap would show in the canvas
    // size checked below.
    plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
    EXPECT_EQ(view.CenterX, c.centerX);
    EXPECT_EQ(view.CenterY, c.centerY);
    EXPECT_EQ(plot.GetCanvas().Width(), c.width);
    EXPECT_EQ(plot.GetCanvas().Height(), c.height);
    // The empty plane is drawn: the axes run through the origin.
    EXPECT_EQ(plot.GetCanvas().Pixel(c.centerX, 3), clBlack);
    EXPECT_EQ(plot.GetCanvas().Pixel(3, c.centerY), clBlack);
}

// "2000 by 2001"
std::string CanvasSizeName(const CenterCase& c) {
    return std::to_string(c.width) + " by " + std::to_string(c.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetupCanvasTest,
                         ::testing::Values(CenterCase{2000, 2001, 1000, 1000},
                                           CenterCase{2001, 2003, 1000, 1002},
                                           CenterCase{2003, 2000, 1002, 1000},
                                           CenterCase{4000, 1000, 2000, 500}),
                         kurvana::testing::CaseName{CanvasSizeName});

}  // namespace
}  // namespace kurvana
