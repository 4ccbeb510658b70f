// Deflate on several threads: a stream is cut into pieces that are
// compressed independently, each primed with the 32 KB of the stream before
// it (so that it still finds its matches there), ending on a byte boundary,
// and joined into one zlib stream whose Adler-32 is combined from the
// pieces', as parallel gzip tools do. The pieces depend on the data alone,
// so the stream is the same whatever the number of threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <thread>
#include <vector>

#include <QByteArray>

namespace kurvana {

// What a piece may look back to: deflate's window.
inline constexpr std::size_t kDeflateWindow = 32 * 1024;

// The CPUs the process may run on (its affinity), at least 1.
int UsableThreads();

// Runs work(piece) for pieces 0 .. count-1 on up to UsableThreads()
// threads, the caller's among them; once all have stopped, throws the
// first exception a piece threw.
template <class Work>
void ForEachPiece(std::size_t count, Work&& work) {
    const std::size_t threads =
        std::min<std::size_t>(count, static_cast<std::size_t>(UsableThreads()));
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failures(std::max<std::size_t>(threads, 1));
    auto run = [&](std::size_t thread) {
        try {
            for (std::size_t piece = next++; piece < count; piece = next++) {
                work(piece);
            }
        } catch (...) {
            failures[thread] = std::current_exception();
            next = count;
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t thread = 1; thread < threads; ++thread) {
        helpers.emplace_back(run, thread);
    }
    run(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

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
