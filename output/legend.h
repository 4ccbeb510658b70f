// The legend of an exported or printed picture: a white box with a thin
// black border in the top-left corner of what is taken out, one row per
// drawn function, each a short line in the function's colour and width and
// its text «y=…» in the canvas font. It is drawn with the canvas's own
// operations on a copy of the picture, so the copy's raster shows it and the
// copy's drawing holds it as lines, a fill and texts, which the vector files
// write as such. The canvas itself is never touched.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

#include "raster/canvas.h"
#include "raster/colors.h"
#include "raster/display_list.h"

namespace kurvana {

struct FunctionTable;

struct LegendRow {
    std::string text;  // "y=" + the expression, Windows-1251
    Color color;
    std::int32_t width;  // drawn with a pen of 1 to 20 pixels, as the curve is
};

// One row for each shown entry of the table, in table order: its text
// «y=…», colour and width, as the list shows the entry.
std::vector<LegendRow> LegendRows(const FunctionTable& table);

// The box the legend of the rows takes with the picture's corner at corner:
// a small distance in from it. Empty without rows.
QRect LegendBox(std::span<const LegendRow> rows, QPoint corner);

// Draws the legend with its corner at corner onto the canvas.
void DrawLegend(Canvas& canvas, std::span<const LegendRow> rows, QPoint corner);

// A copy of a picture with the legend in the corner of the region, or of
// the region's part on the raster when it reaches beyond it.
class PictureWithLegend {
public:
    // raster: the canvas's pixels; drawing: its display list, or nullptr for
    // a bare picture. Without rows, the copy is the picture as it is.
    PictureWithLegend(const QImage& raster, const DisplayList* drawing, const QRect& region,
                      std::span<const LegendRow> rows);

    const QImage& Raster() const { return canvas_->Image(); }
    // The picture's drawing followed by the legend's; nullptr when the
    // picture had no complete drawing, so the files carry pixels as they
    // would without the legend.
    const DisplayList* Drawing() const { return drawing_ ? &*drawing_ : nullptr; }

private:
    std::unique_ptr<Canvas> canvas_;
    std::optional<DisplayList> drawing_;
};

}  // namespace kurvana
