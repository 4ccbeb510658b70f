/*
 * Puts the output rectangle of the canvas, or a plain text, on the system clipboard; an empty
 * rectangle ends in a message and false, with the clipboard left as it was.
 */
#include "app/clipboard_copy.h"

#include <optional>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "output/clipboard_picture.h"
#include "raster/canvas.h"

namespace kurvana {

bool CopyPictureToClipboard(const Canvas& canvas, const SelectionFrame& selection,
                            DialogPort& dialogs) {
    const std::optional<QRect> rect = OutputRect(selection, canvas.Image().size());
    if (!rect) {
        dialogs.ShowInformation(EmptyRegionText());
        return false;
    }
    // The clipboard takes ownership of the data, hence release().
    QGuiApplication::clipboard()->setMimeData(
        PictureMimeData(canvas.Image(), &canvas.Drawing(), *rect).release());
    return true;
}

void CopyTextToClipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace kurvana
