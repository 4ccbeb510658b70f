/*
 * Sets up the canvas with its origin and rebuilds whole pictures on it. SetupCanvas must succeed
 * first, since both canvas accessors throw std::logic_error without a canvas. A rebuild then
 * starts from the empty plane, and curves go over it.
 */
#include "view/plot_view.h"

#include <algorithm>
#include <stdexcept>

#include "raster/nearest.h"
#include "text/codepage.h"
#include "view/curve_pipeline.h"

namespace kurvana {

const std::string& ReadyText() {
    static const std::string text = ToCp1251("Готово");
    return text;
}

PlotView::PlotView(ViewState& view, GridSettings& grid, const FunctionTable& table,
                   StatusSink& status)
    : view_(view),
      grid_(grid),
      table_(table),
      status_(status),
      pipeline_(std::make_unique<CurvePipeline>()) {}

// Defaulted here, where CurvePipeline is a complete type: the header only declares it, and
// unique_ptr cannot delete an incomplete one.
PlotView::~PlotView() = default;

void PlotView::SetThreadCount(int threads) {
    pipeline_->SetThreads(threads);
}

void PlotView::SetupCanvas(std::int32_t height, std::int32_t width, Canvas::RasterMaking making) {
    const int canvasWidth = std::max(width, 0);
    const int canvasHeight = std::max(height, 0);
    // Built aside, so that a failure below leaves canvas_ and the origin as they were.
    auto canvas = std::make_unique<Canvas>(canvasWidth, canvasHeight, making);
    // A zero-sized canvas, or one whose raster is not made yet, passes this check.
    if (canvasWidth > 0 && canvasHeight > 0 && canvas->HasRaster() && canvas->Image().isNull()) {
        // The raster could not be allocated (a size from a damaged settings
        // file); say so instead of drawing on nothing.
        throw std::runtime_error("Out of memory");
    }
    canvas_ = std::move(canvas);
    // Dividing in long double keeps the half of an odd size (5 gives 2.5) for nearest() to round.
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

void PlotView::RedrawList() {
    DrawAxes();
    DrawAllFunctions(true);
}

void PlotView::ClearPicture() {
    DrawAxes();
}

}  // namespace kurvana
