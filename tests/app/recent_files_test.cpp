// «Недавние файлы» without a window: the order of the list, how it is kept
// in the settings file, and that it and the settings leave each other alone.
#include "app/recent_files.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <initializer_list>

#include <QDir>
#include <QTemporaryDir>

#include "child_process.h"
#include "files/profile_file.h"
#include "settings/settings_file.h"
#include "tests/support/case_name.h"
#include "tests/support/file_bytes.h"
#include "text/errors.h"

namespace kurvana {
namespace {

using kurvana::testing::PrintTo;

// Checks the list of recent files first as a plain function from one list to the next, then as an
// object that keeps its list in a settings file. The tests on the file work in a temporary folder
// and compare three views of one list: the object's own paths, the raw bytes on disk, and what a
// second object loads from there. Keeping the last two apart from the first shows whether a change
// was really written or only remembered. The closing tests make writing fail, kill a child process
// in the middle of it, or make the file too large to read.
struct ListCase {
    const char* name;
    QStringList before;
    QString added;
    QStringList after;
};

class RecentListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(RecentListTest, TheAddedFileComesFirstOnceAndTheListKeepsFive) {
    EXPECT_EQ(WithRecentFile(GetParam().before, GetParam().added), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RecentListTest,
    ::testing::Values(
        ListCase{"IntoAnEmptyList", {}, "/a.fif", {"/a.fif"}},
        ListCase{
            "ANewFileGoesFirst", {"/a.fif", "/b.fif"}, "/c.fif", {"/c.fif", "/a.fif", "/b.fif"}},
        ListCase{"AListedFileMovesFirst",
                 {"/a.fif", "/b.fif", "/c.fif"},
                 "/c.fif",
                 {"/c.fif", "/a.fif", "/b.fif"}},
        ListCase{"TheSixthPushesOutTheOldest",
                 {"/1.fif", "/2.fif", "/3.fif", "/4.fif", "/5.fif"},
                 "/6.fif",
                 {"/6.fif", "/1.fif", "/2.fif", "/3.fif", "/4.fif"}},
        ListCase{"NamesDifferingInCaseAreTwoFiles", {"/a.fif"}, "/A.fif", {"/A.fif", "/a.fif"}}),
    kurvana::testing::CaseName{});

// GoogleTest builds a new fixture for each test, so each one begins with an empty folder and no
// settings file until something writes it.
class RecentFilesTest : public ::testing::Test {
protected:
    QString SettingsPath() const { return directory_.filePath("Kurvana3options.ini"); }
    QByteArray SettingsText() const {
        return QByteArray::fromStdString(testing::ReadBytes(SettingsPath()));
    }
    void WriteSettingsText(const QByteArray& text) {
        testing::WriteBytes(SettingsPath(), text.toStdString());
    }
    // Loads through a new object, so the answer comes from the file alone and not from the list
    // another object still holds in memory.
    QStringList Reloaded() const {
        RecentFiles files(SettingsPath());
        files.Load();
        return files.Paths();
    }

