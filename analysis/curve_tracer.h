// Tracing along a listed curve: a marker that steps from sample to sample of
// the band a curve is drawn over (offsets -1000 ... 1001 through
// OffsetToValue), on one listed function at a time, with the status text
// «x = …; y = …; y=EXPR» in the number writer's 15 digits. The marker is the
// window's overlay; this is only where it stands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/solver.h"
#include "function_list/function_table.h"
#include "view/view_state.h"

namespace kurvana {

struct TraceStep {
    std::string status;  // Windows-1251
    // The canvas pixel of the point (ValueToColumn, ValueToRow); nullopt
    // where f fails or the view cannot place it.
    std::optional<std::pair<std::int64_t, std::int64_t>> mark;
    // The sample's canvas column, also where f fails; nullopt where the view
    // cannot place it.
    std::optional<std::int64_t> column;
    int function = 0;  // the table index traced
    int sample = 0;    // 0 ... kSampleCount - 1
};

class CurveTracer {
public:
    CurveTracer(const ViewState& view, const FunctionTable& table) : view_(view), table_(table) {}

    bool Active() const { return active_; }

    // Begins on listed function `function` at the sample whose column is
    // nearest to `column`; nullopt (and no tracing) for an index that is not
    // listed.
    std::optional<TraceStep> Start(int function, std::int64_t column);
    // Moves by `samples` (negative: to the left), held within the band.
    std::optional<TraceStep> Move(int samples);
    // Goes to the listed function `delta` places on, round the list, at the
    // same sample.
    std::optional<TraceStep> Switch(int delta);
    // Tracing ends; the next Start begins afresh.
    void End() { active_ = false; }

private:
    // Where the tracer stands now; nullopt, and tracing ended, when its
    // function is no longer listed.
    std::optional<TraceStep> Here();

    const ViewState& view_;
    const FunctionTable& table_;
    bool active_ = false;
    int function_ = 0;
    int sample_ = 0;
    std::string expr_;  // the text the formula was compiled from
    std::optional<solver::Formula> formula_;
};

}  // namespace kurvana
