// Keeps one file up to date without making the caller wait for the disk.
// Each Post hands over the file's whole new contents, which a worker thread
// writes through ReplaceFile; contents posted while a write is under way
// replace any that are still waiting, so a burst of changes costs at most
// two writes and the last contents posted are always the ones that end up
// on disk. PostRemoval removes the file instead, in turn with the writes.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <QString>

namespace kurvana {

class BackgroundFileWriter {
public:
    // What the worker does with the path: write the contents, or remove the
    // file for nullopt. May throw; the failure is kept for TakeFailure.
    using Writer = std::function<void(const QString& path, const std::optional<std::string>&)>;

    // writer defaults to ReplaceFile, and to removing a file that is there.
    explicit BackgroundFileWriter(QString path, Writer writer = {});
    // Carries out what is still waiting, then ends the worker.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    const QString& Path() const { return path_; }

    void Post(std::string contents);
    void PostRemoval();
    // Returns once everything posted so far is written or removed (or
    // failed).
    void Flush();
    // The message of the first write or removal that failed since the last
    // call; nullopt when none did.
    std::optional<std::string> TakeFailure();

    // Writes through ReplaceFile, or removes the file (gone already is fine);
    // throws InOutError.
    static void WriteOrRemove(const QString& path, const std::optional<std::string>& contents);

private:
    void Hand(std::optional<std::string> contents);
    void Work();

    const QString path_;
    const Writer writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // What waits to be carried out: contents, or nullopt for a removal.
    std::optional<std::optional<std::string>> waiting_;
    bool working_ = false;
    bool stopping_ = false;
    std::optional<std::string> failure_;
    std::thread worker_;  // last: it starts once everything above is there
};

}  // namespace kurvana
