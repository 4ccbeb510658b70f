// The empty plane: axes where x = 0 and y = 0 fall, grid lines every Edin
// pixels in the grid's colour and style, and their labels.
//
// The grid lines keep their canvas pixels whatever the origin shift: the
// columns CenterX + j * Edin and the rows CenterY - j * Edin for
// j = -n ... n. The line at j carries the true value (j + ShiftX) * Zena
// (rows: (j + ShiftY) * Zena); the one whose value is 0 is the axis, which
// has no label, as the origin has none. The labels of the vertical lines
// stand one pixel below the x axis, those of the horizontal lines one pixel
// right of the y axis; an axis off the canvas is not drawn and its labels
// stand along the canvas edge nearest to it. At a zero shift the centre
// lines are the axes, and the drawing is the unshifted one call for call.
#include <cstdint>
#include <string>

#include "engine/solver.h"
#include "raster/nearest.h"
#include "view/plot_view.h"

namespace kurvana {

namespace {

// Where one axis and the labels it carries stand.
struct AxisPlace {
    std::int64_t line;  // the axis's row (x axis) or column (y axis)
    bool shown;         // the line lies on the canvas
    // An axis off the canvas: its labels stand along the edge before it
    // (top or left) or after it (bottom or right).
    bool beyondEnd;
};

AxisPlace PlaceAxis(std::int64_t line, int extent) {
    return {line, line >= 0 && line < extent, line >= extent};
}

// The label of a vertical grid line at column `column`: under the x axis,
// or along the top or bottom edge.
void VerticalLineLabel(Canvas& canvas, const AxisPlace& xAxis, std::int64_t column,
                       const std::string& text) {
    std::int64_t top = xAxis.line + 1;
    if (!xAxis.shown) {
        top = xAxis.beyondEnd ? canvas.Height() - 1 - Canvas::TextExtent(text).height() : 1;
    }
    canvas.TextOut(column + 1, top, text);
}

// The label of a horizontal grid line at row `row`: right of the y axis, or
// along the left or right edge, where it ends one pixel inside the canvas.
void HorizontalLineLabel(Canvas& canvas, const AxisPlace& yAxis, std::int64_t row,
                         const std::string& text) {
    std::int64_t left = yAxis.line + 1;
    if (!yAxis.shown) {
        left = yAxis.beyondEnd ? canvas.Width() - 1 - Canvas::TextExtent(text).width() : 1;
    }
    canvas.TextOut(left, row + 1, text);
}

}  // namespace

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
    const std::int64_t shiftX = view_.ShiftX;
    const std::int64_t shiftY = view_.ShiftY;
    const AxisPlace xAxis = PlaceAxis(centerY + ShiftPixelsY(view_), canvas.Height());
    const AxisPlace yAxis = PlaceAxis(centerX - ShiftPixelsX(view_), canvas.Width());
    if (xAxis.shown) {
        canvas.MoveTo(0, xAxis.line);
        canvas.LineTo(2 * centerX, xAxis.line);
    }
    if (yAxis.shown) {
        canvas.MoveTo(yAxis.line, 0);
        canvas.LineTo(yAxis.line, 2 * centerY);
    }

    canvas.SetPenColor(grid_.PoleColor);
    canvas.SetPenStyle(grid_.GridPenStyle);

    const std::int64_t count = nearest(solver::QuotientOrThrow(view_.CenterX, view_.Edin));
    if (count < 0) {
        return;
    }
    // The labels are written from exact 64-bit products, so a large Zena
    // gives true values rather than wrapped 32-bit ones.
    const auto label = [&](std::int64_t divisions) {
        return solver::WriteNumber(static_cast<long double>(divisions * view_.Zena));
    };
    // Each line at j is the grid's, with its label, unless its value is 0:
    // then it is an axis, drawn above, and carries no label.
    const auto vertical = [&](std::int64_t j) {
        if (j + shiftX != 0) {
            canvas.MoveTo(centerX + j * view_.Edin, 0);
            canvas.LineTo(centerX + j * view_.Edin, 2 * centerY);
        }
    };
    const auto verticalLabel = [&](std::int64_t j) {
        if (j + shiftX != 0) {
            VerticalLineLabel(canvas, xAxis, centerX + j * view_.Edin, label(j + shiftX));
        }
    };
    const auto horizontal = [&](std::int64_t j) {
        if (j + shiftY != 0) {
            canvas.MoveTo(0, centerY - j * view_.Edin);
            canvas.LineTo(2 * centerX, centerY - j * view_.Edin);
        }
    };
    const auto horizontalLabel = [&](std::int64_t j) {
        if (j + shiftY != 0) {
            HorizontalLineLabel(canvas, yAxis, centerY - j * view_.Edin, label(j + shiftY));
        }
    };

    // The centre lines, grid lines once the plane has moved.
    if (shiftX != 0) {
        vertical(0);
        verticalLabel(0);
    }
    if (shiftY != 0) {
        horizontal(0);
        horizontalLabel(0);
    }
    for (std::int64_t i = 1; i <= count; ++i) {
        vertical(i);
        verticalLabel(-i);
        vertical(-i);
        verticalLabel(i);
        horizontal(i);
        horizontalLabel(-i);
        horizontal(-i);
        horizontalLabel(i);
    }
}

}  // namespace kurvana