    QTemporaryDir directory_;
};

TEST_F(RecentFilesTest, AnyNameTheSystemAllowsComesBackFromTheSettingsFile) {
    const QStringList names = {QString::fromUtf8("/home/ю/графики (1).fif"), "/tmp/50% #2?.fif",
                               "/tmp/a=b;c [d].fif", "/tmp/line\nbreak.fif",
                               QString::fromUtf8("/tmp/函数.fif")};
    RecentFiles files(SettingsPath());
    // Each Add puts its file first, so the names go in from last to first and the finished list
    // reads in the order of names.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        files.Add(*name);
    }
    EXPECT_EQ(files.Paths(), names);
    EXPECT_EQ(Reloaded(), names);
    // One plain line per file, in a section of its own.
    const QByteArray text = SettingsText();
    EXPECT_TRUE(text.startsWith("[RECENT]")) << text.toStdString();
    // Six line ends are the section line and five entries. The name with a line break in it would
    // make a seventh if it were written raw.
    EXPECT_EQ(text.count('\n'), 6);
    // Only printable ASCII and line ends may appear, so the Cyrillic and Chinese names have to be
    // escaped in the file and still come back whole in the check above.
    for (const char c : text) {
        EXPECT_TRUE(c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F)) << text.toStdString();
    }
}

TEST_F(RecentFilesTest, ARelativeNameIsKeptAsTheWholePath) {
    RecentFiles files(SettingsPath());
    // The folder "some" need not exist: the path is cleaned as text, "some/.." cancels out, and
    // the current folder is put in front.
    files.Add("some/../list.fif");
    EXPECT_EQ(files.Paths(), QStringList{QDir::current().absoluteFilePath("list.fif")});
}

TEST_F(RecentFilesTest, ReadingSkipsWhatIsNoFileAndCountsEachFileOnce) {
    // Only FILE1 counts: FILE2 and FILE3 name no file, FILE4 repeats FILE1, and FILE5 is not a
    // local file. FILE6 would be a good entry, but it stays unread although the list has room, so
    // the limit of five applies to the keys and not to the files accepted.
    WriteSettingsText(
        "[RECENT]\n"
        "FILE1=file:///a.fif\n"
        "FILE2=not a url\n"
        "FILE3=\n"
        "FILE4=file:///a.fif\n"
        "FILE5=https://example.org/b.fif\n"
        "FILE6=file:///beyond-five.fif\n");
    EXPECT_EQ(Reloaded(), QStringList{"/a.fif"});
}

TEST_F(RecentFilesTest, RemovingAFileWritesTheShorterList) {
    RecentFiles files(SettingsPath());
    files.Add("/a.fif");
    files.Add("/b.fif");
    files.Add("/c.fif");
    files.Remove("/b.fif");
    EXPECT_EQ(files.Paths(), (QStringList{"/c.fif", "/a.fif"}));
    EXPECT_EQ(Reloaded(), (QStringList{"/c.fif", "/a.fif"}));
}

// The settings read at start and written at close, and the recent files,
// share the file without touching each other's section.
TEST_F(RecentFilesTest, TheSettingsAndTheRecentFilesLeaveEachOtherAlone) {
    Settings settings;
    settings.Edin = 40;
    settings.PoleStyle = 2;
    WriteSettings(SettingsPath(), settings);
    RecentFiles files(SettingsPath());
    files.Add("/kept.fif");

    const Settings read = ReadSettings(SettingsPath());
    EXPECT_EQ(read.Edin, 40);
    EXPECT_EQ(read.PoleStyle, 2);
    // This second write meets a file that already has the recent files in it, so it must change
    // the settings and carry the other section over.
    settings.Zena = 5;
    WriteSettings(SettingsPath(), settings);
    EXPECT_EQ(Reloaded(), QStringList{"/kept.fif"});
    EXPECT_EQ(ReadSettings(SettingsPath()).Zena, 5);
}

TEST_F(RecentFilesTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheListStillChanges) {
    // A folder where the file should be: no write can replace it.
    ASSERT_TRUE(QDir(directory_.path()).mkdir("Kurvana3options.ini"));
    RecentFiles files(SettingsPath());
    // Caught by hand rather than with EXPECT_THROW, because the message with the path is checked
    // too and the list is looked at after the failure.
    try {
        files.Add("/a.fif");
        ADD_FAILURE() << "the write did not fail";
    } catch (const WriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + SettingsPath().toStdString());
    }
    EXPECT_EQ(files.Paths(), QStringList{"/a.fif"});
}

// The five entries go to the file in one write: a kill at any moment of it
// leaves the old list or the new one, never a mixture of the two.
const std::initializer_list<long> kFlush = {SYS_fsync, SYS_fdatasync};
// One step can reach the kernel through different calls, so each list names the variants, and the
// kill does not depend on which of them the library picks.
const std::initializer_list<long> kRename = {SYS_rename, SYS_renameat, SYS_renameat2};
const std::initializer_list<long> kWrite = {SYS_write, SYS_pwrite64};

