// Putting things on the system clipboard (QClipboard).
#pragma once

#include <QString>

#include "output/picture_output.h"
#include "ports/dialog_port.h"

namespace kurvana {

class Canvas;

// «Копировать рисунок»: the canvas, or the inside of the active frame, as
// the picture files take it: its pixels as an image and, where the canvas
// has a complete drawing, its vectors as SVG (output/clipboard_picture.h).
// A frame with an empty inside puts nothing there and says so (false).
bool CopyPictureToClipboard(const Canvas& canvas, const SelectionFrame& selection,
                            DialogPort& dialogs);

// The text as plain text.
void CopyTextToClipboard(const QString& text);

}  // namespace kurvana
