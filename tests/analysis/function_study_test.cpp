// The study of a function over the band: zeros, extrema and inflection
// points with the cases plotters get wrong (poles taken for zeros, touching
// zeros missed, digits lost), the refinement to neighbours at 15 digits, the
// pole rule, the derivative that cannot be formed, and the progress port.
#include "analysis/function_study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/decimal_ordinals.h"
#include "engine/solver.h"
#include "tests/support/case_name.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

using Lines = std::vector<std::string>;

Lines LinesOf(const StudyResult& result) {
    Lines lines;
    for (const StudyPoint& point : result.points) {
        lines.push_back(Cp1251ToUtf8(StudyLine(point)));
    }
    return lines;
}

int CountOf(const StudyResult& result, PointKind kind) {
    int count = 0;
    for (const StudyPoint& point : result.points) {
        count += point.kind == kind ? 1 : 0;
    }
    return count;
}

class StudyTest : public ::testing::Test {
protected:
    void SetUp() override { solver::SetDecimalSeparator(','); }
    void TearDown() override { solver::SetDecimalSeparator('\0'); }

    ViewState view;
};

struct StudyCase {
    const char* name;
    const char* formula;
    Lines lines;  // UTF-8, separator ","
};

class StudyCaseTest : public StudyTest, public ::testing::WithParamInterface<StudyCase> {};

