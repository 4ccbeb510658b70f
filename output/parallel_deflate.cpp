/*
 * Compresses bytes into one zlib stream from pieces that can be worked on at the same time.
 * ZlibCompress cuts the input and has DeflatePiece compress each part with the bytes before it as
 * dictionary; then it joins the results in stream order between a header and a checksum combined
 * from those of the pieces. Only the last piece may carry the final block, and the pieces must be
 * joined in the order they were cut.
 */
#include "output/parallel_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "text/errors.h"

namespace kurvana {

DeflatedPiece DeflatePiece(std::span<const std::uint8_t> window,
                           std::span<const std::uint8_t> input, int level, bool last) {
    // Negative window bits make zlib leave out its own header and trailer, which a piece in the
    // middle of the stream must not have.
    z_stream stream{};
    // Raw deflate: the pieces' blocks go into one stream made here.
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw InOutError("zlib error: " + std::string(stream.msg != nullptr ? stream.msg : "init"));
    }
    struct EndOnExit {
        z_stream& stream;
        ~EndOnExit() { deflateEnd(&stream); }
    } endOnExit{stream};
    if (!window.empty()) {
        // A longer window is cut to its last 32 KB, the part nearest the input.
        const std::size_t primed = std::min(window.size(), kDeflateWindow);
        deflateSetDictionary(&stream, window.data() + window.size() - primed,
                             static_cast<uInt>(primed));
    }
    DeflatedPiece piece;
    // The bound, and room for the empty block that ends a piece on a byte.
    piece.bytes.resize(deflateBound(&stream, static_cast<uLong>(input.size())) + 16);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = piece.bytes.data();
    stream.avail_out = static_cast<uInt>(piece.bytes.size());
    // The sync flush ends on a whole byte without marking a final block, so the next piece can
    // follow directly. Z_FINISH marks the end of the stream.
    const int status = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    if (status != (last ? Z_STREAM_END : Z_OK) || stream.avail_in != 0) {
        throw InOutError("zlib error: deflate " + std::to_string(status));
    }
    piece.bytes.resize(piece.bytes.size() - stream.avail_out);
    piece.adler =
        static_cast<std::uint32_t>(adler32(1, input.data(), static_cast<uInt>(input.size())));
    piece.inputBytes = input.size();
    return piece;
}

// The pair read as one number, 0x7801, is 30721, which is 31 times 991.
void AppendZlibHeader(QByteArray& out) {
    // Deflate with a 32 KB window; no dictionary; the check bits make the
    // pair a multiple of 31.
    out.append("\x78\x01", 2);
}

std::uint32_t StreamAdler(const std::vector<DeflatedPiece>& pieces) {
    // 1 is the Adler-32 of no bytes. Combining needs the length of the input each checksum covers,
    // not its compressed length.
    uLong adler = 1;
    for (const DeflatedPiece& piece : pieces) {
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.inputBytes));
    }
    return static_cast<std::uint32_t>(adler);
}

QByteArray ZlibCompress(std::span<const std::uint8_t> bytes, int level) {
    constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
    // Rounds up: 2500000 bytes make two pieces of 1048576 and one of 402848. Empty input still
    // makes one piece, because the stream needs a final block.
    const std::size_t count =
        std::max<std::size_t>(1, (bytes.size() + kPieceBytes - 1) / kPieceBytes);
    std::vector<DeflatedPiece> pieces(count);
    ForEachPiece(count, [&](std::size_t piece) {
        const std::size_t start = piece * kPieceBytes;
        const std::size_t end = std::min(bytes.size(), start + kPieceBytes);
        // Piece 0 gets an empty window; piece 1 starts at 1048576 and its window at 1015808.
        const std::size_t windowStart = start - std::min(start, kDeflateWindow);
        // Each piece writes only its own element of a vector already at full size, so the threads
        // need no lock.
        pieces[piece] = DeflatePiece(bytes.subspan(windowStart, start - windowStart),
                                     bytes.subspan(start, end - start), level, piece + 1 == count);
    });
    QByteArray out;
    AppendZlibHeader(out);
    for (const DeflatedPiece& piece : pieces) {
        out.append(reinterpret_cast<const char*>(piece.bytes.data()),
                   static_cast<qsizetype>(piece.bytes.size()));
    }
    const std::uint32_t adler = StreamAdler(pieces);
    // The checksum is stored with its highest byte first, as zlib streams require.
    const char trailer[4] = {static_cast<char>(adler >> 24), static_cast<char>(adler >> 16),
                             static_cast<char>(adler >> 8), static_cast<char>(adler)};
    out.append(trailer, 4);
    return out;
}

}  // namespace kurvana
