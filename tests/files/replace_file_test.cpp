// Replacing a file only once the whole new contents are on disk.
#include "files/replace_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "child_process.h"
#include "tests/support/case_name.h"
#include "text/errors.h"

namespace kurvana {
namespace {

using kurvana::testing::PrintTo;

using testing::BecomeOrdinaryUser;
using testing::MountSmallFileSystem;
using testing::RunInChildProcess;

// Gives each test a fresh folder and helpers that look at it directly through the system. Tests
// compare the complete listing, hidden entries included, so a temporary file left by ReplaceFile
// shows up as an extra name.
class ReplaceFileFixture : public ::testing::Test {
protected:
    // The name may have folders in it, as in "locked/graph.jpg".
    QString PathOf(const QString& name) const { return directory_.filePath(name); }
    QByteArray NativeOf(const QString& name) const { return QFile::encodeName(PathOf(name)); }
    using Names = std::vector<std::string>;
    // The listing includes hidden and system entries, since temporary names begin with a dot and
    // pipes or broken links would otherwise be left out. Sorting by name lets tests compare with a
    // fixed list.
    Names Files() const {
        Names names;
        for (const QString& name :
             QDir(directory_.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name)) {
            names.push_back(QFile::encodeName(name).toStdString());
        }
        return names;
    }
    // The entries that are temporary files of the routine.
    Names Temporaries() const {
        // Uses the routine's own test for a temporary name, so these are the names the cleanup
        // recognizes.
        Names found;
        for (const std::string& name : Files()) {
            if (IsTemporaryFileName(name)) {
                found.push_back(name);
            }
        }
        return found;
    }
    // Truncates an existing file; the bytes reach the disk file when the QFile closes at the end
    // of the function. Writing also renews the modification time, so Age has to come after it.
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The file's bytes; never blocks on a pipe.
    std::string Read(const QString& name) const {
        // With O_NONBLOCK, opening a pipe that has no writer returns at once instead of waiting
        // for one.
        const int descriptor = ::open(NativeOf(name).constData(), O_RDONLY | O_NONBLOCK);
        QFile file;
        if (descriptor < 0 || !file.open(descriptor, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
            // Stands for every failed open, a link loop as well as an absent file, and differs
            // from the empty string an empty file gives.
            return "<missing>";
        }
        return file.readAll().toStdString();
    }
    // Follows links and keeps the permission bits together with the set-id and sticky bits; 0
    // means that stat failed.
    static mode_t ModeOf(const QString& path) {
        struct stat status;
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777
                                                                         : 0;
    }
    // Sets the file's modification time the given number of hours back.
    void Age(const std::string& name, int hours) {
        // The first entry is the access time, which UTIME_OMIT leaves alone, and the second the
        // modification time. For 25 hours it lies 25 * 3600 = 90000 seconds back.
        const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - hours * 3600, 0}};
        const QByteArray path = NativeOf(QFile::decodeName(name.c_str()));
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    // Turns the outcome into text that can be compared. On success the target then holds "new
    // contents", so a test that goes on with the file must write it again. Exceptions other than
    // InOutError pass through.
    std::string ErrorOf(const QString& path, const ReplaceFileOptions& options = {}) {
        try {
            ReplaceFile(path, "new contents", options);
        } catch (const InOutError& error) {
            return error.what();
        }
        return "no error";
    }

