#include "cli/render_legend.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "function_list/list_arrangement.h"
#include "output/legend.h"

namespace kurvana::cli {

PictureContent WriteRenderedPicture(const Canvas& canvas, const FunctionTable& table, bool legend,
                                    const QString& path, PictureFormat format, int scale) {
    const QRect whole(0, 0, canvas.Width(), canvas.Height());
    std::vector<LegendRow> rows;
    if (legend) {
        const int count = std::min(table.FuncCount, kFunctionCapacity);
        for (int k = 0; k < count; ++k) {
            if (IsFunctionShown(table, k)) {
                const TFuncRec& entry = table.Functions[static_cast<std::size_t>(k)];
                rows.push_back({"y=" + GetRecordText(entry.Expr), entry.Color, entry.Width});
            }
        }
    }
    if (rows.empty()) {
        return WriteCanvasFile(canvas, whole, path, format, scale);
    }
    const PictureWithLegend picture(canvas.Image(), &canvas.Drawing(), whole, rows);
    return WriteCanvasFile(picture.Raster(), picture.Drawing(), whole, path, format, scale);
}

}  // namespace kurvana::cli
