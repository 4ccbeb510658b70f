/*
 * Asks Qt for the thread count, never answering below 1.
 */
#include "output/parallel_pieces.h"

#include <QThread>

namespace kurvana {

int UsableThreads() {
    return std::max(1, QThread::idealThreadCount());
}

}  // namespace kurvana
