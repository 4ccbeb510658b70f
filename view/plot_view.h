// The plot view: the canvas with its origin and scale, the empty plane of
// axes and grid, and the curves of the function table. Commands report
// through the status sink. A sample whose evaluation fails (the evaluator's
// Error or an arithmetic error) is skipped with its message in the status
// line; a value far off the canvas is drawn as far off, clipped. What still
// fails (a zero scale, out of memory) reaches the caller with the drawing
// so far kept. A drawing that its progress port stops keeps what it drew,
// shows CancelledText() and raises DrawingCancelled.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "function_list/function_table.h"
#include "ports/status_sink.h"
#include "raster/canvas.h"
#include "view/drawing_progress.h"
#include "view/grid_settings.h"
#include "view/view_state.h"

namespace kurvana {

class CurveFeed;
class CurvePipeline;

// The status line's resting text, "Готово": shown at start, after a plot with
// progress messages, and when the pointer leaves a readout.
const std::string& ReadyText();

class PlotView : public PlotPort {
public:
    PlotView(ViewState& view, GridSettings& grid, const FunctionTable& table, StatusSink& status);
    ~PlotView() override;

    // Creates the canvas of Width x Height pixels, puts the origin at its
    // middle (nearest(Width / 2), nearest(Height / 2)) and draws the empty
    // plane. Called once, at start-up. A canvas whose raster is made on
    // demand suits a picture that is only written to a file (canvas.h).
    void SetupCanvas(std::int32_t height, std::int32_t width,
                     Canvas::RasterMaking making = Canvas::RasterMaking::Now);

    bool HasCanvas() const { return canvas_ != nullptr; }
    // The canvas; SetupCanvas must have run.
    Canvas& GetCanvas();
    const Canvas& GetCanvas() const;

    // Clears the canvas and draws the axes, the grid lines and their labels
    // (axes.cpp: where they stand in a shifted view).
    void DrawAxes() override;
    // Plots one expression over the 2002 columns around the canvas pixel
    // CenterX (the origin of an unshifted view); true when at least one step
    // completed without an evaluation error. A failure other than a
    // sample's own ends the plot and reaches the caller.
    bool DrawFunction(const std::string& expr, Color color, std::int32_t width,
                      bool report) override;
    // Plots the curves as DrawFunction one after another would, all of them
    // evaluated together on the drawing threads (a batch runs the pipeline
    // once), and calls drawn after each. After a failure no later curve is
    // drawn, though its samples may have been evaluated.
    void DrawFunctions(std::span<const CurveRequest> curves, bool report,
                       const std::function<void(int, bool)>& drawn) override;
    // Plots every shown table entry in table order over the current picture.
    // An entry that fails does not stop the others: the first failure
    // reaches the caller after the last entry, with every curve drawn kept.
    void DrawAllFunctions(bool report) override;

    // "Перестроить список": the empty plane, then every curve with progress.
    void RedrawList();
    // "Очистить поле": the empty plane only.
    void ClearPicture();

    ViewState& View() { return view_; }
    const ViewState& View() const { return view_; }
    GridSettings& Grid() { return grid_; }
    const FunctionTable& Table() const { return table_; }
    StatusSink& Status() { return status_; }

    // The port that hears how a drawing of curves goes and may stop it;
    // none by default.
    void SetProgress(DrawingProgress* progress) { progress_ = progress; }
    // Threads that evaluate curves, the drawing thread included; by default
    // as many as the CPUs this process may run on.
    void SetThreadCount(int threads);

private:
    class DrawingScope;

    Canvas& RequireCanvas();
    // One drawing of the expressions' curves on the canvas through the
    // pipeline (CurvePipeline::Run), draw(k, feed) drawing curve k; a
    // drawing the user stops says so in the status line and raises
    // DrawingCancelled.
    void RunDrawing(std::span<const std::string> exprs,
                    const std::function<void(int, CurveFeed&)>& draw);
    void BeginCurve(const std::string& expr, Color color, std::int32_t width, bool report);
    bool DrawCurve(CurveFeed& feed);

    ViewState& view_;
    GridSettings& grid_;
    const FunctionTable& table_;
    StatusSink& status_;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<CurvePipeline> pipeline_;
    DrawingProgress* progress_ = nullptr;
    bool drawing_ = false;
};

}  // namespace kurvana
