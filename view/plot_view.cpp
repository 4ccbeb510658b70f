#include "view/plot_view.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/solver.h"
#include "platform/codepage.h"
#include "platform/nearest.h"
#include "view/checked_arithmetic.h"
#include "view/formula.h"

namespace kurvana {

namespace {

// A curve samples the offsets -1000 ... 1001 around the origin: 2001 steps,
// step i joining offsets i and i + 1.
constexpr int kFirstStep = -1000;
constexpr int kLastStep = 1000;
constexpr int kSampleCount = kLastStep - kFirstStep + 2;

// Coordinates handed to the canvas stay within this box: far larger than
// any canvas, far from the ends of the 32-bit range.
constexpr std::int64_t kSafeExtent = std::int64_t{1} << 30;

std::int32_t Narrow(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp(value, -kSafeExtent, kSafeExtent));
}

bool InSafeBox(std::int64_t x, std::int64_t y) {
    return x >= -kSafeExtent && x <= kSafeExtent && y >= -kSafeExtent && y <= kSafeExtent;
}

const std::string& EvaluatorErrorText() {
    static const std::string text = solver::Error().what();
    return text;
}

// The message of an arithmetic error of the evaluation, by its kind.
const std::string& ArithmeticErrorText(solver::ArithmeticError::Kind kind) {
    using Kind = solver::ArithmeticError::Kind;
    static const std::string texts[] = {solver::ArithmeticError(Kind::DivisionByZero).what(),
                                        solver::ArithmeticError(Kind::InvalidOperation).what(),
                                        solver::ArithmeticError(Kind::Overflow).what()};
    switch (kind) {
        case Kind::DivisionByZero:
            return texts[0];
        case Kind::InvalidOperation:
            return texts[1];
        case Kind::Overflow:
            break;
    }
    return texts[2];
}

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

// The jump test: a step is drawn only when Edin * |y1 - y2| stays below 1000
// (products first, in extended precision). A product or difference beyond
// the extended range is a jump far larger than that, not an error.
bool IsJoined(const ViewState& view, long double y1, long double y2) {
    const long double a = static_cast<long double>(view.Edin) * y1;
    const long double b = static_cast<long double>(view.Edin) * y2;
    return std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) < 1000.0L;
}

// The canvas point of a sample. The row is mapped before the column: with a
// zero Zena both divide by it, and the row's division of a value other than 0
// is the division by zero the plot reports (the column's 0 / 0 is not).
struct MappedPoint {
    std::int64_t column;
    std::int64_t row;
};
MappedPoint MapPoint(const ViewState& view, double x, long double y) {
    const std::int64_t row = ValueToRow(view, y);
    return {ValueToColumn(view, x), row};
}

struct Entry {
    std::string expr;
    Color color;
    std::int32_t width;
};

}  // namespace

const std::string& ReadyText() {
    static const std::string text = ToCp1251("Готово");
    return text;
}

// The evaluated samples of one curve, each offset once. A sample whose
// evaluation fails (Error or an arithmetic error) keeps what its failure
// shows in the status line. Any other failure (of the abscissa, or out of
// memory) is kept as it was thrown and rethrown when the plot reaches that
// sample, so the drawing stops exactly where evaluating in step order would
// have stopped it.
struct PlotView::CurveSamples {
    enum class Kind : std::uint8_t { Value, Error, Arithmetic, Failure };
    struct Sample {
        long double value = 0;
        std::exception_ptr failure;
        Kind kind = Kind::Value;
        solver::ArithmeticError::Kind arithmetic = solver::ArithmeticError::Kind::Overflow;
    };

    std::vector<Sample> samples;
    std::exception_ptr setupFailure;

    const Sample& At(int offset) const { return samples[offset - kFirstStep]; }

    // Evaluates every sample; with more than one thread the upper half of
    // the offsets is evaluated on a helper thread at the same time.
    void Evaluate(const ViewState& view, const std::string& expr, int threads) {
        std::string prepared;
        try {
            prepared = PrepareFormula(expr);
            samples.assign(kSampleCount, Sample{});
        } catch (...) {
            setupFailure = std::current_exception();
            return;
        }
        const int half = kSampleCount / 2;
        std::optional<std::thread> helper;
        if (threads > 1) {
            try {
                helper.emplace([&] { EvaluateRange(view, prepared, half, kSampleCount); });
            } catch (const std::system_error&) {
                helper.reset();  // no thread to be had: all on this one
            }
        }
        struct Join {
            std::optional<std::thread>& thread;
            ~Join() {
                if (thread) {
                    thread->join();
                }
            }
        } join{helper};
        EvaluateRange(view, prepared, 0, helper ? half : kSampleCount);
    }

