/*
 * Runs file writes on a worker thread that takes its orders from a single slot, waiting_. Posting
 * fills or overwrites the slot under the mutex; the worker empties it, runs the writer unlocked
 * and records a failure. Both sides share one condition variable, which Flush waits on too.
 */
#include "files/background_file_writer.h"

#include <cerrno>
#include <exception>
#include <utility>

#include <unistd.h>

#include <QFile>

#include "files/io_error.h"
#include "files/replace_file.h"

namespace kurvana {

BackgroundFileWriter::BackgroundFileWriter(QString path, Writer writer)
    : path_(std::move(path)),
      writer_(writer ? std::move(writer) : Writer(&BackgroundFileWriter::WriteOrRemove)),
      worker_([this] { Work(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void BackgroundFileWriter::WriteOrRemove(const QString& path,
                                         const std::optional<std::string>& contents) {
    if (contents) {
        ReplaceFile(path, *contents);
        return;
    }
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        throw InOutErrorFromErrno(errno);
    }
}

void BackgroundFileWriter::Post(std::string contents) {
    Hand(std::move(contents));
}

void BackgroundFileWriter::PostRemoval() {
    Hand(std::nullopt);
}

void BackgroundFileWriter::Hand(std::optional<std::string> contents) {
    {
        const std::lock_guard lock(mutex_);
        // A removal makes waiting_ hold an inner nullopt, so it still tests true; assigning
        // std::nullopt directly would clear the slot instead.
        waiting_ = std::move(contents);
    }
    changed_.notify_all();
}

void BackgroundFileWriter::Flush() {
    std::unique_lock lock(mutex_);
    // While the writer runs, the slot is already empty, so working_ is needed too.
    changed_.wait(lock, [this] { return !waiting_ && !working_; });
}

std::optional<std::string> BackgroundFileWriter::TakeFailure() {
    const std::lock_guard lock(mutex_);
    return std::exchange(failure_, std::nullopt);
}

void BackgroundFileWriter::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return waiting_ || stopping_; });
        // Testing waiting_ rather than stopping_ lets an order posted before destruction still be
        // carried out.
        if (!waiting_) {
            return;  // stopping, with nothing left to do
        }
        const std::optional<std::string> contents = std::move(*waiting_);
        // Moving from the inner value leaves waiting_ engaged, so without this the worker would
        // run the order again.
        waiting_.reset();
        working_ = true;
        lock.unlock();
        std::optional<std::string> failed;
        try {
            writer_(path_, contents);
        } catch (const std::exception& error) {
            failed = error.what();
        } catch (...) {
            failed = "Unknown error";
        }
        lock.lock();
        working_ = false;
        if (failed && !failure_) {
            failure_ = std::move(failed);
        }
        changed_.notify_all();
    }
}

}  // namespace kurvana
