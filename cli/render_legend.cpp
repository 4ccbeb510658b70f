#include "cli/render_legend.h"

#include <vector>

#include "output/legend.h"

namespace kurvana::cli {

PictureContent WriteRenderedPicture(const Canvas& canvas, const FunctionTable& table, bool legend,
                                    const QString& path, PictureFormat format, int scale) {
    const QRect whole = canvas.Image().rect();
    const std::vector<LegendRow> rows = legend ? LegendRows(table) : std::vector<LegendRow>{};
    if (rows.empty()) {
        return WriteCanvasFile(canvas.Image(), &canvas.Drawing(), whole, path, format, scale);
    }
    const PictureWithLegend picture(canvas.Image(), &canvas.Drawing(), whole, rows);
    return WriteCanvasFile(picture.Raster(), picture.Drawing(), whole, path, format, scale);
}

}  // namespace kurvana::cli