    // Samples first .. last - 1. Nothing escapes: every failure is kept with
    // its sample.
    void EvaluateRange(const ViewState& view, const std::string& prepared, int first, int last) {
        for (int k = first; k < last; ++k) {
            Sample& sample = samples[k];
            try {
                const double x = OffsetToValue(view, kFirstStep + k);
                try {
                    sample.value = EvaluateFormula(prepared, x);
                } catch (const solver::Error&) {
                    sample.kind = Kind::Error;
                } catch (const solver::ArithmeticError& error) {
                    sample.kind = Kind::Arithmetic;
                    sample.arithmetic = error.kind();
                }
            } catch (...) {
                // The plot stops at the first such sample: nothing after it
                // in this range is ever looked at.
                const std::exception_ptr failure = std::current_exception();
                for (int rest = k; rest < last; ++rest) {
                    samples[rest].kind = Kind::Failure;
                    samples[rest].failure = failure;
                }
                return;
            }
        }
    }
};

PlotView::PlotView(ViewState& view, GridSettings& grid, const FunctionTable& table,
                   StatusSink& status)
    : view_(view), grid_(grid), table_(table), status_(status) {
    const unsigned hardware = std::thread::hardware_concurrency();
    threads_ = static_cast<int>(std::clamp(hardware, 1u, 8u));
}

PlotView::~PlotView() = default;

void PlotView::SetEvaluationThreads(int threads) {
    threads_ = std::clamp(threads, 1, 64);
}

void PlotView::SetupCanvas(std::int32_t height, std::int32_t width) {
    const int canvasWidth = std::max(width, 0);
    const int canvasHeight = std::max(height, 0);
    auto canvas = std::make_unique<Canvas>(canvasWidth, canvasHeight);
    if (canvasWidth > 0 && canvasHeight > 0 && canvas->Image().isNull()) {
        // The raster could not be allocated (a size from a damaged settings
        // file); say so instead of drawing on nothing.
        throw std::runtime_error("Out of memory");
    }
    canvas_ = std::move(canvas);
    view_.CenterY = static_cast<std::int32_t>(nearest(static_cast<long double>(height) / 2));
    view_.CenterX = static_cast<std::int32_t>(nearest(static_cast<long double>(width) / 2));
    DrawAxes();
}

Canvas& PlotView::RequireCanvas() {
    if (!canvas_) {
        throw std::logic_error("the canvas is drawn on before it is set up");
    }
    return *canvas_;
}

Canvas& PlotView::GetCanvas() {
    return RequireCanvas();
}

const Canvas& PlotView::GetCanvas() const {
    if (!canvas_) {
        throw std::logic_error("the canvas is read before it is set up");
    }
    return *canvas_;
}

void PlotView::MoveTo(std::int64_t x, std::int64_t y) {
    Canvas& canvas = RequireCanvas();
    penX_ = x;
    penY_ = y;
    canvas.MoveTo(Narrow(x), Narrow(y));
}

