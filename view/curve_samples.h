// The samples of a curve: one abscissa per canvas column over the band of
// 2002 columns around the canvas pixel CenterX (offsets -1000 ... 1001 from
// it, the origin of an unshifted view), and 2001 steps,
// step i joining samples i and i + 1. The abscissas and their columns are the
// same for every curve of a redraw; each curve adds its values' outcomes,
// rows and joins. Nothing here raises for a sample: failures are statuses.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/solver.h"
#include "view/view_state.h"

namespace kurvana {

inline constexpr int kFirstOffset = -1000;
inline constexpr int kSampleCount = 2002;
inline constexpr int kStepCount = kSampleCount - 1;

// Each sample's abscissa OffsetToValue(kFirstOffset + k + ShiftX * Edin)
// and, where that succeeded, its column ValueToColumn(abscissa), which is
// CenterX + kFirstOffset + k.
struct SampleGrid {
    explicit SampleGrid(const ViewState& view);

    std::array<solver::Result<double>, kSampleCount> abscissa;
    std::array<solver::Result<std::int64_t>, kSampleCount> column;
};

// One curve's samples, filled by the thread that evaluates them.
struct CurveTrace {
    // How each sample's evaluation ended (meaningless where its abscissa
    // failed: nothing is evaluated there).
    std::array<solver::Status, kSampleCount> outcome;
    // The row of each value (ValueToRow), or the failure of that mapping.
    std::array<solver::Result<std::int64_t>, kSampleCount> row;
    // Whether step i is drawn: both its samples have values and pass the
    // jump test.
    std::array<bool, kStepCount> joined;
};

// The jump test: a step is drawn only when Edin * |y1 - y2| stays below
// 1000 (products first, in extended precision). A product or difference
// beyond the extended range is a jump far larger than that, not an error.
bool IsJoined(const ViewState& view, long double y1, long double y2);

// Evaluates samples first .. last - 1 of formula into trace, with the join of
// every step that starts among them; for the last of those steps the sample
// `last` is evaluated too (not stored) when it exists. After each sample the
// count done so far is stored into `evaluated`. Before each sample
// keepGoing() is asked; a false answer ends the work there. Returns the
// number of samples stored. An exception of the formula (out of memory)
// passes through, `evaluated` telling at which sample it came.
template <class KeepGoing>
int EvaluateSamples(const solver::Formula& formula, const ViewState& view, const SampleGrid& grid,
                    CurveTrace& trace, int first, int last, std::atomic<int>& evaluated,
                    KeepGoing&& keepGoing) {
    const int end = last < kSampleCount ? last + 1 : last;
    long double previous = 0;
    bool previousHasValue = false;
    for (int k = first; k < end; ++k) {
        if (!keepGoing()) {
            return k - first;
        }
        const solver::Result<double>& x = grid.abscissa[k];
        solver::Result<long double> result{0, x.status};
        if (x.HasValue()) {
            result = formula.TryEvaluate(x.value);
        }
        const bool hasValue = result.HasValue();
        if (k < last) {
            trace.outcome[k] = result.status;
            if (hasValue) {
                trace.row[k] = TryValueToRow(view, result.value);
            }
        }
        if (k > first) {
            trace.joined[k - 1] =
                previousHasValue && hasValue && IsJoined(view, previous, result.value);
        }
        previous = result.value;
        previousHasValue = hasValue;
        evaluated.store(k - first + 1, std::memory_order_relaxed);
    }
    return last - first;
}

}  // namespace kurvana
