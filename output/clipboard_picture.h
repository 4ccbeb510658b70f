// The picture as the clipboard takes it: the pixels of a canvas rectangle
// (OutputRect), the very image a PNG file of it holds, and, when the canvas
// has a complete drawing, the same rectangle as an SVG document of vectors,
// for the programs that paste those.
#pragma once

#include <memory>

#include <QMimeData>
#include <QRect>

class QImage;

namespace kurvana {

class DisplayList;

// The MIME type the SVG document goes under.
inline constexpr char kSvgMimeType[] = "image/svg+xml";

std::unique_ptr<QMimeData> PictureMimeData(const QImage& canvas, const DisplayList* drawing,
                                           const QRect& rect);

}  // namespace kurvana
