// JPEG encoding on several threads, byte for byte the file that one pass of
// libjpeg writes. The picture is cut into bands of whole MCU rows; each band
// is encoded by a compressor of its own, which is handed, before the band's
// first MCU, one made-up MCU that leaves its DC predictions where the band
// before left them (their last DC values, found by encoding the last MCU of
// that band alone), and after its last MCU one made-up MCU of known length
// whose code ends in a zero bit, so that the padding after it is found.
// The bands' entropy-coded bits, without the made-up MCUs, are joined into
// one scan under the header of the whole picture, padded and stuffed as the
// library does. Colour conversion, DCT, quantisation and Huffman coding all
// stay the library's own.
#pragma once

#include <optional>

#include <QByteArray>

namespace kurvana {

class RegionRows;

// The JPEG file of the rows, or nullopt when the picture is not worth
// cutting (one band, or one thread), when the library refuses it, or when a
// band's code is not as expected: then the caller encodes in one pass, which
// writes the same file and reports the same errors.
std::optional<QByteArray> EncodeJpegInBands(const RegionRows& rows);

}  // namespace kurvana
