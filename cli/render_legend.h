// The picture `render` writes: the canvas as it is, or, with the legend, a
// copy with the legend of the listed functions in its top-left corner, as
// «Сохранить изображение» writes it with «Добавить легенду».
#pragma once

#include <QString>

#include "function_list/function_table.h"
#include "output/picture_output.h"
#include "raster/canvas.h"

namespace kurvana::cli {

// Writes the whole canvas under the path in the format (a PNG picture drawn
// again at scale); with legend, each shown entry of the table gets its row. Throws InOutError.
PictureContent WriteRenderedPicture(const Canvas& canvas, const FunctionTable& table, bool legend,
                                    const QString& path, PictureFormat format, int scale);

// How the canvas of a picture that only goes to such a file gets its raster.
// SVG and PDF files need none. A JPEG or PNG file of a large canvas is drawn
// band by band from the drawing, in a fraction of the raster's memory and
// faster; a smaller one is drawn on a raster while the curves are computed,
// which measures faster there. A legend is drawn on a raster.
Canvas::RasterMaking RasterMakingFor(PictureFormat format, int width, int height, bool legend,
                                     int scale);

}  // namespace kurvana::cli
