// Long drawings are shown and can be stopped: the plot view tells its
// progress port where the drawing is, curve by curve and chunk by chunk of
// samples; a port that says stop ends the drawing at once with what was
// drawn kept and "Построение прервано" in the status line.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "view/curve_pipeline.h"
#include "view/drawing_progress.h"
#include "view/plot_view.h"
#include "view_test_support.h"

namespace kurvana::testing {
namespace {

// Records what it hears and answers as `goOn` decides.
class ScriptedProgress : public DrawingProgress {
public:
    struct Call {
        int curve;
        int samples;
    };

    void Begin(int curves) override {
        ++begun;
        this->curves = curves;
    }
    bool Advance(int curve, int samples) override {
        calls.push_back({curve, samples});
        return goOn ? goOn(curve, samples) : true;
    }
    void End() override { ++ended; }

    std::function<bool(int curve, int samples)> goOn;
    std::vector<Call> calls;
    int begun = 0;
    int ended = 0;
    int curves = 0;
};

// A formula each of whose samples takes long to evaluate (about a
// millisecond here): a plot of it lasts far longer than the pipeline's
// pause between two questions to the port.
std::string SlowFormula() {
    std::string text;
    for (int k = 0; k < 1000; ++k) {
        text += "sin(x)*";
    }
    return text + "1";
}

// The columns holding the curve's colour.
std::set<int> CurveColumns(const Canvas& canvas) {
    std::set<int> columns;
    for (int x = 0; x < canvas.Width(); ++x) {
        for (int y = 0; y < canvas.Height(); ++y) {
            if (canvas.Pixel(x, y) == kCurve) {
                columns.insert(x);
                break;
            }
        }
    }
    return columns;
}

class DrawingProgressTest : public PlaneTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        plot.SetThreadCount(GetParam());
        plot.SetProgress(&progress);
    }

    ScriptedProgress progress;
};

TEST_P(DrawingProgressTest, APortThatLetsItRunHearsEveryCurveInOrderAndChangesNothing) {
    List("x");
    List("sin(x)");
    List("1/x");
    plot.RedrawList();
    const QImage picture = Picture().copy();
    const std::vector<std::string> texts = status.texts;

    EXPECT_EQ(progress.begun, 1);
    EXPECT_EQ(progress.ended, 1);
    EXPECT_EQ(progress.curves, 3);
    std::set<int> curves;
    int previous = 0;
    for (const ScriptedProgress::Call& call : progress.calls) {
        EXPECT_GE(call.curve, previous);
        EXPECT_GE(call.samples, 0);
        EXPECT_LE(call.samples, 2002);
        previous = call.curve;
        curves.insert(call.curve);
    }
    EXPECT_EQ(curves, (std::set<int>{0, 1, 2}));

    // The same drawing without a port.
    plot.SetProgress(nullptr);
    status.texts.clear();
    plot.RedrawList();
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(status.texts, texts);
}

TEST_P(DrawingProgressTest, StoppingAtACurveKeepsTheCurvesBeforeIt) {
    List("x");
    List("5");
    List("-x");
    progress.goOn = [](int curve, int) { return curve < 1; };
    plot.DrawAxes();
    status.texts.clear();
    EXPECT_THROW(plot.DrawAllFunctions(true), DrawingCancelled);
    EXPECT_EQ(status.texts,
              (std::vector<std::string>{Cp("строится график x"), Cp("Построение графикаx"),
                                        Cp("Готово"), Cp("Построение прервано")}));
    EXPECT_EQ(progress.ended, 1);
    const QImage stopped = Picture().copy();

    plot.SetProgress(nullptr);
    plot.DrawAxes();
    plot.DrawFunction("x", kCurve, 1, false);
    EXPECT_EQ(stopped, Picture()) << "only the first curve is drawn";
}

TEST_P(DrawingProgressTest, StoppingWithinACurveKeepsTheStepsDrawnBeforeIt) {
    // Stops at the first question asked once the curve is under way.
    progress.goOn = [](int, int samples) { return samples == 0; };
    EXPECT_THROW(plot.DrawFunction("x", kCurve, 1, true), DrawingCancelled);
    EXPECT_EQ(status.texts.back(), Cp("Построение прервано"));
    EXPECT_EQ(std::count(status.texts.begin(), status.texts.end(), Cp("Готово")), 0);

    // What is drawn is the start of the line, from the left edge on.
    const std::set<int> columns = CurveColumns(plot.GetCanvas());
    EXPECT_LT(columns.size(), 1999u) << "the curve was drawn to its end";
    if (!columns.empty()) {
        EXPECT_EQ(*columns.begin(), 1);
        EXPECT_EQ(*columns.rbegin(), static_cast<int>(columns.size()));
    }
    // (Workers may have evaluated every sample by then: the drawing is what
    // stops.)
    ASSERT_FALSE(progress.calls.empty());
    EXPECT_GT(progress.calls.back().samples, 0);
}

TEST_P(DrawingProgressTest, AStopWhileALongCurveIsEvaluatedComesBeforeItsEnd) {
    // The port is asked between samples, not only between chunks.
    progress.goOn = [](int, int samples) { return samples == 0; };
    EXPECT_THROW(plot.DrawFunction(SlowFormula(), kCurve, 1, true), DrawingCancelled);
    ASSERT_FALSE(progress.calls.empty());
    EXPECT_GT(progress.calls.back().samples, 0);
    EXPECT_LT(progress.calls.back().samples, 2002);
    EXPECT_LT(CurveColumns(plot.GetCanvas()).size(), 1999u);
    EXPECT_EQ(status.texts.back(), Cp("Построение прервано"));
}

TEST_P(DrawingProgressTest, ADrawingAfterAStoppedOneIsWhole) {
    progress.goOn = [](int, int samples) { return samples == 0; };
    EXPECT_THROW(plot.DrawFunction("x", kCurve, 1, false), DrawingCancelled);
    progress.goOn = nullptr;
    plot.DrawAxes();
    EXPECT_TRUE(plot.DrawFunction("x", kCurve, 1, false));
    EXPECT_EQ(CurveColumns(plot.GetCanvas()).size(), 1999u);
}

INSTANTIATE_TEST_SUITE_P(Threads, DrawingProgressTest, ::testing::Values(1, 2, 4),
                         kurvana::testing::CaseName{});

// The pipeline counts the CPUs this process may run on, not the machine's.
TEST(CurvePipelineTest, TakesAsManyThreadsAsTheCpusTheProcessMayRunOn) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    int first = 0;
    while (!CPU_ISSET(first, &saved)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const CurvePipeline pipeline;
    const int threads = pipeline.Threads();
    sched_setaffinity(0, sizeof saved, &saved);
    EXPECT_EQ(threads, 1);
    EXPECT_EQ(CurvePipeline().Threads(), CPU_COUNT(&saved));
}

}  // namespace
}  // namespace kurvana::testing
