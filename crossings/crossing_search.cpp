#include "crossings/crossing_search.h"

#include <future>
#include <optional>
#include <system_error>
#include <vector>

#include <QThread>

#include "engine/solver.h"
#include "raster/nearest.h"

namespace kurvana {

namespace {

constexpr int kFirstSample = -1000;
constexpr int kLastSample = 1000;
// The neighbours of the end samples are evaluated too.
constexpr int kFirstOffset = kFirstSample - 1;
constexpr int kOffsetCount = kLastSample - kFirstSample + 3;

// The outcomes of one formula at every pixel offset of the sweep, each
// evaluated once: an evaluation depends on nothing but the formula and the
// abscissa, so the search reads them exactly as if every request had been
// evaluated afresh.
std::vector<solver::Result<long double>> EvaluateSweep(const solver::Formula& formula,
                                                       const std::vector<double>& abscissas) {
    std::vector<solver::Result<long double>> results(abscissas.size());
    for (std::size_t k = 0; k < abscissas.size(); ++k) {
        results[k] = formula.TryEvaluate(abscissas[k]);
    }
    return results;
}

// NearestInRange(value) for a value that is no NaN (every value here comes
// from the evaluator or a checked quotient), in one step: nullopt beyond the
// 64-bit range, and the invalid operation of nearest() for the one half just
// below 2^63, which rounds up out of it.
std::optional<std::int64_t> RoundedInRange(long double value) {
    const std::optional<std::int64_t> rounded = TryNearest(value);
    if (!rounded && value < 0x1p63L && value >= -0x1p63L) {
        throw solver::ArithmeticError(solver::ArithmeticError::Kind::InvalidOperation);
    }
    return rounded;
}

// Ten times the height of y above the axis in pixels, y first rounded to
// tenths: nearest(10 * y) times Edin in wrapping 64-bit arithmetic, divided
// by Zena, rounded. nullopt when either rounding lies beyond the 64-bit
// range: the value is far off any canvas.
std::optional<std::int64_t> ScaledHeight(const ViewState& view, long double y) {
    const std::optional<std::int64_t> tenths = RoundedInRange(10.0L * y);
    if (!tenths) {
        return std::nullopt;
    }
    const std::uint64_t wrapped = static_cast<std::uint64_t>(*tenths) *
                                  static_cast<std::uint64_t>(static_cast<std::int64_t>(view.Edin));
    const auto product = static_cast<std::int64_t>(wrapped);
    return RoundedInRange(solver::QuotientOrThrow(static_cast<long double>(product), view.Zena));
}

// Edin * y / Zena: the product first, then the quotient. Only asked for
// values whose scaled height could be rounded, so the product is finite.
long double Height(const ViewState& view, long double y) {
    return solver::QuotientOrThrow(static_cast<long double>(view.Edin) * y, view.Zena);
}

struct SampleValues {
    long double first;        // f1(x)
    long double second;       // f2(x)
    long double firstBefore;  // f1(x-)
    long double firstAfter;   // f1(x+)
    long double secondBefore;
    long double secondAfter;
};

// The curves meet at the sample: equal scaled heights with a strict change
// of order between the neighbours, or exactly equal heights. A sample whose
// heights cannot be scaled is none: no crossing that far off the canvas can
// be shown.
bool IsCrossing(const ViewState& view, const SampleValues& v) {
    const std::optional<std::int64_t> r1 = ScaledHeight(view, v.first);
    const std::optional<std::int64_t> r2 = ScaledHeight(view, v.second);
    if (!r1 || !r2) {
        return false;
    }
    if (*r1 == *r2) {
        const bool upward = v.firstBefore < v.secondBefore && v.firstAfter > v.secondAfter;
        const bool downward = v.firstBefore > v.secondBefore && v.firstAfter < v.secondAfter;
        if (upward || downward) {
            return true;
        }
    }
    return Height(view, v.first) == Height(view, v.second);
}

}  // namespace

void FindCrossings(CrossingsState& state, const ViewState& view, StatusSink& status,
                   CrossingLines& lines, const std::string& first, const std::string& second) {
    state.LastCrossing = -1;
    const solver::Formula f1 = solver::CompileFormula(first);
    const solver::Formula f2 = solver::CompileFormula(second);
    // The abscissas in the order the sweep first asks for them: a zero Edin
    // fails at the first one, x- of the first sample. The sweep runs over
    // the columns around CenterX, wherever the plane has been moved.
    std::vector<double> abscissas(kOffsetCount);
    for (int k = 0; k < kOffsetCount; ++k) {
        abscissas[k] = OffsetToValue(view, ColumnOffset(view, view.CenterX + kFirstOffset + k));
    }
    // The two formulas at the same time where there is a second CPU, and a
    // thread to spare for the first; otherwise the first sweeps here after
    // the second. The future of std::async waits in its destructor, so the
    // first sweep has ended before anything it reads goes, whatever the
    // second one does; a failure of the second wins over one of the first.
    std::future<std::vector<solver::Result<long double>>> firstSweep;
    if (QThread::idealThreadCount() > 1) {
        try {
            firstSweep = std::async(std::launch::async,
                                    [&f1, &abscissas] { return EvaluateSweep(f1, abscissas); });
        } catch (const std::system_error&) {
        }
    }
    const std::vector<solver::Result<long double>> values2 = EvaluateSweep(f2, abscissas);
    const std::vector<solver::Result<long double>> values1 =
        firstSweep.valid() ? firstSweep.get() : EvaluateSweep(f1, abscissas);
    for (int i = kFirstSample; i <= kLastSample; ++i) {
        const int k = i - kFirstOffset;
        // The six values in the order the test takes them; the first that
        // failed skips the sample and shows its message.
        const solver::Result<long double>* const six[] = {&values1[k],     &values2[k],
                                                          &values1[k - 1], &values1[k + 1],
                                                          &values2[k - 1], &values2[k + 1]};
        const solver::Result<long double>* failed = nullptr;
        for (const solver::Result<long double>* value : six) {
            if (!value->HasValue()) {
                failed = value;
                break;
            }
        }
        if (failed != nullptr) {
            status.ShowStatus(solver::StatusMessage(failed->status));
            continue;
        }
        const SampleValues v{values1[k].value,     values2[k].value,     values1[k - 1].value,
                             values1[k + 1].value, values2[k - 1].value, values2[k + 1].value};
        if (!IsCrossing(view, v)) {
            continue;
        }
        const double x = abscissas[k];
        lines.AppendCrossingLine(solver::WriteNumber(x) + " ; " + solver::WriteNumber(v.first));
        ++state.LastCrossing;
        const CrossingPositionResult position = CrossingPosition(view, x, v.first);
        state.CrossingPoints[state.LastCrossing] = {position.X, position.Y};
        state.CrossingValues[state.LastCrossing] = {x, v.first};
    }
}

}  // namespace kurvana
