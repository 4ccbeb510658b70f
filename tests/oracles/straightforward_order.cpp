/*
 * Plots functions and finds their crossings by evaluating expression text anew at sample after
 * sample, so neighbouring samples repeat each other's work. A full redraw draws the axes, then
 * walks the function table and plots each record on the view's canvas; the crossing search draws
 * nothing and fills the crossing state and the line list instead. Evaluator errors become status
 * messages at the sample where they arise, while an exception from a coordinate conversion leaves
 * the routine.
 */
#include "tests/oracles/straightforward_order.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "engine/solver.h"
#include "tests/support/prepared.h"
#include "text/codepage.h"

namespace kurvana::testing {

namespace {

// The abscissa enters the string as number text and is read back from it, so the value computed
// with is the one that text denotes.
long double Evaluate(const std::string& prepared, double x) {
    return solver::EvaluateExpression(solver::SubstituteVariable(prepared, 'x', x));
}

// A step is drawn while Edin * |y1 - y2| stays below 1000, the products in
// extended precision; beyond the extended range it is a jump.
bool Joined(const ViewState& view, long double y1, long double y2) {
    const long double a = static_cast<long double>(view.Edin) * y1;
    const long double b = static_cast<long double>(view.Edin) * y2;
    // The bound is strict: with Edin 20, heights 0 and 49.9 lie 998 apart and are joined, while 0
    // and 50 give 1000, a jump.
    return std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) < 1000.0L;
}

}  // namespace

bool StraightforwardDrawFunction(PlotView& plot, const std::string& expr, Color color,
                                 std::int32_t width, bool report) {
    Canvas& canvas = plot.GetCanvas();
    StatusSink& status = plot.Status();
    const ViewState& view = plot.View();
    if (report) {
        status.ShowStatus(ToCp1251("Построение графика") + expr);
    }
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenColor(color);
    canvas.SetPenWidth(std::clamp(width, 1, 20));
    const std::string prepared = Prepared(expr);
    // A failing evaluation skips its step and shows its message.
    const auto evaluate = [&](double x) -> std::optional<long double> {
        try {
            return Evaluate(prepared, x);
        } catch (const solver::Error& error) {
            status.ShowStatus(error.what());
        } catch (const solver::ArithmeticError& error) {
            status.ShowStatus(error.what());
        }
        return std::nullopt;
    };
    bool result = false;
    // A shifted view samples the same columns at the values they show.
    const std::int64_t shift = std::int64_t{view.ShiftX} * view.Edin;
    // With no shift, step i runs from offset i to i + 1, so the last one reaches 1001. An inner
    // abscissa is evaluated as the end of one step and again as the start of the next: a lone
    // failure at offset 5 shows its message in steps 4 and 5.
    for (int i = -1000; i <= 1000; ++i) {
        const double x1 = OffsetToValue(view, i + shift);
        const std::optional<long double> y1 = evaluate(x1);
        if (!y1) {
            continue;
        }
        // The row first: with a zero Zena its failure is the one reported.
        const std::int64_t row1 = ValueToRow(view, *y1);
        canvas.MoveTo(ValueToColumn(view, x1), row1);
        const double x2 = OffsetToValue(view, i + 1 + shift);
        const std::optional<long double> y2 = evaluate(x2);
        if (!y2) {
            continue;
        }
        // Only a joined step converts its second height to a row, so a jump cannot fail in that
        // conversion. The result turns true either way: it tells that some step had both values,
        // not that a line was drawn.
        if (Joined(view, *y1, *y2)) {
            const std::int64_t row2 = ValueToRow(view, *y2);
            canvas.LineTo(ValueToColumn(view, x2), row2);
        }
        result = true;
    }
    if (report) {
        status.ShowStatus(ToCp1251("Готово"));
    }
    return result;
}

