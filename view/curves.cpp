// The curves: one expression, or every entry of the function table in table
// order, each sampled at the 2002 columns around the origin and drawn step
// by step, with the status texts of their progress and failures. The samples
// come from the redraw pipeline; the steps are drawn here, on the calling
// thread, in the order and with the outcomes that evaluating each step's two
// ends in turn would give.
#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/solver.h"
#include "text/codepage.h"
#include "view/curve_pipeline.h"
#include "view/plot_view.h"

namespace kurvana {

namespace {

const std::string& PlottingPrefix() {
    static const std::string text = ToCp1251("Построение графика");
    return text;
}
const std::string& EmptyListText() {
    static const std::string text = ToCp1251("Список функций пуст");
    return text;
}
const std::string& EntryPrefix() {
    static const std::string text = ToCp1251("строится график ");
    return text;
}
const std::string& AllDoneText() {
    static const std::string text = ToCp1251("Все графики из списка построены");
    return text;
}

// What the status line shows for a sample that failed so.
const std::string& FailureText(solver::Status status) {
    static const std::array<std::string, 5> texts = [] {
        std::array<std::string, 5> made;
        for (std::size_t k = 0; k < made.size(); ++k) {
            made[k] = solver::StatusMessage(static_cast<solver::Status>(k));
        }
        return made;
    }();
    return texts[static_cast<std::size_t>(status)];
}

// A sample's canvas point.
struct MappedPoint {
    std::int64_t column;
    std::int64_t row;
};

}  // namespace

// One drawing of curves at a time: the pipeline's state and the canvas pen
// belong to it until it ends.
class PlotView::DrawingScope {
public:
    explicit DrawingScope(PlotView& plot) : plot_(plot) {
        if (plot_.drawing_) {
            throw std::logic_error("curves are drawn while curves are drawn");
        }
        plot_.drawing_ = true;
    }
    ~DrawingScope() { plot_.drawing_ = false; }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

private:
    PlotView& plot_;
};

void PlotView::BeginCurve(const std::string& expr, Color color, std::int32_t width, bool report) {
    Canvas& canvas = RequireCanvas();
    if (report) {
        status_.ShowStatus(PlottingPrefix() + expr);
    }
    // A record read from a file may carry any width; the curve is drawn with
    // a pen of 1 to 20 pixels, the record keeps its value. Any colour value
    // goes to the canvas as it is, which draws system colours as the grid's.
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenColor(color);
    canvas.SetPenWidth(std::clamp(width, 1, 20));
}

// Step i: the abscissa of sample i, its value (a failure shows its text and
// skips the step), its point, the pen moved there; then the same for sample
// i + 1 and, when the step is joined, the line to its point.
bool PlotView::DrawCurve(CurveFeed& feed) {
    Canvas& canvas = RequireCanvas();
    feed.Begin();
    const SampleGrid& grid = feed.Grid();
    const CurveTrace& trace = feed.Trace();
    // The row is mapped before the column: with a zero Zena both divide by
    // it, and the row's division of a value other than 0 is the division by
    // zero the plot reports (the column's 0 / 0 is not).
    const auto point = [&](int k) {
        const std::int64_t row = trace.row[k].ValueOrThrow();
        return MappedPoint{grid.column[k].ValueOrThrow(), row};
    };
    bool result = false;
    for (int i = 0; i < kStepCount; ++i) {
        grid.abscissa[i].ValueOrThrow();
        feed.Await(i);
        if (trace.outcome[i] != solver::Status::Value) {
            status_.ShowStatus(FailureText(trace.outcome[i]));
            continue;
        }
        const MappedPoint from = point(i);
        canvas.MoveTo(from.column, from.row);
        grid.abscissa[i + 1].ValueOrThrow();
        feed.Await(i + 1);
        if (trace.outcome[i + 1] != solver::Status::Value) {
            status_.ShowStatus(FailureText(trace.outcome[i + 1]));
            continue;
        }
        if (trace.joined[i]) {
            const MappedPoint to = point(i + 1);
            canvas.LineTo(to.column, to.row);
        }
        result = true;
    }
    return result;
}

void PlotView::RunDrawing(std::span<const std::string> exprs,
                          const std::function<void(int, CurveFeed&)>& draw) {
    RequireCanvas();
    const DrawingScope scope(*this);
    const ViewState view = view_;
    try {
        pipeline_->Run(view, exprs, progress_, draw);
    } catch (const DrawingCancelled&) {
        status_.ShowStatus(CancelledText());
        throw;
    }
}

bool PlotView::DrawFunction(const std::string& expr, Color color, std::int32_t width, bool report) {
    bool result = false;
    RunDrawing(std::span(&expr, 1), [&](int, CurveFeed& feed) {
        BeginCurve(expr, color, width, report);
        result = DrawCurve(feed);
    });
    if (report) {
        status_.ShowStatus(ReadyText());
    }
    return result;
}

void PlotView::DrawFunctions(std::span<const CurveRequest> curves, bool report,
                             const std::function<void(int, bool)>& drawn) {
    if (curves.empty()) {
        return;
    }
    std::vector<std::string> exprs;
    exprs.reserve(curves.size());
    for (const CurveRequest& curve : curves) {
        exprs.push_back(curve.expr);
    }
    // The first failure ends the batch: the curves after it are neither
    // drawn nor reported.
    std::exception_ptr failure;
    RunDrawing(exprs, [&](int k, CurveFeed& feed) {
        if (failure) {
            return;
        }
        const CurveRequest& curve = curves[static_cast<std::size_t>(k)];
        try {
            BeginCurve(curve.expr, curve.color, curve.width, report);
            const bool result = DrawCurve(feed);
            if (report) {
                status_.ShowStatus(ReadyText());
            }
            drawn(k, result);
        } catch (const DrawingCancelled&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void PlotView::DrawAllFunctions(bool report) {
    if (table_.FuncCount <= 0) {
        status_.ShowStatus(EmptyListText());
        return;
    }
    const int count = std::min<std::int32_t>(table_.FuncCount, kFunctionCapacity);
    std::vector<CurveRequest> entries;
    std::vector<std::string> exprs;
    entries.reserve(static_cast<std::size_t>(count));
    exprs.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        if (table_.Hidden[k]) {
            continue;  // kept in the list, left out of the picture
        }
        const TFuncRec& record = table_.Functions[k];
        entries.push_back({GetRecordText(record.Expr), record.Color, record.Width});
        exprs.push_back(entries.back().expr);
    }
    RunDrawing(exprs, [&](int k, CurveFeed& feed) {
        const CurveRequest& entry = entries[static_cast<std::size_t>(k)];
        if (report) {
            // The prefix and an expression of at most 100 characters
            // always fit the original's 116-character buffer.
            status_.ShowStatus(EntryPrefix() + entry.expr);
        }
        BeginCurve(entry.expr, entry.color, entry.width, report);
        DrawCurve(feed);
        if (report) {
            status_.ShowStatus(ReadyText());
        }
    });
    if (report) {
        status_.ShowStatus(AllDoneText());
    }
}

}  // namespace kurvana
