// PNG encoding of the canvas, made for its pictures: a few flat colours in
// thin lines on white. A picture of at most 256 colours is written with a
// palette, in as few bits per pixel as its colours need (1, 2, 4 or 8),
// others as 24-bit RGB; every row is filtered against the row above (the
// PNG "Up" filter, which turns the rows between grid lines into runs of
// zeros). The rows are cut into bands of a fixed size that are compressed
// independently on as many threads as the process may run on and joined
// into the one zlib stream, each band primed with the 32 KB before it, as
// parallel gzip tools do; the file is the same whatever the number of
// threads.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

namespace kurvana {

class BandedDrawing;

// The PNG file of a rectangle of a Format_RGB32 canvas, read row by row
// from the raster; pixels of the rectangle beyond the raster are white.
// Throws InOutError when the compressor fails, std::runtime_error ("Out of
// memory") when the file would be too large to hold.
QByteArray EncodePng(const QImage& canvas, const QRect& region);

// The same file of a rectangle of the drawing's picture, drawn band by band.
// The palette is the colours the drawing may leave in the rectangle
// (BandedDrawing::ColorsDrawn), which the pixels are among; where the
// drawing may leave more than a palette holds, the bands are drawn once
// more to find the colours there are.
QByteArray EncodePng(const BandedDrawing& drawing, const QRect& region);

}  // namespace kurvana
