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

}  // namespace kurvana::cli
