// Keeping a file up to date off the calling thread: the caller never waits
// for a write, a burst of contents costs at most two writes and the last
// contents always end up on disk.
#include "files/background_file_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/file_bytes.h"
#include "text/errors.h"

namespace kurvana {
namespace {

using testing::ReadBytes;

// A writer that records what it is asked to do and holds each write until
// the test opens the gate.
class GatedWriter {
public:
    BackgroundFileWriter::Writer Function() {
        return [this](const QString&, const std::optional<std::string>& contents) {
            std::unique_lock lock(mutex_);
            calls.push_back(contents.value_or("<removed>"));
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
        };
    }
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until the worker is inside its first write.
    void AwaitFirstCall() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !calls.empty(); });
    }
    std::vector<std::string> Calls() {
        const std::lock_guard lock(mutex_);
        return calls;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::vector<std::string> calls;
};

TEST(BackgroundFileWriter, ABurstWhileAWriteIsUnderWayCostsOneMoreWriteOfTheLastContents) {
    GatedWriter gate;
    BackgroundFileWriter writer(QStringLiteral("/nowhere/file"), gate.Function());
    writer.Post("first");
    gate.AwaitFirstCall();
    // The worker is held inside the first write: every Post below returns
    // at once, or the test would never get to open the gate.
    for (int k = 1; k <= 50; ++k) {
        writer.Post("list " + std::to_string(k));
    }
    gate.Open();
    writer.Flush();
    EXPECT_EQ(gate.Calls(), (std::vector<std::string>{"first", "list 50"}));
}

TEST(BackgroundFileWriter, WritesRemovesAndFinishesWhatWaitsWhenItEnds) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.fif"));
    {
        BackgroundFileWriter writer(path);
        writer.Post("one");
        writer.Flush();
        EXPECT_EQ(ReadBytes(path), "one");
        writer.PostRemoval();
        writer.Flush();
        EXPECT_FALSE(QFileInfo::exists(path));
        writer.PostRemoval();  // a file that is gone already is no failure
        writer.Post("two");
        EXPECT_EQ(writer.TakeFailure(), std::nullopt);
    }
    EXPECT_EQ(ReadBytes(path), "two") << "what waited is written before the writer ends";
}

TEST(BackgroundFileWriter, AFailedWriteIsToldOnceAndTheNextStillRuns) {
    int calls = 0;
    BackgroundFileWriter writer(QStringLiteral("/nowhere/file"),
                                [&calls](const QString&, const std::optional<std::string>&) {
                                    if (++calls == 1) {
                                        throw InOutError("Disk full");
                                    }
                                });
    writer.Post("a");
    writer.Flush();
    writer.Post("b");
    writer.Flush();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(writer.TakeFailure(), std::optional<std::string>("Disk full"));
    EXPECT_EQ(writer.TakeFailure(), std::nullopt);
}

TEST(BackgroundFileWriter, TheRealWriteGoesThroughReplaceFileAndReportsItsError) {
    QTemporaryDir folder;
    BackgroundFileWriter writer(folder.filePath(QStringLiteral("missing/list.fif")));
    writer.Post("x");
    writer.Flush();
    EXPECT_EQ(writer.TakeFailure(), std::optional<std::string>("File not found"));
}

}  // namespace
}  // namespace kurvana
