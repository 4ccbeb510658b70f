// The memory of a large raster. A raster of the default canvas is 16 MB and
// the largest 400 MB: touched pixel by pixel, fresh memory arrives one 4 KB
// page per fault, thousands of faults that cost more than drawing the whole
// picture. A large raster is therefore mapped on its own, asked for in huge
// pages where the system gives them, and made present in one call before it
// is filled white in one pass.
#pragma once

#include <QImage>

namespace kurvana {

// A white Format_RGB32 raster of width x height pixels (a null image for a
// size without pixels, or when the memory cannot be had). Its pixels are
// the image's own: a copy of the image shares them until one side writes,
// as with any QImage.
QImage NewWhiteRaster(int width, int height);

}  // namespace kurvana