void PlotView::LineTo(std::int64_t x, std::int64_t y) {
    Canvas& canvas = RequireCanvas();
    const std::int64_t fromX = penX_;
    const std::int64_t fromY = penY_;
    penX_ = x;
    penY_ = y;
    if (InSafeBox(fromX, fromY) && InSafeBox(x, y)) {
        canvas.LineTo(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        return;
    }
    // Liang-Barsky clipping against the safe box, in extended precision
    // (exact for every 64-bit coordinate).
    const long double x0 = fromX;
    const long double y0 = fromY;
    const long double dx = static_cast<long double>(x) - x0;
    const long double dy = static_cast<long double>(y) - y0;
    const long double low = -kSafeExtent;
    const long double high = kSafeExtent;
    long double enter = 0;
    long double leave = 1;
    const auto limit = [&](long double p, long double q) {
        // Keeps the part of the segment where p * t <= q.
        if (p == 0) {
            return q >= 0;
        }
        const long double t = q / p;
        if (p < 0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
        return enter <= leave;
    };
    const bool visible = limit(-dx, x0 - low) && limit(dx, high - x0) && limit(-dy, y0 - low) &&
                         limit(dy, high - y0);
    if (visible) {
        const auto at = [&](long double origin, long double delta, long double t) {
            const long double value = std::nearbyint(origin + t * delta);
            return static_cast<std::int32_t>(std::clamp(value, low, high));
        };
        // An end that the box moved lies far outside the raster, so whether
        // the canvas draws it or not changes no visible pixel.
        canvas.MoveTo(at(x0, dx, enter), at(y0, dy, enter));
        canvas.LineTo(at(x0, dx, leave), at(y0, dy, leave));
    }
    canvas.MoveTo(Narrow(x), Narrow(y));
}

void PlotView::DrawAxes() {
    Canvas& canvas = RequireCanvas();
    canvas.FillRect(0, 0, view_.PoleWidth, view_.PoleHeight);

    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenWidth(1);
    canvas.SetPenColor(clBlack);
    canvas.SetOpaqueGaps(false);
    const std::int64_t centerX = view_.CenterX;
    const std::int64_t centerY = view_.CenterY;
    MoveTo(0, centerY);
    LineTo(2 * centerX, centerY);
    MoveTo(centerX, 0);
    LineTo(centerX, 2 * centerY);

    canvas.SetPenColor(grid_.PoleColor);
    canvas.SetPenStyle(grid_.GridPenStyle);

    const std::int64_t count = nearest(checked::Div(view_.CenterX, view_.Edin));
    // The labels are written from exact 64-bit products, so a large Zena
    // gives true values rather than wrapped 32-bit ones.
    for (std::int64_t i = 1; i <= count; ++i) {
        const std::int64_t p = i * view_.Edin;
        const std::string plus = solver::WriteNumber(static_cast<long double>(i * view_.Zena));
        const std::string minus = solver::WriteNumber(static_cast<long double>(-i * view_.Zena));
        MoveTo(centerX + p, 0);
        LineTo(centerX + p, 2 * centerY);
        canvas.TextOut(Narrow(centerX - p + 1), Narrow(centerY + 1), minus);
        MoveTo(centerX - p, 0);
        LineTo(centerX - p, 2 * centerY);
        canvas.TextOut(Narrow(centerX + p + 1), Narrow(centerY + 1), plus);
        MoveTo(0, centerY - p);
        LineTo(2 * centerX, centerY - p);
        canvas.TextOut(Narrow(centerX + 1), Narrow(centerY + p + 1), minus);
        MoveTo(0, centerY + p);
        LineTo(2 * centerX, centerY + p);
        canvas.TextOut(Narrow(centerX + 1), Narrow(centerY - p + 1), plus);
    }
}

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

bool PlotView::DrawFunctionStraightforward(const std::string& expr) {
    const std::string prepared = PrepareFormula(expr);
    // A failing evaluation skips its step and shows its message.
    const auto evaluate = [&](double x) -> std::optional<long double> {
        try {
            return EvaluateFormula(prepared, x);
        } catch (const solver::Error& error) {
            status_.ShowStatus(error.what());
        } catch (const solver::ArithmeticError& error) {
            status_.ShowStatus(error.what());
        }
        return std::nullopt;
    };
    bool result = false;
    for (int i = kFirstStep; i <= kLastStep; ++i) {
        const double x1 = OffsetToValue(view_, i);
        const std::optional<long double> y1 = evaluate(x1);
        if (!y1) {
            continue;
        }
        const MappedPoint from = MapPoint(view_, x1, *y1);
        MoveTo(from.column, from.row);
        const double x2 = OffsetToValue(view_, i + 1);
        const std::optional<long double> y2 = evaluate(x2);
        if (!y2) {
            continue;
        }
        if (IsJoined(view_, *y1, *y2)) {
            const MappedPoint to = MapPoint(view_, x2, *y2);
            LineTo(to.column, to.row);
        }
        result = true;
    }
    return result;
}

bool PlotView::DrawCurve(const CurveSamples& curve) {
    if (curve.setupFailure) {
        std::rethrow_exception(curve.setupFailure);
    }
    // The same step order as DrawFunctionStraightforward, reading each
    // sample's outcome instead of evaluating it again.
    const auto take = [&](int offset) -> const CurveSamples::Sample* {
        const CurveSamples::Sample& sample = curve.At(offset);
        if (sample.kind == CurveSamples::Kind::Failure) {
            std::rethrow_exception(sample.failure);
        }
        if (sample.kind == CurveSamples::Kind::Error) {
            status_.ShowStatus(EvaluatorErrorText());
            return nullptr;
        }
        if (sample.kind == CurveSamples::Kind::Arithmetic) {
            status_.ShowStatus(ArithmeticErrorText(sample.arithmetic));
            return nullptr;
        }
        return &sample;
    };
    bool result = false;
    for (int i = kFirstStep; i <= kLastStep; ++i) {
        const double x1 = OffsetToValue(view_, i);
        const CurveSamples::Sample* first = take(i);
        if (first == nullptr) {
            continue;
        }
        const MappedPoint from = MapPoint(view_, x1, first->value);
        MoveTo(from.column, from.row);
        const double x2 = OffsetToValue(view_, i + 1);
        const CurveSamples::Sample* second = take(i + 1);
        if (second == nullptr) {
            continue;
        }
        if (IsJoined(view_, first->value, second->value)) {
            const MappedPoint to = MapPoint(view_, x2, second->value);
            LineTo(to.column, to.row);
        }
        result = true;
    }
    return result;
}

bool PlotView::DrawFunction(const std::string& expr, Color color, std::int32_t width, bool report) {
    BeginCurve(expr, color, width, report);
    bool result = false;
    if (order_ == EvaluationOrder::Straightforward) {
        result = DrawFunctionStraightforward(expr);
    } else {
        CurveSamples curve;
        curve.Evaluate(view_, expr, threads_);
        result = DrawCurve(curve);
    }
    if (report) {
        status_.ShowStatus(ReadyText());
    }
    return result;
}

void PlotView::DrawAllFunctions(bool report) {
    if (table_.FuncCount <= 0) {
        status_.ShowStatus(EmptyListText());
        return;
    }
    const int count = std::min<std::int32_t>(table_.FuncCount, kFunctionCapacity);
    std::exception_ptr failure;
    if (order_ == EvaluationOrder::OncePerSample && threads_ > 1 && count > 1) {
        failure = DrawAllOncePerSample(report);
    } else {
        for (int k = 0; k < count; ++k) {
            try {
                const TFuncRec& record = table_.Functions[k];
                const std::string expr = GetRecordText(record.Expr);
                if (report) {
                    // The prefix and an expression of at most 100 characters
                    // always fit the original's 116-character buffer.
                    status_.ShowStatus(EntryPrefix() + expr);
                }
                DrawFunction(expr, record.Color, record.Width, report);
            } catch (...) {
                if (!failure) {
                    failure = std::current_exception();
                }
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (report) {
        status_.ShowStatus(AllDoneText());
    }
}

// Evaluates the curves on worker threads, ahead of the drawing, which stays
// on the calling thread in table order with every status in its place.
// Returns the first failure of an entry, after every entry has been drawn.
std::exception_ptr PlotView::DrawAllOncePerSample(bool report) {
    const int count = std::min<std::int32_t>(table_.FuncCount, kFunctionCapacity);
    std::vector<Entry> entries;
    entries.reserve(count);
    for (int k = 0; k < count; ++k) {
        const TFuncRec& record = table_.Functions[k];
        entries.push_back({GetRecordText(record.Expr), record.Color, record.Width});
    }
    const ViewState view = view_;

    std::mutex mutex;
    std::condition_variable readyChanged;
    std::vector<std::unique_ptr<CurveSamples>> results(count);
    // An entry whose evaluation could not even start (out of memory).
    std::vector<std::exception_ptr> failures(count);
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};

    const auto ready = [&](int k) { return results[k] != nullptr || failures[k] != nullptr; };
    const auto evaluateOne = [&](int k) {
        std::unique_ptr<CurveSamples> curve;
        std::exception_ptr failure;
        try {
            curve = std::make_unique<CurveSamples>();
            curve->Evaluate(view, entries[k].expr, 1);
        } catch (...) {
            curve.reset();
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex);
            results[k] = std::move(curve);
            failures[k] = failure;
        }
        readyChanged.notify_all();
    };
    const auto work = [&] {
        while (!stop.load(std::memory_order_relaxed)) {
            const int k = next.fetch_add(1);
            if (k >= count) {
                return;
            }
            evaluateOne(k);
        }
    };

    std::vector<std::thread> workers;
    struct Joiner {
        std::atomic<bool>& stop;
        std::vector<std::thread>& workers;
        ~Joiner() {
            stop = true;
            for (std::thread& worker : workers) {
                worker.join();
            }
        }
    } joiner{stop, workers};
    const int workerCount = std::min(threads_ - 1, count - 1);
    for (int t = 0; t < workerCount; ++t) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer helpers; the calling thread evaluates the rest
        }
    }

    std::exception_ptr firstFailure;
    for (int k = 0; k < count; ++k) {
        try {
            if (report) {
                status_.ShowStatus(EntryPrefix() + entries[k].expr);
            }
            std::unique_ptr<CurveSamples> curve;
            std::exception_ptr failure;
            while (true) {
                {
                    std::unique_lock lock(mutex);
                    if (ready(k)) {
                        curve = std::move(results[k]);
                        failure = failures[k];
                        break;
                    }
                }
                // Help with the next unclaimed curve rather than idle; when
                // all are claimed, wait for this one.
                const int j = next.fetch_add(1);
                if (j < count) {
                    evaluateOne(j);
                    continue;
                }
                std::unique_lock lock(mutex);
                readyChanged.wait(lock, [&] { return ready(k); });
                curve = std::move(results[k]);
                failure = failures[k];
                break;
            }
            BeginCurve(entries[k].expr, entries[k].color, entries[k].width, report);
            if (failure) {
                std::rethrow_exception(failure);
            }
            DrawCurve(*curve);
            if (report) {
                status_.ShowStatus(ReadyText());
            }
        } catch (...) {
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    return firstFailure;
}

void PlotView::ReBuildAllClick() {
    DrawAxes();
    DrawAllFunctions(true);
}

void PlotView::ClearPoleButtonClick() {
    DrawAxes();
}

}  // namespace kurvana
