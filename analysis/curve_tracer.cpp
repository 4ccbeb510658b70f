/*
 * Keeps a tracing position as a function index and a sample index, and turns it into a TraceStep
 * on demand. Start, Move and Switch change only the indices and then go through Here, which reads
 * the table and view afresh, so edits made between steps are picked up. Move and Switch do nothing
 * until a Start has succeeded.
 */
#include "analysis/curve_tracer.h"

#include <algorithm>
#include <limits>

#include "view/curve_samples.h"

namespace kurvana {

namespace {

int ListedCount(const FunctionTable& table) {
    return std::clamp(table.FuncCount, 0, kFunctionCapacity);
}

}  // namespace

std::optional<TraceStep> CurveTracer::Start(int function, std::int64_t column) {
    // Cleared before the index check, so a refused Start also ends a trace already running.
    active_ = false;
    if (function < 0 || function >= ListedCount(table_)) {
        return std::nullopt;
    }
    const SampleGrid grid(view_);
    int nearest = 0;
    std::int64_t distance = std::numeric_limits<std::int64_t>::max();
    for (int k = 0; k < kSampleCount; ++k) {
        const solver::Result<std::int64_t>& c = grid.column[k];
        if (c.HasValue() && !IsFarOff(c.value)) {
            const std::int64_t d = c.value > column ? c.value - column : column - c.value;
            // The strict comparison keeps the lowest sample on a tie; if no sample can be placed,
            // sample 0 stands.
            if (d < distance) {
                distance = d;
                nearest = k;
            }
        }
    }
    active_ = true;
    function_ = function;
    sample_ = nearest;
    return Here();
}

std::optional<TraceStep> CurveTracer::Move(int samples) {
    if (!active_) {
        return std::nullopt;
    }
    sample_ = std::clamp(sample_ + samples, 0, kSampleCount - 1);
    return Here();
}

std::optional<TraceStep> CurveTracer::Switch(int delta) {
    if (!active_) {
        return std::nullopt;
    }
    const int count = ListedCount(table_);
    if (count == 0) {
        active_ = false;
        return std::nullopt;
    }
    // The remainder of a negative number is negative in C++, hence the added count: with 3
    // functions, going from 0 by -1 gives -1, then 2, the last one.
    function_ = ((function_ + delta) % count + count) % count;
    return Here();
}

std::optional<TraceStep> CurveTracer::Here() {
    // The list may have shrunk since the last step, so the index is checked again before it is
    // used.
    if (function_ >= ListedCount(table_)) {
        active_ = false;
        return std::nullopt;
    }
    const std::string expr = GetRecordText(table_.Functions[function_].Expr);
    // Compiles only when the text has changed. The text is stored after compiling, so an exception
    // leaves the old formula and its text still matched.
    if (!formula_ || expr != expr_) {
        formula_ = solver::CompileFormula(expr);
        expr_ = expr;
    }
    TraceStep step;
    step.function = function_;
    step.sample = sample_;
    const solver::Result<double> x = TryOffsetToValue(view_, kFirstOffset + sample_);
    if (!x.HasValue()) {
        step.status = solver::StatusMessage(x.status);
        return step;
    }
    const solver::Result<long double> y = formula_->TryEvaluate(x.value);
    step.status = "x = " + solver::WriteNumber(x.value) + "; y = " +
                  (y.HasValue() ? solver::WriteNumber(y.value)
                                : std::string(solver::StatusMessage(y.status))) +
                  "; y=" + expr;
    const solver::Result<std::int64_t> column = TryValueToColumn(view_, x.value);
    if (column.HasValue()) {
        step.column = column.value;
    }
    if (y.HasValue()) {
        const solver::Result<std::int64_t> row = TryValueToRow(view_, y.value);
        if (column.HasValue() && row.HasValue()) {
            step.mark = std::pair{column.value, row.value};
        }
    }
    return step;
}

}  // namespace kurvana