    QTemporaryDir directory_;
};

TEST_F(ReplaceFileFixture, KeepsModesAndFollowsALink) {
    // A fixed mask makes the mode of a new file predictable: 0666 without the bits of 022 is 0644.
    const mode_t mask = ::umask(022);
    ReplaceFile(PathOf("new.jpg"), "new");
    EXPECT_EQ(Read("new.jpg"), std::string("new"));
    EXPECT_EQ(ModeOf(PathOf("new.jpg")), 0644u);

    Write("old.jpg", "old");
    // 0640 differs from the 0644 a new file would get, so the later check shows that the mode was
    // carried over.
    ASSERT_EQ(::chmod(NativeOf("old.jpg").constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(PathOf("old.jpg"), PathOf("link.jpg")));
    // Writing through the link must replace the file it points to; a rename onto the link's own
    // name would turn the link into a plain file.
    ReplaceFile(PathOf("link.jpg"), "replaced");
    ::umask(mask);

    EXPECT_EQ(Read("old.jpg"), std::string("replaced"));
    EXPECT_EQ(ModeOf(PathOf("old.jpg")), 0640u);
    EXPECT_TRUE(QFileInfo(PathOf("link.jpg")).isSymLink());
    EXPECT_EQ(Files(), (Names{"link.jpg", "new.jpg", "old.jpg"}));
}

TEST_F(ReplaceFileFixture, FailedWriteLeavesTheOldFileAndNoTemporary) {
    Write("graph.jpg", "old picture");
    // A file size limit makes the write fail part way, like a full disk.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when the limit is passed. Ignored, it lets the write
    // fail with EFBIG, which the routine can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered, because an ordinary process may raise that again up to the
    // hard limit, as the restoring call below does.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The message is kept and checked after the limit is lifted, so the test framework's own
    // output is not cut short by it.
    std::string message = "no error";
    try {
        // 100000 bytes go far beyond the limit of 4096, so the write cannot finish.
        ReplaceFile(PathOf("graph.jpg"), std::string(100000, 'x'));
    } catch (const InOutError& error) {
        message = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, "I/O error " + std::to_string(EFBIG));
    EXPECT_EQ(Read("graph.jpg"), std::string("old picture"));
    EXPECT_EQ(Files(), (Names{"graph.jpg"}));
}

TEST_F(ReplaceFileFixture, UncreatableFilesGiveTheLibraryTexts) {
    Write("plain", "x");
    ASSERT_TRUE(QDir(directory_.path()).mkdir("folder.jpg"));
    // A plain file used as a folder gives the same text as a folder that does not exist.
    EXPECT_EQ(ErrorOf(PathOf("plain/graph.jpg")), "File not found");
    EXPECT_EQ(ErrorOf(PathOf("missing/graph.jpg")), "File not found");
    EXPECT_EQ(ErrorOf(PathOf("folder.jpg")), "Invalid filename");
    EXPECT_EQ(ErrorOf(QString()), "Invalid filename");
    // The failed calls must not have created the missing folder or left a temporary file.
    EXPECT_EQ(Files(), (Names{"folder.jpg", "plain"}));
    EXPECT_EQ(Read("plain"), std::string("x"));
}

TEST_F(ReplaceFileFixture, ReadOnlyFolderIsAccessDenied) {
    ASSERT_TRUE(QDir(directory_.path()).mkdir("locked"));
    Write("locked/graph.jpg", "old picture");
    // Giving up the superuser's rights would affect every later test, so it happens in a child
    // process.
    RunInChildProcess([&] {
        // A returned value is the reason why the switch could not be made; the test is then
        // skipped, since the superuser is not bound by permissions.
        if (const auto why = BecomeOrdinaryUser(directory_.path())) {
            GTEST_SKIP() << *why;
        }
        const QByteArray locked = NativeOf("locked");
        // Without write permission on the folder no entry can be made or renamed in it, although
        // the file inside stays readable.
        ASSERT_EQ(::chmod(locked.constData(), 0555), 0);
        EXPECT_EQ(ErrorOf(PathOf("locked/graph.jpg")), "File access denied");
        ::chmod(locked.constData(), 0755);
        EXPECT_EQ(Read("locked/graph.jpg"), std::string("old picture"));
        EXPECT_EQ(QDir(PathOf("locked"))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                      .join(' ')
                      .toStdString(),
                  "graph.jpg");
    });
}

// What stands at the target's name, and what a write over it must say.
struct RefusalCase {
    const char* name;
    // Builds the target at the given path, with whatever the case needs beside it.
    void (*make)(const QByteArray& path);
    const char* message;
};

// Uses WithParamInterface rather than TestWithParam, because the fixture already derives from Test
// and a second Test base would be ambiguous.
class RefusalTest : public ReplaceFileFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, NothingIsWrittenAndTheTargetStaysAsItWas) {
    const QByteArray target = NativeOf("target");
    // The target is made before the child changes its user, and its state is recorded here for the
    // comparison at the end.
    GetParam().make(target);
    struct stat before {};
    // Reads the entry itself without following it: a link loop cannot be followed, and for a link
    // it is the link that must survive.
    ASSERT_EQ(::lstat(target.constData(), &before), 0);
    const std::string contents = Read("target");
    // Permissions bind only an ordinary user.
    RunInChildProcess([&] {
        if (const auto why = BecomeOrdinaryUser(directory_.path())) {
            GTEST_SKIP() << *why;
        }
        // Each refusal must hold for both ways of making the temporary file, with the same
        // message.
        for (const bool anonymous : {true, false}) {
            EXPECT_EQ(ErrorOf(PathOf("target"),
                              {.inPlacePadding = std::nullopt, .anonymousTemporary = anonymous}),
                      GetParam().message);
        }
    });
    struct stat after {};
    ASSERT_EQ(::lstat(target.constData(), &after), 0);
    // An unchanged inode number shows that the entry was not swapped for another one, even one
    // with the same contents.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Read("target"), contents);
    EXPECT_EQ(Temporaries(), Names{});
}

// Read-only files are refused even though the folder would permit a rename over them, and a link
// is judged by the file it leads to. Folders and pipes are no valid targets. The loop is a link
// named "target" that points to "target"; following it fails with ELOOP, which is 40 on Linux.
INSTANTIATE_TEST_SUITE_P(
    Targets, RefusalTest,
    ::testing::Values(
        RefusalCase{"ReadOnlyFile",
                    [](const QByteArray& path) {
                        QFile file(QFile::decodeName(path));
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        file.write("protected");
                        file.close();
                        ASSERT_EQ(::chmod(path.constData(), 0444), 0);
                    },
                    "File access denied"},
        RefusalCase{"LinkToAReadOnlyFile",
                    [](const QByteArray& path) {
                        const QByteArray real = path + ".real";
                        QFile file(QFile::decodeName(real));
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        file.close();
                        ASSERT_EQ(::chmod(real.constData(), 0400), 0);
                        ASSERT_EQ(::symlink(real.constData(), path.constData()), 0);
                    },
                    "File access denied"},
        RefusalCase{"Folder",
                    [](const QByteArray& path) { ASSERT_EQ(::mkdir(path.constData(), 0755), 0); },
                    "Invalid filename"},
        RefusalCase{"Fifo",
                    [](const QByteArray& path) { ASSERT_EQ(::mkfifo(path.constData(), 0666), 0); },
                    "Invalid filename"},
        RefusalCase{
            "LinkLoop",
            [](const QByteArray& path) { ASSERT_EQ(::symlink("target", path.constData()), 0); },
            "I/O error 40"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(ReplaceFileFixture, ADanglingLinkGetsTheFileItNames) {
    // The link holds a relative name, which is resolved from the folder the link lies in, so the
    // new file must appear beside it.
    ASSERT_EQ(::symlink("real.jpg", NativeOf("link.jpg").constData()), 0);
    ReplaceFile(PathOf("link.jpg"), "created");
    EXPECT_TRUE(QFileInfo(PathOf("link.jpg")).isSymLink());
    EXPECT_EQ(Read("real.jpg"), std::string("created"));
}

TEST_F(ReplaceFileFixture, TheSuperuserKeepsTheOwnerOfTheFileItReplaces) {
    // Changing a file's owner needs the superuser, so the test means nothing for others.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser may give a file to another user";
    }
    Write("theirs.jpg", "old");
    // An owner and group other than the superuser's; a new file made by this process would get its
    // own ids unless the routine hands them over.
    ASSERT_EQ(::chown(NativeOf("theirs.jpg").constData(), 65534, 65534), 0);
    ReplaceFile(PathOf("theirs.jpg"), "new");
    struct stat status {};
    ASSERT_EQ(::stat(NativeOf("theirs.jpg").constData(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    EXPECT_EQ(Read("theirs.jpg"), std::string("new"));
}

TEST_F(ReplaceFileFixture, OnlyThisUsersTemporariesOlderThanADayAreRemoved) {
    // These names carry digits only and no writer, so age and owner alone decide about them.
    const std::string stale = ".kurvana3-0123456789ab.tmp";
    const std::string young = ".kurvana3-ba9876543210.tmp";
    const std::string similar = ".kurvana3-0123456789.tmp";  // two digits short
    for (const std::string& name : {stale, young, similar}) {
        Write(QString::fromStdString(name), "left over");
    }
    // The two ages lie on either side of a day: 25 hours is stale, 23 is not. The name that does
    // not fit the pattern is made just as old as the stale one, so only its form can save it.
    Age(stale, 25);
    Age(young, 23);
    Age(similar, 25);
    const std::string others = ".kurvana3-00000000000f.tmp";
    const bool root = ::geteuid() == 0;
    if (root) {
        Write(QString::fromStdString(others), "another user's");
        ASSERT_EQ(::chown(NativeOf(QString::fromStdString(others)).constData(), 65534, 65534), 0);
        // Old enough to be removed by age, so that the foreign owner is the sole reason for it to
        // stay.
        Age(others, 25);
    }
    // Cleaning up is part of an ordinary write to the folder, whatever file is being written.
    ReplaceFile(PathOf("graph.jpg"), "new");
    Names expected = {young, similar, "graph.jpg"};
    if (root) {
        expected.push_back(others);
    }
    // Files() lists by name, so the expected names must be brought into the same order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Files(), expected);
}

// How the temporary file is made.
struct Strategy {
    const char* name;
    // Handed on as the anonymousTemporary option of ReplaceFile.
    bool anonymous;
};

const Strategy kAnonymous{"Anonymous", true};
const Strategy kNamed{"Named", false};

// Where a child is killed during a replacement, and what it leaves.
struct KillCase {
    Strategy strategy;
    bool targetExists;
    // Used only in the test's name; systemCalls is what decides the moment.
    const char* killedAt;
    // An initializer_list does not own its elements, and a copy refers to the same array. The
    // lists used here are namespace constants, whose arrays live as long as the program.
    std::initializer_list<long> systemCalls;
    // Whether exactly one temporary file, or none, must be found after the kill.
    bool leavesATemporary;
};

// Also supplies the name of the test, so it may write only letters and digits: a case can read
// "AnonymousOverKilledAtRename".
void PrintTo(const KillCase& kill, std::ostream* out) {
    *out << kill.strategy.name << (kill.targetExists ? "Over" : "New") << "KilledAt"
         << kill.killedAt;
}

class KillTest : public ReplaceFileFixture, public ::testing::WithParamInterface<KillCase> {};

// Each list holds the related calls that do the same job, so the moment is caught whichever of
// them is used.
const std::initializer_list<long> kFlush = {SYS_fsync, SYS_fdatasync};
const std::initializer_list<long> kLink = {SYS_link, SYS_linkat};
const std::initializer_list<long> kRename = {SYS_rename, SYS_renameat, SYS_renameat2};

TEST_P(KillTest, TheTargetStaysOldAndALeftoverIsOfThePatternAndGoesAtTheNextWrite) {
    const KillCase& kill = GetParam();
    const std::string old = "old contents";
    if (kill.targetExists) {
        Write("list.fif", QByteArray::fromStdString(old));
    }
    const std::string contents(300000, 'n');
    // The child runs the replacement until it reaches one of the calls and is killed there, so the
    // steps before that call are done and the target has not been replaced yet.
    const testing::ChildEnd end = testing::RunUntilSystemCall(kill.systemCalls, [&] {
        ReplaceFile(
            PathOf("list.fif"), contents,
            {.inPlacePadding = std::nullopt, .anonymousTemporary = kill.strategy.anonymous});
    });
    ASSERT_TRUE(end.killed) << "exit code " << end.exitCode;
    // At every one of these moments readers still see the old file, or no file if there was none.
    EXPECT_EQ(Read("list.fif"), kill.targetExists ? old : std::string("<missing>"));
    const Names temporaries = Temporaries();
    ASSERT_EQ(temporaries.size(), kill.leavesATemporary ? 1u : 0u);
    Names expected = temporaries;
    if (kill.targetExists) {
        expected.push_back("list.fif");
    }
    EXPECT_EQ(Files(), expected) << "nothing but the pattern is left";

    // The next write removes the leftover at once, young as it is: the
    // process that wrote it is gone.
    for (const std::string& name : temporaries) {
        // One hour is well below a day, so age cannot be the reason for the removal that follows.
        Age(name, 1);
    }
    ReplaceFile(PathOf("list.fif"), "second");
    EXPECT_EQ(Temporaries(), Names{});
    // A further write must work as usual in the cleaned folder and leave the target alone in it.
    ReplaceFile(PathOf("list.fif"), "third");
    EXPECT_EQ(Files(), (Names{"list.fif"}));
    EXPECT_EQ(Read("list.fif"), std::string("third"));
}

// An anonymous file has no name until it is linked, so a kill at the flush or the link leaves
// nothing behind. At the rename that replaces an existing target it already carries a temporary
// name, and stays. A named file is visible from the start, so each of its kills leaves one.
INSTANTIATE_TEST_SUITE_P(Moments, KillTest,
                         ::testing::Values(KillCase{kAnonymous, true, "Flush", kFlush, false},
                                           KillCase{kAnonymous, true, "Link", kLink, false},
                                           KillCase{kAnonymous, true, "Rename", kRename, true},
                                           KillCase{kAnonymous, false, "Link", kLink, false},
                                           KillCase{kNamed, true, "Flush", kFlush, true},
                                           KillCase{kNamed, true, "Rename", kRename, true},
                                           KillCase{kNamed, false, "Rename", kRename, true}),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// The fields of a temporary name that carries its writer: the boot, the pid
// namespace, the process, its start time, and the random digits.
using NameFields = std::vector<std::string>;

// Gives an empty list for a name without the prefix or suffix. Otherwise the middle is split at
// each dash, so ".kurvana3-a-b.tmp" becomes "a" and "b".
NameFields FieldsOf(std::string name) {
    const std::string prefix = ".kurvana3-";
    const std::string suffix = ".tmp";
    NameFields fields;
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) {
        return fields;
    }
    // The length left over is the whole name less both ends, which keeps ".tmp" out of the last
    // field.
    name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    std::istringstream parts(name);
    for (std::string field; std::getline(parts, field, '-');) {
        fields.push_back(field);
    }
    return fields;
}

// The reverse of FieldsOf; the dash goes before every field but the first, so none stands at
// either end.
std::string NameOf(const NameFields& fields) {
    std::string name = ".kurvana3-";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        name += (i == 0 ? "" : "-") + fields[i];
    }
    return name + ".tmp";
}

// Expects decimal digits, since stoull throws when the text does not start with a number.
std::string Plus(const std::string& number, int amount) {
    return std::to_string(std::stoull(number) + amount);
}

// The id of a process that has ended and been waited for.
std::string GoneProcess() {
    // The child leaves through _exit, which skips the exit handlers and buffered output it
    // inherited from the test process.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    // Waiting is needed, because an ended process keeps its id until its parent has collected it.
    int status = 0;
    ::waitpid(child, &status, 0);
    return std::to_string(child);
}

// Another boot: another machine, or this one before it was last started.
void OnAnotherMachine(NameFields& fields) {
    // Keeps the 32-character form of the field but makes it differ from the real one: all 'a', or
    // all 'b' should the real id happen to be all 'a'.
    const std::string other(32, fields[0] == std::string(32, 'a') ? 'b' : 'a');
    fields[0] = other;
}

// A leftover made from the name a live writer's temporary file has, changed;
// its age; and whether the next write removes it.
struct LeftoverCase {
    const char* name;
    // Edits the fields in place, by position: 0 the boot, 1 the pid namespace, 2 the process, 3
    // its start time. Field 4 is overwritten by the test afterwards.
    void (*change)(NameFields& fields);
    // How far back the leftover's modification time is set; cases on both sides of a day show
    // where age matters.
    int hours;
    bool removed;
};

void PrintTo(const LeftoverCase& leftover, std::ostream* out) {
    *out << leftover.name;
}

class LeftoverTest : public ReplaceFileFixture,
                     public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverTest, GoesAtOnceWhenItsWriterIsGoneNeverWhileItRunsElseWhenStale) {
    Write("list.fif", "old");
    // A real writer, stopped at its rename, supplies a valid name whose process is still alive;
    // each case then changes just the part it is about.
    testing::StoppedChild writer(1, kRename, [&] {
        ReplaceFile(PathOf("list.fif"), "new", {.inPlacePadding = {}, .anonymousTemporary = false});
    });
    ASSERT_TRUE(writer.Stopped()) << "exit code " << writer.End().exitCode;
    const Names live = Temporaries();
    ASSERT_EQ(live.size(), 1u);
    NameFields fields = FieldsOf(live.front());
    // Checked before the change, since the cases index the fields directly.
    ASSERT_EQ(fields.size(), 5u) << live.front();
    GetParam().change(fields);
    // New digits give the leftover a name of its own, even in the case that changes nothing;
    // otherwise it would overwrite the live writer's file.
    fields[4] = "0123456789ab";
    const std::string leftover = NameOf(fields);
    Write(QString::fromStdString(leftover), "left over");
    Age(leftover, GetParam().hours);

    // The cleanup covers the whole folder, so a write to another target is enough to start it, and
    // it leaves list.fif to the stopped writer.
    ReplaceFile(PathOf("other.fif"), "other");
    const Names left = Files();
    EXPECT_EQ(std::count(left.begin(), left.end(), leftover), GetParam().removed ? 0 : 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), live.front()), 1) << "the live writer's";
    // The stopped writer has not renamed yet, so its target is still the old one.
    EXPECT_EQ(Read("list.fif"), std::string("old"));
}

// On the same boot and in the same namespace the process decides: a missing process, or one with
// another start time, frees the file at 0 hours, while a live writer keeps it even at 25. A writer
// from another boot cannot be looked up, so age decides: 23 hours stays, 25 goes. Names that break
// the pattern stay at any age.
INSTANTIATE_TEST_SUITE_P(
    Writers, LeftoverTest,
    ::testing::Values(LeftoverCase{"TheLiveWriterADayOld", [](NameFields&) {}, 25, false},
                      LeftoverCase{"AProcessIdTakenByAnotherProcess",
                                   [](NameFields& f) { f[3] = Plus(f[3], 1); }, 0, true},
                      LeftoverCase{"AGoneProcess", [](NameFields& f) { f[2] = GoneProcess(); }, 0,
                                   true},
                      LeftoverCase{"AnotherMachineYoung", OnAnotherMachine, 23, false},
                      LeftoverCase{"AnotherMachineStale", OnAnotherMachine, 25, true},
                      LeftoverCase{"AnotherPidNamespaceYoung",
                                   [](NameFields& f) {
                                       // The process id is one that has ended here, so only the
                                       // foreign namespace keeps the file from being taken for a
                                       // dead writer's.
                                       f[1] = Plus(f[1], 1);
                                       f[2] = GoneProcess();
                                   },
                                   0, false},
                      LeftoverCase{"NoPatternAStaleBootOneDigitShort",
                                   [](NameFields& f) { f[0].pop_back(); }, 25, false},
                      LeftoverCase{"NoPatternAStaleProcessWithALetter",
                                   [](NameFields& f) { f[2] += "a"; }, 25, false}),
    kurvana::testing::CaseName{});

class StrategyTest : public ReplaceFileFixture, public ::testing::WithParamInterface<Strategy> {
protected:
    // Without a padding character, rewriting in place is not allowed, so these options permit
    // replacement only.
    ReplaceFileOptions Options() const {
        return {.inPlacePadding = std::nullopt, .anonymousTemporary = GetParam().anonymous};
    }
};

TEST_P(StrategyTest, ReplacesAndCreatesWithNothingLeftBehind) {
    Write("list.fif", "old");
    // A mode narrower than that of a usual new file, to show that both strategies carry it over.
    ASSERT_EQ(::chmod(NativeOf("list.fif").constData(), 0600), 0);
    ReplaceFile(PathOf("list.fif"), "new", Options());
    // Empty contents must still create the file; Read would give "<missing>" if they did not.
    ReplaceFile(PathOf("other.fif"), std::string(), Options());
    EXPECT_EQ(Read("list.fif"), std::string("new"));
    EXPECT_EQ(ModeOf(PathOf("list.fif")), 0600u);
    EXPECT_EQ(Read("other.fif"), std::string());
    EXPECT_EQ(Files(), (Names{"list.fif", "other.fif"}));
}

TEST_P(StrategyTest, AKillAtAnyMomentLeavesOneWholeVersion) {
    // The versions differ in letter and in length, 1048576 against 1052672 bytes, so a cut or
    // mixed file equals neither of them.
    const std::string first(1 << 20, 'a');
    const std::string second((1 << 20) + 4096, 'b');
    Write("list.fif", QByteArray::fromStdString(first));
    // The fixed seed repeats the same series of delays in each run; the exact moment of a kill
    // still depends on the machine.
    std::mt19937 random(12);
    std::uniform_int_distribution<int> delay(0, 3000);
    for (int kill = 0; kill < 40; ++kill) {
        const testing::ChildEnd end =
            testing::KillWhileRepeating(std::chrono::microseconds(delay(random)), [&] {
                // Alternating between the versions keeps a replacement under way whenever the kill
                // comes, and either version may be the current one then.
                ReplaceFile(PathOf("list.fif"), second, Options());
                ReplaceFile(PathOf("list.fif"), first, Options());
            });
        ASSERT_TRUE(end.killed) << "exit code " << end.exitCode;
        const std::string now = Read("list.fif");
        // Kills follow one another on the same folder without cleaning by the test, so each child
        // also starts among the leftovers of those before it.
        ASSERT_TRUE(now == first || now == second)
            << "kill " << kill << " left " << now.size() << " bytes";
        for (const std::string& name : Files()) {
            ASSERT_TRUE(name == "list.fif" || IsTemporaryFileName(name)) << name;
        }
    }
    // Set back beyond a day, so that whatever the last kills left is due for removal at the next
    // write.
    for (const std::string& name : Temporaries()) {
        Age(name, 25);
    }
    ReplaceFile(PathOf("list.fif"), "done", Options());
    EXPECT_EQ(Files(), (Names{"list.fif"}));
}

// A writer stopped between naming its temporary file and renaming it: the
// file is left alone for as long as the writer lives, and goes with the next
// write once it is killed.
TEST_P(StrategyTest, ALeftoverOfALiveWriterIsKeptAndGoesAtOnceWhenItDies) {
    Write("list.fif", "old");
    testing::StoppedChild writer(
        1, kRename, [&] { ReplaceFile(PathOf("list.fif"), std::string(300000, 'n'), Options()); });
    ASSERT_TRUE(writer.Stopped()) << "exit code " << writer.End().exitCode;
    const Names leftovers = Temporaries();
    ASSERT_EQ(leftovers.size(), 1u);
    // Age alone would now condemn the file; that it survives the next write is due to its living
    // writer.
    Age(leftovers.front(), 25);
    ReplaceFile(PathOf("other.fif"), "other", Options());
    EXPECT_EQ(Temporaries(), leftovers);

    ASSERT_TRUE(writer.Kill().killed);
    // Made fresh again, so that only the writer's death can explain the removal.
    Age(leftovers.front(), 0);
    ReplaceFile(PathOf("other.fif"), "again", Options());
    EXPECT_EQ(Files(), (Names{"list.fif", "other.fif"}));
    EXPECT_EQ(Read("list.fif"), std::string("old"));
}

TEST_P(StrategyTest, AFullDiskIsReportedAndLeavesTheOldFile) {
    // The small file system is mounted over the test's folder from within a child process, and all
    // files of this test are written after that.
    RunInChildProcess([&] {
        if (const auto why = MountSmallFileSystem(directory_.path(), 64)) {
            GTEST_SKIP() << *why;
        }
        const std::string old(20000, 'o');
        Write("graph.png", QByteArray::fromStdString(old));
        EXPECT_EQ(ErrorOf(PathOf("graph.png"), Options()), "no error");  // room for a small one
        // The successful call above replaced the contents, so the 20000 old bytes are written
        // again before the attempt that must fail.
        Write("graph.png", QByteArray::fromStdString(old));
        try {
            // Old and new file exist side by side until the rename, so 20000 + 50000 bytes are
            // needed at once, which is more than fits. The later write needs 20000 + 30000 and
            // succeeds, provided the failed attempt gave its space back.
            ReplaceFile(PathOf("graph.png"), std::string(50000, 'n'), Options());
            ADD_FAILURE() << "no error";
        } catch (const InOutError& error) {
            EXPECT_STREQ(error.what(), "Disk full");
        }
        EXPECT_EQ(Read("graph.png"), old);
        EXPECT_EQ(Files(), (Names{"graph.png"}));
        // The space the failed write took is free again.
        ReplaceFile(PathOf("graph.png"), std::string(30000, 'n'), Options());
        EXPECT_EQ(Read("graph.png"), std::string(30000, 'n'));
    });
}

TEST_P(StrategyTest, AFolderThatTakesNoNewFileIsRewrittenInPlaceOnlyWhenAllowed) {
    Write("options.ini", "old settings, longer than the new");
    RunInChildProcess([&] {
        if (const auto why = BecomeOrdinaryUser(directory_.path())) {
            GTEST_SKIP() << *why;
        }
        const QByteArray folder = QFile::encodeName(directory_.path());
        // Nobody but the superuser can now add or rename entries here, so a temporary file is
        // impossible while options.ini itself stays writable.
        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
        ReplaceFileOptions inPlace = Options();
        // Setting a padding character is what permits the rewrite in place.
        inPlace.inPlacePadding = '\n';
        EXPECT_EQ(ErrorOf(PathOf("options.ini"), Options()), "File access denied");
        EXPECT_EQ(Read("options.ini"), std::string("old settings, longer than the new"));
        // Writing in place needs a file that already exists; a new one would need an entry in the
        // closed folder.
        EXPECT_EQ(ErrorOf(PathOf("new.ini"), inPlace), "File access denied");
        ReplaceFile(PathOf("options.ini"), "new", inPlace);
        // The new text is shorter than the old, so the exact comparison also shows that no old
        // tail and no padding remains.
        EXPECT_EQ(Read("options.ini"), std::string("new"));
        // The permission to write in place does not override the file's own mode: with both folder
        // and file closed, the contents stay.
        ASSERT_EQ(::chmod(NativeOf("options.ini").constData(), 0444), 0);
        EXPECT_EQ(ErrorOf(PathOf("options.ini"), inPlace), "File access denied");
        EXPECT_EQ(Read("options.ini"), std::string("new"));
        ::chmod(folder.constData(), 0755);
        EXPECT_EQ(Files(), (Names{"options.ini"}));
    });
}

// Runs each StrategyTest once with an anonymous temporary file and once with a named one, with the
// strategy's name as the test's suffix.
INSTANTIATE_TEST_SUITE_P(Temporaries, StrategyTest, ::testing::Values(kAnonymous, kNamed),
                         [](const ::testing::TestParamInfo<Strategy>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace kurvana
