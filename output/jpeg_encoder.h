// JPEG encoding of a picture the way the program always writes it: baseline,
// quality 90, 24-bit RGB, every other setting the library's defaults.
#pragma once

#include <QByteArray>
#include <QImage>

namespace kurvana {

// The JPEG file contents of the picture. An encoder failure throws
// InOutError "JPEG error #<code>" with the library's message code.
QByteArray EncodeJpeg(const QImage& picture);

}  // namespace kurvana
