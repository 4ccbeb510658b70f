/*
 * Chooses when a canvas gets its raster and, once the curves are drawn, writes that canvas to a
 * file. The caller passes RasterMakingFor's answer to the canvas set-up, so it must be asked
 * before drawing starts.
 */
#include "cli/render_legend.h"

#include <cstdint>
#include <vector>

#include "output/legend.h"

namespace kurvana::cli {

namespace {

// From this many pixels (a raster of 64 MB) on, banded writing measures
// faster than a raster drawn while the curves are computed.
constexpr std::int64_t kBandedPixels = 16'000'000;

}  // namespace

Canvas::RasterMaking RasterMakingFor(PictureFormat format, int width, int height, bool legend,
                                     int scale) {
    // Tested before the format, so even an SVG with a legend gets its raster at once.
    if (legend) {
        return Canvas::RasterMaking::Now;
    }
    if (format == PictureFormat::Svg || format == PictureFormat::Pdf) {
        return Canvas::RasterMaking::OnDemand;
    }
    // Widened to 64 bits before multiplying, so large sides cannot overflow int; 4000 by 4000
    // gives exactly 16,000,000 and already counts as large.
    const bool large = std::int64_t{width} * height >= kBandedPixels;
    return large && scale == 1 ? Canvas::RasterMaking::OnDemand : Canvas::RasterMaking::Now;
}

PictureContent WriteRenderedPicture(const Canvas& canvas, const FunctionTable& table, bool legend,
                                    const QString& path, PictureFormat format, int scale) {
    const QRect whole(0, 0, canvas.Width(), canvas.Height());
    const std::vector<LegendRow> rows = legend ? LegendRows(table) : std::vector<LegendRow>{};
    // Also taken when a legend was asked for but the table yields no rows.
    if (rows.empty()) {
        return WriteCanvasFile(canvas, whole, path, format, scale);
    }
    const PictureWithLegend picture(canvas.Image(), &canvas.Drawing(), whole, rows);
    return WriteCanvasFile(picture.Raster(), picture.Drawing(), whole, path, format, scale);
}

}  // namespace kurvana::cli
