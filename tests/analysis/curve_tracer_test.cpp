// Tracing along a listed curve: where it starts, steps of one and ten
// samples held within the band, switching round the list at the same x,
// the status text and the marker's pixel, failing points, and a function
// that leaves the list.
#include "analysis/curve_tracer.h"

#include <gtest/gtest.h>

#include "text/codepage.h"
#include "view/curve_samples.h"

namespace kurvana {
namespace {

class TracerTest : public ::testing::Test {
protected:
    void SetUp() override { solver::SetDecimalSeparator(','); }
    void TearDown() override { solver::SetDecimalSeparator('\0'); }

    void Add(const std::string& expr) {
        TFuncRec& entry = table.Functions[table.FuncCount++];
        SetRecordText(entry.Name, "function");
        SetRecordText(entry.Expr, ToCp1251(expr));
    }

    ViewState view;
    FunctionTable table;
    CurveTracer tracer{view, table};
};

TEST_F(TracerTest, StartsAtTheSampleOfTheNearestColumn) {
    Add("x^2");
    const std::optional<TraceStep> step = tracer.Start(0, 1040);
    ASSERT_TRUE(step);
    EXPECT_TRUE(tracer.Active());
    EXPECT_EQ(step->sample, 1040 - 1000 - kFirstOffset);
    EXPECT_EQ(step->status, "x = 2; y = 4; y=x^2");
    EXPECT_EQ(step->mark, (std::pair<std::int64_t, std::int64_t>{1040, 920}));
    // Columns beyond the band start at its ends.
    EXPECT_EQ(tracer.Start(0, -5000)->sample, 0);
    EXPECT_EQ(tracer.Start(0, 5000)->sample, kSampleCount - 1);
    EXPECT_FALSE(tracer.Start(1, 1000)) << "no such listed function";
    EXPECT_FALSE(tracer.Active());
}

TEST_F(TracerTest, StepsOneOrTenSamplesWithinTheBand) {
    Add("sin(x)");
    tracer.Start(0, 1000);
    EXPECT_EQ(tracer.Move(1)->status, "x = 0,05; y = 0,0499791692706783; y=sin(x)");
    EXPECT_EQ(tracer.Move(10)->mark->first, 1011);
    EXPECT_EQ(tracer.Move(-11)->status, "x = 0; y = 0; y=sin(x)");
    EXPECT_EQ(tracer.Move(-5000)->sample, 0);
    EXPECT_EQ(tracer.Move(-1)->sample, 0) << "held at the left end";
    EXPECT_EQ(tracer.Move(5000)->status, "x = 50,05; y = -0,213818752979429; y=sin(x)");
    EXPECT_EQ(tracer.Move(10)->sample, kSampleCount - 1);
}

TEST_F(TracerTest, SwitchesRoundTheListAtTheSameX) {
    Add("x");
    Add("2*x");
    Add("1/x");
    tracer.Start(0, 1020);
    std::optional<TraceStep> step = tracer.Switch(1);
    EXPECT_EQ(step->function, 1);
    EXPECT_EQ(step->status, "x = 1; y = 2; y=2*x");
    EXPECT_EQ(tracer.Switch(1)->status, "x = 1; y = 1; y=1/x");
    EXPECT_EQ(tracer.Switch(1)->function, 0) << "round the list";
    EXPECT_EQ(tracer.Switch(-1)->function, 2);
    step = tracer.Move(-20);
    EXPECT_EQ(step->status, "x = 0; y = Error!; y=1/x");
    EXPECT_FALSE(step->mark) << "no point to mark";
}

TEST_F(TracerTest, EndsWhenItsFunctionLeavesTheList) {
    Add("x");
    Add("x^2");
    tracer.Start(1, 1000);
    table.FuncCount = 1;
    EXPECT_FALSE(tracer.Move(1));
    EXPECT_FALSE(tracer.Active());
    EXPECT_FALSE(tracer.Switch(1)) << "ended";
}

// The same sample of another scale lies at another x; the tracer follows
// the view as it is at each step.
TEST_F(TracerTest, FollowsTheViewOfEachStep) {
    Add("x");
    tracer.Start(0, 1020);
    view.Edin = 40;
    EXPECT_EQ(tracer.Move(0)->status, "x = 0,5; y = 0,5; y=x");
    tracer.End();
    EXPECT_FALSE(tracer.Active());
    EXPECT_FALSE(tracer.Move(1));
}

}  // namespace
}  // namespace kurvana