struct RecentKillCase {
    const char* name;
    // An initializer_list only points to its elements, and copying it copies no numbers. The cases
    // must therefore be made from the named constants above, which live as long as the program; a
    // braced list written inside a case would be gone before the test runs.
    std::initializer_list<long> systemCalls;
};

// GoogleTest finds this through the argument's namespace and shows a case by its name instead of
// its raw bytes.
void PrintTo(const RecentKillCase& param, std::ostream* out) {
    *out << param.name;
}

class RecentKillTest : public RecentFilesTest,
                       public ::testing::WithParamInterface<RecentKillCase> {};

// Runs the same Add again and again in a child process, each time letting it get one matching
// system call further, until a child finishes without being killed. After each run the file must
// load as one of the two whole lists.
TEST_P(RecentKillTest, AKillAtEachOfItsWritesLeavesTheOldListOrTheNew) {
    RecentFiles files(SettingsPath());
    for (const char* name : {"/a.fif", "/b.fif", "/c.fif", "/d.fif", "/e.fif"}) {
        files.Add(name);
    }
    const QByteArray before = SettingsText();
    const QStringList old = files.Paths();
    // The old list is e, d, c, b, a, so adding n gives n, e, d, c, b and pushes out a. A mixture
    // of the two would equal neither.
    const QStringList added = WithRecentFile(old, "/n.fif");
    int kills = 0;
    for (int nth = 1; nth <= 12; ++nth) {
        // The child before may have got as far as replacing the file, so each round puts the old
        // bytes back first.
        WriteSettingsText(before);
        const testing::ChildEnd end = testing::RunUntilSystemCall(nth, GetParam().systemCalls, [&] {
            // The child loads the list itself, as a new run of the program would, and leaves the
            // parent's object unchanged.
            RecentFiles writer(SettingsPath());
            writer.Load();
            writer.Add("/n.fif");
        });
        const QStringList left = Reloaded();
        if (end.killed) {
            ++kills;
            EXPECT_TRUE(left == old || left == added)
                << "killed at call " << nth << ": " << left.join(',').toStdString();
        } else {
            // This child made fewer than nth matching calls and ran to its end, so the new list
            // must be there. A higher nth would not kill it either, and the loop stops.
            EXPECT_EQ(end.exitCode, 0);
            EXPECT_EQ(left, added);
            break;
        }
    }
    // Without this the test would pass even if the listed calls were never made. With a single
    // matching call, round 1 kills and round 2 finishes, which gives one kill.
    EXPECT_GE(kills, 1) << "no kill happened while the list was written";
}

INSTANTIATE_TEST_SUITE_P(Moments, RecentKillTest,
                         ::testing::Values(RecentKillCase{"Flush", kFlush},
                                           RecentKillCase{"Rename", kRename},
                                           RecentKillCase{"Write", kWrite}),
                         kurvana::testing::CaseName{});

TEST_F(RecentFilesTest, ASettingsFileTooLargeToReadGivesAnEmptyListAndIsNeverWritten) {
    // The filler alone is as long as the limit, so the whole file is over it. The valid entry at
    // the front shows that an oversized file is not read even in part.
    const QByteArray big = "[RECENT]\nFILE1=file:///a.fif\n;" +
                           QByteArray(static_cast<qsizetype>(kProfileFileSizeLimit), 'x') + "\n";
    WriteSettingsText(big);
    RecentFiles files(SettingsPath());
    files.Load();
    EXPECT_TRUE(files.Paths().isEmpty());
    files.Add("/b.fif");  // kept for the run
    EXPECT_EQ(files.Paths(), QStringList{"/b.fif"});
    // Add neither threw nor wrote: a list that could not be read must not replace the contents of
    // the file.
    EXPECT_EQ(SettingsText(), big);
}

}  // namespace
}  // namespace kurvana
