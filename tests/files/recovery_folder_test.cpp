// The recovery folder: where it lies, and which instance each file there
// belongs to, told by locks the kernel drops when a process dies.
#include "files/recovery_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "child_process.h"
#include "tests/support/case_name.h"
#include "tests/support/file_bytes.h"
#include "text/errors.h"

namespace kurvana {
namespace {

using kurvana::testing::PrintTo;
using testing::KillWhenReady;
using testing::ReadBytes;
using testing::WriteBytes;

// Sets an environment variable, or unsets it for nullopt, for the test's
// length.
class EnvironmentGuard {
public:
    // The old value is read in the initializer list, before Set changes anything; setting first
    // would make the guard restore its own value.
    EnvironmentGuard(const char* name, std::optional<QByteArray> value)
        : name_(name),
          old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        Set(value);
    }
    // Puts back what was there before, and a variable that was unset becomes unset again rather
    // than empty.
    ~EnvironmentGuard() { Set(old_); }

private:
    // Absent and empty are different states: nullopt removes the variable, while an empty byte
    // array leaves it set with no text.
    void Set(const std::optional<QByteArray>& value) {
        if (value) {
            qputenv(name_, *value);
        } else {
            qunsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name_;
    std::optional<QByteArray> old_;
};

struct FolderCase {
    const char* name;
    // nullopt runs the case with XDG_STATE_HOME unset, an empty array with it set to nothing.
    std::optional<QByteArray> stateHome;
    const char* expected;  // with HOME=/home/user
};

class RecoveryFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(RecoveryFolderTest, IsTheStateFolderOfTheUser) {
    // Both guards live to the end of the body, so each case starts from the real environment
    // again.
    const EnvironmentGuard home("HOME", QByteArray("/home/user"));
    const EnvironmentGuard state("XDG_STATE_HOME", GetParam().stateHome);
    EXPECT_EQ(RecoveryFolder(), QString::fromUtf8(GetParam().expected));
}

// Only an absolute XDG_STATE_HOME counts; unset, empty and relative values all fall back to
// .local/state under HOME. The absolute case ends in a slash to show that the joined path still
// has a single one: "/var/state/" gives "/var/state/Kurvana3".
INSTANTIATE_TEST_SUITE_P(
    Environments, RecoveryFolderTest,
    ::testing::Values(FolderCase{"Unset", std::nullopt, "/home/user/.local/state/Kurvana3"},
                      FolderCase{"Empty", QByteArray(), "/home/user/.local/state/Kurvana3"},
                      FolderCase{"Absolute", QByteArray("/var/state/"), "/var/state/Kurvana3"},
                      FolderCase{"RelativeIsIgnored", QByteArray("state"),
                                 "/home/user/.local/state/Kurvana3"}),
    kurvana::testing::CaseName{});

class RecoveryFolderFixture : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder to work in.
    void SetUp() override { ASSERT_TRUE(directory_.isValid()); }
    // Neither "state" nor "Kurvana3" exists at first; InstanceLock or PlantLeftover has to make
    // them.
    QString Folder() const { return directory_.filePath(QStringLiteral("state/Kurvana3")); }
    // Hidden entries are listed too, so a stray dot file would fail a comparison with the expected
    // names.
    QStringList Entries() const {
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }
    // The files an instance that is gone leaves: its lock file, unlocked,
    // and its recovery file.
    QString PlantLeftover(const QString& name, const std::string& contents) {
        QDir().mkpath(Folder());
        const QString base = Folder() + QStringLiteral("/kurvana3-") + name;
        // The number inside does not make the lock count as held. Only a lock held by a process
        // does, and nobody takes one on this file.
        WriteBytes(base + QStringLiteral(".lock"), "12345\n");
        WriteBytes(base + QStringLiteral(".fif"), contents);
        return base + QStringLiteral(".fif");
    }

    QTemporaryDir directory_;
};

TEST_F(RecoveryFolderFixture, ALockHoldsTheProcessIdWhileItLivesAndGoesWithIt) {
    QString lockPath;
    {
        // The inner scope ends the lock's life before the checks on what remains.
        const InstanceLock lock(Folder());
        lockPath = lock.LockPath();
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(Folder()).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u) << "the folder is the user's alone";
        EXPECT_EQ(ReadBytes(lockPath), std::to_string(::getpid()) + "\n");
        EXPECT_TRUE(IsLockHeld(lockPath));
        // The endings differ in length, ".fif" with 4 characters and ".lock" with 5; what is left
        // after cutting them must be the same path.
        EXPECT_EQ(lock.RecoveryPath().left(lock.RecoveryPath().size() - 4),
                  lockPath.left(lockPath.size() - 5))
            << "the recovery file has the lock's name";
        // Both locks belong to this one process, so the process id alone cannot keep the names
        // apart.
        const InstanceLock second(Folder());
        EXPECT_NE(second.LockPath(), lockPath) << "two instances, two names";
    }
    EXPECT_FALSE(QFileInfo::exists(lockPath));
    // A lock file that does not exist counts as not held, not as an error.
    EXPECT_FALSE(IsLockHeld(lockPath));
}

TEST_F(RecoveryFolderFixture, AKilledInstanceLeavesItsListToTheNextAndItsLockFree) {
    // The child calls ready() only after the list is written, so the kill cannot come before there
    // is something to find. The kill also skips the destructor, which would have removed the lock
    // file.
    const testing::ChildEnd end = KillWhenReady([this](const std::function<void()>& ready) {
        auto* lock = new InstanceLock(Folder());  // never released: the kill comes first
        WriteBytes(lock->RecoveryPath(), "records");
        ready();
    });
    ASSERT_TRUE(end.killed);
    EXPECT_EQ(end.signal, SIGKILL);

    // The new instance takes its lock first and passes its path on, so that the search does not
    // take it for another running instance.
    const InstanceLock next(Folder());
    const Leftovers found = FindLeftovers(Folder(), next.LockPath());
    EXPECT_FALSE(found.otherInstanceRunning);
    ASSERT_EQ(found.recoveryFiles.size(), 1u);
    EXPECT_EQ(ReadBytes(found.recoveryFiles[0]), "records");
    EXPECT_TRUE(QFileInfo::exists(found.recoveryFiles[0].chopped(4) + ".lock"))
        << "the lock file stays with its list until the list is dealt with";

    // Removes the list and its lock file together, which leaves just the lock of the new instance;
    // that one has written no list.
    RemoveLeftover(found.recoveryFiles[0]);
    EXPECT_EQ(Entries(), QStringList{QFileInfo(next.LockPath()).fileName()});
}

TEST_F(RecoveryFolderFixture, ARunningInstanceIsSeenAndItsFilesAreNotOffered) {
    const InstanceLock running(Folder());
    WriteBytes(running.RecoveryPath(), "live list");
    const InstanceLock next(Folder());
    const Leftovers found = FindLeftovers(Folder(), next.LockPath());
    EXPECT_TRUE(found.otherInstanceRunning);
    EXPECT_TRUE(found.recoveryFiles.empty());
    // The search must leave the files of a running instance untouched.
    EXPECT_EQ(ReadBytes(running.RecoveryPath()), "live list");
    EXPECT_TRUE(FindLeftovers(Folder(), running.LockPath()).otherInstanceRunning)
        << "and the first sees the second";
}

TEST_F(RecoveryFolderFixture, TheLatestListComesFirstAndAFreeLockWithoutAListGoes) {
    const QString older = PlantLeftover(QStringLiteral("1-100"), "old");
    const QString newer = PlantLeftover(QStringLiteral("2-200"), "new");
    const QDateTime now = QDateTime::currentDateTime();
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Both lists were written moments apart, so the older one is set back 60 seconds to make the
    // order by modification time certain.
    ASSERT_TRUE(file.setFileTime(now.addSecs(-60), QFileDevice::FileModificationTime));
    file.close();
    // A free lock with no list beside it has nothing to offer, so the search itself deletes it.
    WriteBytes(Folder() + QStringLiteral("/kurvana3-3-300.lock"), "3\n");

    const InstanceLock own(Folder());
    // The caller's own list lies in the same folder, yet must not be among the results.
    WriteBytes(own.RecoveryPath(), "own");
    const Leftovers found = FindLeftovers(Folder(), own.LockPath());
    EXPECT_FALSE(found.otherInstanceRunning);
    EXPECT_EQ(found.recoveryFiles, (std::vector<QString>{newer, older}));
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("/kurvana3-3-300.lock")));
    EXPECT_TRUE(QFileInfo::exists(own.LockPath()));
}

