// Deflate on several threads: a stream is cut into pieces that are
// compressed independently, each primed with the 32 KB of the stream before
// it (so that it still finds its matches there), ending on a byte boundary,
// and joined into one zlib stream whose Adler-32 is combined from the
// pieces', as parallel gzip tools do. The pieces depend on the data alone,
// so the stream is the same whatever the number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <QByteArray>

#include "output/parallel_pieces.h"

namespace kurvana {

// What a piece may look back to: deflate's window.
inline constexpr std::size_t kDeflateWindow = 32 * 1024;

// One piece of a stream, compressed.
struct DeflatedPiece {
    std::vector<std::uint8_t> bytes;  // deflate blocks, the last piece's final
    std::uint32_t adler = 1;          // Adler-32 of the piece's input
    std::size_t inputBytes = 0;
};

// Compresses input at the level (1 to 9), primed with window (the up to
// 32 KB just before it in the stream). Throws InOutError when zlib fails.
DeflatedPiece DeflatePiece(std::span<const std::uint8_t> window,
                           std::span<const std::uint8_t> input, int level, bool last);

// The zlib stream of pieces in order: its two header bytes, the pieces, the
// combined Adler-32, appended to out.
void AppendZlibHeader(QByteArray& out);
std::uint32_t StreamAdler(const std::vector<DeflatedPiece>& pieces);

// The zlib stream of the bytes, in pieces of about a megabyte on several
// threads.
QByteArray ZlibCompress(std::span<const std::uint8_t> bytes, int level);

}  // namespace kurvana
