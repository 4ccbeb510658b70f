// The plot view: the canvas with its origin and scale, the empty plane of
// axes and grid, and the curves of the function table. Commands report
// through the status sink. A sample whose evaluation fails (the evaluator's
// Error or an arithmetic error) is skipped with its message in the status
// line; a value far off the canvas is drawn as far off, clipped. What still
// fails (a zero scale, out of memory) reaches the caller with the drawing
// so far kept.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "functions/function_table.h"
#include "platform/canvas.h"
#include "platform/status_sink.h"
#include "view/grid_settings.h"
#include "view/view_state.h"

namespace kurvana {

// How a curve's samples are evaluated. Both orders give the same pixels,
// statuses and errors; OncePerSample evaluates each of the 2002 abscissas
// once (and, in DrawAllFunctions, several curves at a time on worker
// threads) where Straightforward evaluates every step's two ends afresh.
enum class EvaluationOrder { OncePerSample, Straightforward };

// The status line's resting text, "Готово": shown at start, after a plot with
// progress messages, and when the pointer leaves a readout.
const std::string& ReadyText();

class PlotView : public PlotPort {
public:
    PlotView(ViewState& view, GridSettings& grid, const FunctionTable& table, StatusSink& status);
    ~PlotView() override;

    // Creates the canvas of Width x Height pixels, puts the origin at its
    // middle (nearest(Width / 2), nearest(Height / 2)) and draws the empty
    // plane. Called once, at start-up.
    void SetupCanvas(std::int32_t height, std::int32_t width);

    bool HasCanvas() const { return canvas_ != nullptr; }
    // The canvas; SetupCanvas must have run.
    Canvas& GetCanvas();
    const Canvas& GetCanvas() const;

    // Clears the canvas and draws the axes, the grid lines and their labels.
    void DrawAxes() override;
    // Plots one expression over 2002 columns around the origin; true when at
    // least one step completed without an evaluation error. A failure other
    // than a sample's own ends the plot and reaches the caller.
    bool DrawFunction(const std::string& expr, Color color, std::int32_t width,
                      bool report) override;
    // Plots every table entry in table order over the current picture. An
    // entry that fails does not stop the others: the first failure reaches
    // the caller after the last entry, with every curve drawn kept.
    void DrawAllFunctions(bool report) override;

    // "Перестроить список": the empty plane, then every curve with progress.
    void ReBuildAllClick();
    // "Очистить поле": the empty plane only.
    void ClearPoleButtonClick();

    // Pen movement in 64-bit coordinates. A segment reaching beyond the
    // 32-bit range is clipped against a generous box around the canvas
    // first, so its visible part is drawn as the whole segment would be.
    void MoveTo(std::int64_t x, std::int64_t y);
    void LineTo(std::int64_t x, std::int64_t y);

    ViewState& View() { return view_; }
    const ViewState& View() const { return view_; }
    GridSettings& Grid() { return grid_; }
    const FunctionTable& Table() const { return table_; }
    StatusSink& Status() { return status_; }

    void SetEvaluationOrder(EvaluationOrder order) { order_ = order; }
    // Threads that evaluate curves in DrawAllFunctions (the calling thread
    // included); 1 evaluates on the calling thread only.
    void SetEvaluationThreads(int threads);
    int EvaluationThreads() const { return threads_; }

private:
    struct CurveSamples;

    Canvas& RequireCanvas();
    bool DrawFunctionStraightforward(const std::string& expr);
    bool DrawCurve(const CurveSamples& samples);
    void BeginCurve(const std::string& expr, Color color, std::int32_t width, bool report);
    std::exception_ptr DrawAllOncePerSample(bool report);

    ViewState& view_;
    GridSettings& grid_;
    const FunctionTable& table_;
    StatusSink& status_;
    std::unique_ptr<Canvas> canvas_;
    std::int64_t penX_ = 0;
    std::int64_t penY_ = 0;
    EvaluationOrder order_ = EvaluationOrder::OncePerSample;
    int threads_ = 1;
};

}  // namespace kurvana