TEST_F(RecoveryFolderFixture, AnUnreadableListIsSetAsideUnderAFreeNewName) {
    const QString path = PlantLeftover(QStringLiteral("1-100"), "bad");
    // The first choice of name is occupied, so the file must move to the numbered one, and the
    // earlier file must keep its bytes.
    WriteBytes(path + QStringLiteral(".unreadable"), "taken");
    const QString aside = SetLeftoverAside(path);
    EXPECT_EQ(aside, path + QStringLiteral(".unreadable-2"));
    EXPECT_EQ(ReadBytes(aside), "bad");
    EXPECT_EQ(ReadBytes(path + QStringLiteral(".unreadable")), "taken");
    EXPECT_FALSE(QFileInfo::exists(path));
    // Setting a list aside ends its life as a leftover, so the lock file goes too.
    EXPECT_FALSE(QFileInfo::exists(path.chopped(4) + QStringLiteral(".lock")));

    const InstanceLock own(Folder());
    EXPECT_TRUE(FindLeftovers(Folder(), own.LockPath()).recoveryFiles.empty())
        << "a file set aside is never offered again";
}

TEST_F(RecoveryFolderFixture, AFolderThatCannotBeMadeIsAnInputOutputError) {
    // A plain file named "state" makes it impossible to create "state/Kurvana3", even for the
    // superuser.
    WriteBytes(directory_.filePath(QStringLiteral("state")), "a file in the way");
    EXPECT_THROW(InstanceLock{Folder()}, InOutError);
}

}  // namespace
}  // namespace kurvana
