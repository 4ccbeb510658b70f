#include "crossings/crossing_search.h"

#include <exception>
#include <optional>
#include <vector>

#include "engine/solver.h"
#include "view/checked_arithmetic.h"
#include "view/formula.h"

namespace kurvana {

namespace {

constexpr int kFirstSample = -1000;
constexpr int kLastSample = 1000;
// The neighbours of the end samples are evaluated too.
constexpr int kFirstOffset = kFirstSample - 1;
constexpr int kOffsetCount = kLastSample - kFirstSample + 3;

// The values of one prepared expression at the pixel offsets of the sweep.
// With reuse, the first request for an offset evaluates it and later ones
// return the same value or rethrow the same failure; evaluation depends on
// nothing but the text and the abscissa, so the search behaves exactly as
// if every request had been evaluated afresh.
class FunctionValues {
public:
    FunctionValues(const std::string& prepared, bool reuse) : prepared_(prepared), reuse_(reuse) {
        if (reuse_) {
            cells_.resize(kOffsetCount);
        }
    }

    // The value at pixel offset `offset`, whose abscissa is x.
    long double At(int offset, double x) {
        if (!reuse_) {
            return Evaluate(x);
        }
        Cell& cell = cells_[offset - kFirstOffset];
        if (cell.state == State::Value) {
            return cell.value;
        }
        if (cell.state == State::Failed) {
            std::rethrow_exception(cell.failure);
        }
        try {
            cell.value = Evaluate(x);
            cell.state = State::Value;
            return cell.value;
        } catch (...) {
            cell.failure = std::current_exception();
            cell.state = State::Failed;
            throw;
        }
    }

private:
    enum class State : unsigned char { Unknown, Value, Failed };
    struct Cell {
        long double value = 0;
        std::exception_ptr failure;
        State state = State::Unknown;
    };

    long double Evaluate(double x) const { return EvaluateFormula(prepared_, x); }

    const std::string& prepared_;
    bool reuse_;
    std::vector<Cell> cells_;
};

// Ten times the height of y above the axis in pixels, y first rounded to
// tenths: nearest(10 * y) times Edin in wrapping 64-bit arithmetic, divided
// by Zena, rounded. nullopt when either rounding lies beyond the 64-bit
// range: the value is far off any canvas.
std::optional<std::int64_t> ScaledHeight(const ViewState& view, long double y) {
    const std::optional<std::int64_t> tenths = NearestInRange(10.0L * y);
    if (!tenths) {
        return std::nullopt;
    }
    const std::uint64_t wrapped = static_cast<std::uint64_t>(*tenths) *
                                  static_cast<std::uint64_t>(static_cast<std::int64_t>(view.Edin));
    const auto product = static_cast<std::int64_t>(wrapped);
    return NearestInRange(checked::Div(static_cast<long double>(product), view.Zena));
}

// Edin * y / Zena: the product first, then the quotient.
long double Height(const ViewState& view, long double y) {
    return checked::Div(checked::Mul(view.Edin, y), view.Zena);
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
                   CrossingLines& lines, const std::string& first, const std::string& second,
                   CrossingEvaluation evaluation) {
    state.LastCrossing = -1;
    const std::string prepared1 = PrepareFormula(first);
    const std::string prepared2 = PrepareFormula(second);

    const bool reuse = evaluation == CrossingEvaluation::Reuse;
    FunctionValues f1(prepared1, reuse);
    FunctionValues f2(prepared2, reuse);
    for (int i = kFirstSample; i <= kLastSample; ++i) {
        const double xBefore = OffsetToValue(view, i - 1);
        const double xAfter = OffsetToValue(view, i + 1);
        const double x = OffsetToValue(view, i);
        SampleValues v{};
        // A failing evaluation skips the sample and shows its message.
        try {
            v.first = f1.At(i, x);
            v.second = f2.At(i, x);
            v.firstBefore = f1.At(i - 1, xBefore);
            v.firstAfter = f1.At(i + 1, xAfter);
            v.secondBefore = f2.At(i - 1, xBefore);
            v.secondAfter = f2.At(i + 1, xAfter);
        } catch (const solver::Error& error) {
            status.ShowStatus(error.what());
            continue;
        } catch (const solver::ArithmeticError& error) {
            status.ShowStatus(error.what());
            continue;
        }
        if (!IsCrossing(view, v)) {
            continue;
        }
        lines.AppendCrossingLine(solver::WriteNumber(x) + " ; " + solver::WriteNumber(v.first));
        ++state.LastCrossing;
        const CrossingPositionResult position = CrossingPosition(view, x, v.first);
        state.CrossingPoints[state.LastCrossing] = {position.X, position.Y};
    }
}

}  // namespace kurvana