void StraightforwardDrawAllFunctions(PlotView& plot, bool report) {
    const FunctionTable& table = plot.Table();
    StatusSink& status = plot.Status();
    if (table.FuncCount <= 0) {
        status.ShowStatus(ToCp1251("Список функций пуст"));
        return;
    }
    // Holds the first exception while the remaining records are still drawn; later ones are
    // dropped. Rethrowing it at the end skips the closing status.
    std::exception_ptr failure;
    const int count = std::min<std::int32_t>(table.FuncCount, kFunctionCapacity);
    for (int k = 0; k < count; ++k) {
        try {
            const TFuncRec& record = table.Functions[k];
            const std::string expr = GetRecordText(record.Expr);
            if (report) {
                status.ShowStatus(ToCp1251("строится график ") + expr);
            }
            StraightforwardDrawFunction(plot, expr, record.Color, record.Width, report);
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (report) {
        status.ShowStatus(ToCp1251("Все графики из списка построены"));
    }
}

void StraightforwardReBuildAll(PlotView& plot) {
    plot.DrawAxes();
    StraightforwardDrawAllFunctions(plot, true);
}

namespace {

// R: nearest(10 y) times Edin in wrapping 64-bit arithmetic, divided by
// Zena, rounded; nullopt where a rounding leaves the 64-bit range.
std::optional<std::int64_t> TenfoldHeight(const ViewState& view, long double y) {
    // Rounding comes before scaling: y = 1.26 gives 12.6, then 13, times Edin 20 is 260, over Zena
    // 2 is 130.
    const std::optional<std::int64_t> tenths = NearestInRange(10.0L * y);
    if (!tenths) {
        return std::nullopt;
    }
    // Unsigned multiplication wraps where a signed overflow would be undefined.
    const auto product =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(*tenths) *
                                  static_cast<std::uint64_t>(static_cast<std::int64_t>(view.Edin)));
    return NearestInRange(solver::QuotientOrThrow(static_cast<long double>(product), view.Zena));
}

}  // namespace

void StraightforwardFindCrossings(CrossingsState& state, const ViewState& view, StatusSink& status,
                                  CrossingLines& lines, const std::string& first,
                                  const std::string& second) {
    // -1 stands for no crossing; the index is raised before each store, so it names the last
    // filled entry.
    state.LastCrossing = -1;
    const std::string p1 = Prepared(first);
    const std::string p2 = Prepared(second);
    const std::int64_t shift = std::int64_t{view.ShiftX} * view.Edin;
    for (int i = -1000; i <= 1000; ++i) {
        const double xBefore = OffsetToValue(view, i - 1 + shift);
        const double xAfter = OffsetToValue(view, i + 1 + shift);
        const double x = OffsetToValue(view, i + shift);
        long double f1 = 0;
        long double f2 = 0;
        long double f1Before = 0;
        long double f1After = 0;
        long double f2Before = 0;
        long double f2After = 0;
        // The first failure shows its message and abandons the sample, so a sample reports at most
        // one evaluator error, and this order decides which.
        try {
            f1 = Evaluate(p1, x);
            f2 = Evaluate(p2, x);
            f1Before = Evaluate(p1, xBefore);
            f1After = Evaluate(p1, xAfter);
            f2Before = Evaluate(p2, xBefore);
            f2After = Evaluate(p2, xAfter);
        } catch (const solver::Error& error) {
            status.ShowStatus(error.what());
            continue;
        } catch (const solver::ArithmeticError& error) {
            status.ShowStatus(error.what());
            continue;
        }
        // These calls sit outside the try, so a throwing quotient ends the search, whereas an
        // out-of-range height skips the sample without a status.
        const std::optional<std::int64_t> r1 = TenfoldHeight(view, f1);
        const std::optional<std::int64_t> r2 = TenfoldHeight(view, f2);
        if (!r1 || !r2) {
            continue;
        }
        const bool opposite = (f1Before < f2Before && f1After > f2After) ||
                              (f1Before > f2Before && f1After < f2After);
        // Either the rounded heights agree and the curves change order between the neighbours, or
        // the scaled heights are exactly equal. The second test catches curves that touch without
        // swapping, such as x*x and 0 at x = 0.
        const bool meets =
            (*r1 == *r2 && opposite) ||
            solver::QuotientOrThrow(static_cast<long double>(view.Edin) * f1, view.Zena) ==
                solver::QuotientOrThrow(static_cast<long double>(view.Edin) * f2, view.Zena);
        if (!meets) {
            continue;
        }
        lines.AppendCrossingLine(solver::WriteNumber(x) + " ; " + solver::WriteNumber(f1));
        ++state.LastCrossing;
        const CrossingPositionResult position = CrossingPosition(view, x, f1);
        state.CrossingPoints[state.LastCrossing] = {position.X, position.Y};
        state.CrossingValues[state.LastCrossing] = {x, f1};
    }
}

}  // namespace kurvana::testing
