/*
 * Pixels always go into the returned object; the SVG joins them only when a complete drawing was
 * given and its encoding really holds vectors.
 */
#include "output/clipboard_picture.h"

#include <QImage>

#include "output/picture_output.h"
#include "output/vector_export.h"
#include "raster/display_list.h"

namespace kurvana {

std::unique_ptr<QMimeData> PictureMimeData(const QImage& canvas, const DisplayList* drawing,
                                           const QRect& rect) {
    auto data = std::make_unique<QMimeData>();
    // A rect equal to the whole canvas needs no region cut out.
    data->setImageData(rect == canvas.rect() ? canvas : RegionPicture(canvas, rect));
    if (drawing != nullptr && drawing->Complete()) {
        const VectorFile svg = EncodeSvg(canvas, drawing, rect);
        if (svg.vectors) {
            data->setData(QString::fromLatin1(kSvgMimeType), svg.bytes);
        }
    }
    return data;
}

}  // namespace kurvana