TEST_P(StudyCaseTest, ListsEveryPointInOrder) {
    EXPECT_EQ(LinesOf(StudyFunction(GetParam().formula, view)), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StudyCaseTest,
    ::testing::Values(
        StudyCase{
            "square root of two",
            "x^2-2",
            {"Нуль: x = -1,4142135623731", "Минимум: x = 0; y = -2", "Нуль: x = 1,4142135623731"}},
        StudyCase{
            "cubic with extrema at one exactly",
            "x^3-3*x",
            {"Нуль: x = -1,73205080756888", "Максимум: x = -1; y = 2", "Нуль: x = 0",
             "Перегиб: x = 0; y = 0", "Минимум: x = 1; y = -2", "Нуль: x = 1,73205080756888"}},
        StudyCase{"touching square", "x^2", {"Нуль: x = 0", "Минимум: x = 0; y = 0"}},
        StudyCase{"corner of the bars", "|x|", {"Нуль: x = 0", "Минимум: x = 0; y = 0"}},
        StudyCase{"corner between samples",
                  "-|x-0,025|",
                  {"Нуль: x = 0,025", "Максимум: x = 0,025; y = 0"}},
        StudyCase{"touching zero of a cubic",
                  "(x-1)^2*(x+2)",
                  {"Нуль: x = -2", "Максимум: x = -1; y = 4", "Перегиб: x = 0; y = 2",
                   "Нуль: x = 1", "Минимум: x = 1; y = 0"}},
        StudyCase{"touching zero between samples",
                  "(x-0,01)^2",
                  {"Нуль: x = 0,01", "Минимум: x = 0,01; y = 0"}},
        StudyCase{"reciprocal", "1/x", {}}, StudyCase{"pole between samples", "1/(x-0,025)", {}},
        StudyCase{"no real zero", "x^2+1", {"Минимум: x = 0; y = 1"}},
        StudyCase{"constant", "5", {}},
        StudyCase{"undefined on half the band", "ln(x)", {"Нуль: x = 1"}},
        StudyCase{"flat inflection", "x^3", {"Нуль: x = 0", "Перегиб: x = 0; y = 0"}}),
    testing::CaseName{});

// 31 zeros and inflections in the band -50 ... 50,05, with the digits the
// number writer gives the point nearest to each.
TEST_F(StudyTest, SineHasThirtyOneZerosAndThirtyTwoExtrema) {
    const StudyResult result = StudyFunction("sin(x)", view);
    EXPECT_EQ(CountOf(result, PointKind::Zero), 31);
    EXPECT_EQ(CountOf(result, PointKind::Maximum), 16);
    EXPECT_EQ(CountOf(result, PointKind::Minimum), 16);
    EXPECT_EQ(CountOf(result, PointKind::Inflection), 31);
    EXPECT_EQ(Cp1251ToUtf8(result.status), "Нулей: 31, экстремумов: 32, перегибов: 31");
    const Lines lines = LinesOf(result);
    for (const char* line :
         {"Нуль: x = 3,14159265358979", "Максимум: x = 1,5707963267949; y = 1",
          "Минимум: x = -1,5707963267949; y = -1", "Нуль: x = -47,1238898038469", "Нуль: x = 0"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    for (const StudyPoint& point : result.points) {
        const long double multiple = point.x / std::numbers::pi_v<long double> * 2;
        EXPECT_LT(std::fabs(multiple - std::nearbyint(multiple)), 1e-13L)
            << Cp1251ToUtf8(StudyLine(point));
    }
}

// tg(x) changes sign at each pole too; no zero may be listed there, whether
// the jump rule (at the default scale) or a failing probe (one unit a
// division, where the samples around a pole differ by little) rules it out.
TEST_F(StudyTest, NoZeroOfTheTangentAtAPole) {
    for (const std::int32_t edin : {20, 1}) {
        view.Edin = edin;
        const StudyResult result = StudyFunction("tg(x)", view);
        EXPECT_EQ(CountOf(result, PointKind::Zero), edin == 20 ? 31 : 637) << "Edin " << edin;
        for (const StudyPoint& point : result.points) {
            if (point.kind == PointKind::Zero) {
                EXPECT_LT(std::fabs(std::sin(point.x)), 1e-12L) << solver::WriteNumber(point.x);
            }
        }
    }
    view.Edin = 1;
    EXPECT_TRUE(StudyFunction("1/(x-0,5)", view).points.empty());
}

// A mirrored view runs its samples downward; the kinds and the order of
// the points do not change. A scale that puts ±1 between samples still
// finds them exactly, as the engine's own zero of the derivative.
TEST_F(StudyTest, EveryScaleFindsTheSamePoints) {
    const Lines expected = LinesOf(StudyFunction("x^3-3*x", view));
    for (const std::int32_t edin : {-20, 7, 33}) {
        view.Edin = edin;
        EXPECT_EQ(LinesOf(StudyFunction("x^3-3*x", view)), expected) << "Edin " << edin;
    }
}

// Each refined point and the next abscissa the engine tells apart on the
// far side of the sign change bracket it, and the point is the better of
// the two.
TEST_F(StudyTest, ARefinedZeroIsTheBetterOfTwoNeighbours) {
    for (const char* formula : {"x^2-2", "sin(x)", "exp(x)-10", "x^3-x-1", "arctg(x)-1"}) {
        const solver::Formula f = solver::CompileFormula(formula);
        for (const StudyPoint& point : StudyFunction(formula, view).points) {
            if (point.kind != PointKind::Zero || point.y == 0) {
                continue;
            }
            const long double at = f.TryEvaluate(point.x).value;
            const DecimalOrdinal ordinal = OrdinalOf(point.x);
            const long double before = f.TryEvaluate(*ValueOfOrdinal(ordinal - 1)).value;
            const long double after = f.TryEvaluate(*ValueOfOrdinal(ordinal + 1)).value;
            const bool changesBefore = (before < 0) != (at < 0);
            const bool changesAfter = (after < 0) != (at < 0);
            ASSERT_TRUE(changesBefore || changesAfter) << formula << " at " << point.x;
            const long double other = changesBefore ? before : after;
            EXPECT_LE(std::fabs(at), std::fabs(other)) << formula << " at " << point.x;
            EXPECT_EQ(point.y, at);
        }
    }
}

TEST_F(StudyTest, WithoutADerivativeOnlyZerosAreListed) {
    // Digits glued to x have no derivative; 0^x has one that fails
    // everywhere (ln 0).
    StudyResult glued = StudyFunction("x-1+0*2x", view);
    EXPECT_EQ(LinesOf(glued), Lines{"Нуль: x = 1"});
    EXPECT_EQ(Cp1251ToUtf8(glued.status),
              "Нулей: 1; экстремумы и перегибы не найдены: производная не вычисляется");
    StudyResult failing = StudyFunction("0^x+x-2", view);
    EXPECT_EQ(LinesOf(failing), Lines{"Нуль: x = 2"});
    EXPECT_EQ(Cp1251ToUtf8(failing.status),
              "Нулей: 1; экстремумы и перегибы не найдены: производная не вычисляется");
}

TEST_F(StudyTest, AFormulaThatNeverEvaluatesListsNothingAndSaysWhy) {
    const StudyResult result = StudyFunction(ToCp1251("Выберите функцию"), view);
    EXPECT_TRUE(result.points.empty());
    EXPECT_EQ(result.status, "Error!");
    EXPECT_FALSE(result.cancelled);
}

class CountingProgress : public StudyProgress {
public:
    explicit CountingProgress(int stopAfter) : stopAfter_(stopAfter) {}
    void Begin() override { ++begun; }
    bool Advance(int permille) override {
        EXPECT_GE(permille, last);
        EXPECT_LE(permille, 1000);
        last = permille;
        return ++asked < stopAfter_;
    }
    void End() override { ++ended; }

    int begun = 0;
    int ended = 0;
    int asked = 0;
    int last = 0;

private:
    int stopAfter_;
};

TEST_F(StudyTest, TheProgressPortHearsTheStudyAndMayStopIt) {
    CountingProgress unhindered(1 << 30);
    const StudyResult whole = StudyFunction("sin(x)", view, &unhindered);
    EXPECT_EQ(unhindered.begun, 1);
    EXPECT_EQ(unhindered.ended, 1);
    EXPECT_GT(unhindered.asked, 100);
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(whole.points.size(), 94u);

    for (const int stopAfter : {1, 40, unhindered.asked - 1}) {
        CountingProgress stopping(stopAfter);
        const StudyResult stopped = StudyFunction("sin(x)", view, &stopping);
        EXPECT_TRUE(stopped.cancelled) << stopAfter;
        EXPECT_TRUE(stopped.points.empty()) << stopAfter;
        EXPECT_EQ(Cp1251ToUtf8(stopped.status), "Исследование прервано");
        EXPECT_EQ(stopping.ended, 1);
    }
}

TEST_F(StudyTest, KindsHaveTheirCommandLineNames) {
    EXPECT_STREQ(KindName(PointKind::Zero), "zero");
    EXPECT_STREQ(KindName(PointKind::Minimum), "min");
    EXPECT_STREQ(KindName(PointKind::Maximum), "max");
    EXPECT_STREQ(KindName(PointKind::Inflection), "inflection");
}

}  // namespace
}  // namespace kurvana
