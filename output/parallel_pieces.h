// Work cut into pieces that depend on the data alone, done on as many
// threads as the process may run on (its CPU affinity), the caller's among
// them: the picture writers' way of using the CPUs, with results that do
// not depend on how many there are.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace kurvana {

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

}  // namespace kurvana
