// The empty plane: axes through the origin, grid lines every Edin pixels in
// the grid's colour and style, and their labels.
#include <cstdint>
#include <string>

#include "engine/solver.h"
#include "raster/nearest.h"
#include "view/plot_view.h"

namespace kurvana {

void PlotView::DrawAxes() {
    Canvas& canvas = RequireCanvas();
    if (drawing_) {
        throw std::logic_error("the picture is cleared while curves are drawn");
    }
    canvas.FillRect(0, 0, view_.PoleWidth, view_.PoleHeight);

    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenWidth(1);
    canvas.SetPenColor(clBlack);
    canvas.SetOpaqueGaps(false);
    const std::int64_t centerX = view_.CenterX;
    const std::int64_t centerY = view_.CenterY;
    canvas.MoveTo(0, centerY);
    canvas.LineTo(2 * centerX, centerY);
    canvas.MoveTo(centerX, 0);
    canvas.LineTo(centerX, 2 * centerY);

    canvas.SetPenColor(grid_.PoleColor);
    canvas.SetPenStyle(grid_.GridPenStyle);

    const std::int64_t count = nearest(solver::QuotientOrThrow(view_.CenterX, view_.Edin));
    // The labels are written from exact 64-bit products, so a large Zena
    // gives true values rather than wrapped 32-bit ones.
    for (std::int64_t i = 1; i <= count; ++i) {
        const std::int64_t p = i * view_.Edin;
        const std::string plus = solver::WriteNumber(static_cast<long double>(i * view_.Zena));
        const std::string minus = solver::WriteNumber(static_cast<long double>(-i * view_.Zena));
        canvas.MoveTo(centerX + p, 0);
        canvas.LineTo(centerX + p, 2 * centerY);
        canvas.TextOut(centerX - p + 1, centerY + 1, minus);
        canvas.MoveTo(centerX - p, 0);
        canvas.LineTo(centerX - p, 2 * centerY);
        canvas.TextOut(centerX + p + 1, centerY + 1, plus);
        canvas.MoveTo(0, centerY - p);
        canvas.LineTo(2 * centerX, centerY - p);
        canvas.TextOut(centerX + 1, centerY + p + 1, minus);
        canvas.MoveTo(0, centerY + p);
        canvas.LineTo(2 * centerX, centerY + p);
        canvas.TextOut(centerX + 1, centerY - p + 1, plus);
    }
}

}  // namespace kurvana
