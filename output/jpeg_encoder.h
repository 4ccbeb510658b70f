// JPEG encoding of a picture the way the program always writes it: baseline,
// quality 90, 24-bit RGB, every other setting the library's defaults.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

namespace kurvana {

class BandedDrawing;

// The JPEG file contents of the picture. An encoder failure throws
// InOutError "JPEG error #<code>" with the library's message code.
QByteArray EncodeJpeg(const QImage& picture);

// The JPEG file of a rectangle of a Format_RGB32 canvas, read row by row
// from the raster; pixels of the rectangle beyond the raster are white.
QByteArray EncodeJpeg(const QImage& canvas, const QRect& region);

// The same file of a rectangle of the drawing's picture, drawn band by band.
QByteArray EncodeJpeg(const BandedDrawing& drawing, const QRect& region);

}  // namespace kurvana
