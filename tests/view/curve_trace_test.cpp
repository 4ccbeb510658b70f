// The traced course of a curve lies on the very pixels the plot draws, breaks
// where the plot breaks, and keeps within the area it is cut to.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "view/curve_trace.h"
#include "view_test_support.h"

namespace kurvana::testing {
namespace {

class CurveTraceTest : public PlaneTest {
protected:
    // Draws the expression with a 1-pixel pen and traces it; every point of
    // a run but its last is the middle of a pixel the plot coloured (the
    // canvas draws a line without its end point).
    std::vector<TracedRun> DrawAndTrace(const std::string& expr) {
        plot.DrawFunction(expr, kCurve, 1, false);
        std::vector<TracedRun> runs = TraceCurve(view, expr, 10);
        for (const TracedRun& run : runs) {
            for (std::size_t k = 0; k + 1 < run.size(); ++k) {
                const double column = run[k].x - 0.5;
                const double row = run[k].y - 0.5;
                if (column != std::floor(column) || row != std::floor(row) || column < 0 ||
                    row < 0 || column >= view.PoleWidth || row >= view.PoleHeight) {
                    continue;  // a point where the run was cut, or off the canvas
                }
                EXPECT_EQ(At(static_cast<int>(column), static_cast<int>(row)), kCurve)
                    << expr << " at " << column << "," << row;
            }
        }
        return runs;
    }
};

TEST_F(CurveTraceTest, AStraightLineIsOneRunOverEveryColumn) {
    const std::vector<TracedRun> runs = DrawAndTrace("x");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].size(), 2002u);
    EXPECT_DOUBLE_EQ(runs[0].front().x, 0.5);
    EXPECT_DOUBLE_EQ(runs[0].front().y, 2000.5);
    EXPECT_DOUBLE_EQ(runs[0].back().x, 2001.5);
}

TEST_F(CurveTraceTest, BreaksWhereASampleFails) {
    const std::vector<TracedRun> runs = DrawAndTrace("1/x");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_DOUBLE_EQ(runs[0].back().x, 999.5);
    EXPECT_DOUBLE_EQ(runs[1].front().x, 1001.5);
}

TEST_F(CurveTraceTest, BreaksAtEveryJumpAsThePlotDoes) {
    const std::vector<TracedRun> runs = DrawAndTrace("tg(x)");
    // 32 poles between x = -50 and x = 50, each a break; a branch that
    // leaves the area is cut there, which may add breaks, never remove one.
    EXPECT_GE(runs.size(), 33u);
    for (const TracedRun& run : runs) {
        for (std::size_t k = 0; k + 1 < run.size(); ++k) {
            EXPECT_LT(std::fabs(run[k + 1].y - run[k].y), 1010) << "no line across a pole";
        }
    }
}

TEST_F(CurveTraceTest, PointsFarOffAreCutToTheAreaAroundTheCanvas) {
    const std::vector<TracedRun> runs = DrawAndTrace("x^2");
    ASSERT_FALSE(runs.empty());
    for (const TracedRun& run : runs) {
        for (const TracedPoint& point : run) {
            EXPECT_GE(point.y, -10.0);
            EXPECT_LE(point.y, 2010.5);
        }
    }
}

TEST_F(CurveTraceTest, AnExpressionWithoutValuesHasNoRuns) {
    EXPECT_TRUE(TraceCurve(view, "ln(0)", 10).empty());
    EXPECT_TRUE(TraceCurve(view, "", 10).empty());
}

}  // namespace
}  // namespace kurvana::testing
