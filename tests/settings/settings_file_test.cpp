/*
 * Checks how settings travel between the INI file, the Settings struct and the running program's
 * ViewState and GridSettings. The file tests write exact bytes into a temporary folder, call
 * ReadSettings or WriteSettings there and compare whole texts or whole structs, so an unexpected
 * change to another key shows too. The state tests need no file: they pass settings through
 * ApplySettings and CaptureSettings. The remaining tests kill a writing process, take away
 * permissions, fill the disk or exceed the size limit, and check what is left in the file. Those
 * that change user or mount a file system do so in a child process, which keeps the change out of
 * the test program.
 */
#include "settings/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "child_process.h"
#include "files/profile_file.h"
#include "files/replace_file.h"
#include "tests/support/case_name.h"
#include "tests/support/file_bytes.h"
#include "text/errors.h"

namespace kurvana {
namespace {

// Every field of the settings as one value that compares and prints whole.
// The binding names each field, so it stops compiling when Settings gains or
// loses one.
auto Fields(const Settings& settings) {
    const auto& [save, edin, zena, poleHeight, poleWidth, poleColor, poleStyle] = settings;
    // The tuple holds copies, so it stays valid when the argument is a temporary, as in
    // Fields(ReadSettings(Path())).
    return std::tuple(save, edin, zena, poleHeight, poleWidth, poleColor, poleStyle);
}

// Each test gets a folder of its own, which QTemporaryDir removes with the fixture, so no test
// sees a file left by another.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QString Path() const { return folder_.filePath("Kurvana3options.ini"); }
    void Write(const std::string& bytes) const { testing::WriteBytes(Path(), bytes); }
    std::string Read() const { return testing::ReadBytes(Path()); }

    QTemporaryDir folder_;
};

TEST_F(SettingsFileTest, FirstStartWithoutAFileUsesTheDefaultsAndClosingWritesThemAll) {
    const Settings settings = ReadSettings(Path());
    EXPECT_TRUE(settings.Save);
    EXPECT_EQ(settings.Edin, 20);
    EXPECT_EQ(settings.Zena, 1);
    EXPECT_EQ(settings.PoleHeight, 2000);
    EXPECT_EQ(settings.PoleWidth, 2000);
    EXPECT_EQ(settings.PoleColor, clMedGray);
    EXPECT_EQ(settings.PoleStyle, 1);
    // Reading must not create the file; Read() reports an absent one with this text.
    EXPECT_EQ(Read(), "<missing>");
    WriteSettings(Path(), settings);
    EXPECT_EQ(Read(),
              "[SAVEOPTIONS]\nSAVE=1\n"
              "[OPTIONS]\nEDIN=20\nZENA=1\nPOLECOLOR=clMedGray\nPOLESTYLE=1\nHEIGHT=2000\n"
              "WIDTH=2000\n");
}

TEST_F(SettingsFileTest, SaveOffIgnoresTheOptionsAndLeavesThemInTheFile) {
    const std::string file = "[SAVEOPTIONS]\nSAVE=0\n[OPTIONS]\nEDIN=40\nPOLECOLOR=clSkyBlue\n";
    Write(file);
    Settings settings = ReadSettings(Path());
    EXPECT_FALSE(settings.Save);
    EXPECT_EQ(settings.Edin, 20);
    EXPECT_EQ(settings.PoleColor, clMedGray);
    // The new value makes a wrong write visible: the file would then hold 55 instead of 40.
    settings.Edin = 55;  // changed during the run, but not to be saved
    WriteSettings(Path(), settings);
    EXPECT_EQ(Read(), file);

    // The same object, still holding 55, is written again, so the flag alone decides whether the
    // options reach the file.
    settings.Save = true;
    WriteSettings(Path(), settings);
    EXPECT_EQ(ReadSettings(Path()).Edin, 55);
}

// The expected value is a complete Settings, so a line that also disturbed another field would
// fail its case.
struct ValueCase {
    const char* line;  // in section OPTIONS
    Settings expected;
};

// Starts from the defaults and changes what the case is about. A lambda without captures converts
// to the plain function pointer, which lets the table build each expectation in one expression.
Settings With(void (*change)(Settings&)) {
    Settings settings;
    change(settings);
    return settings;
}

class SettingsValueTest : public SettingsFileTest,
                          public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SettingsValueTest, ReadsEachValueOrFallsBackToItsDefault) {
    // There is no SAVEOPTIONS section here, so the cases also show that options are honoured when
    // the SAVE key is absent.
    Write(std::string("[OPTIONS]\n") + GetParam().line + "\n");
    EXPECT_EQ(Fields(ReadSettings(Path())), Fields(GetParam().expected));
}

// Text that is no number or colour falls back to the default, but a readable number is kept even
// if it is unusable, such as EDIN=-3 or ZENA=0; replacing those is left to ApplySettings. Both 0x
// and $ introduce hexadecimal, so 0x10 and $10 give 16. Blue sits in the high byte of a colour:
// $00FF0000 and 16711680 (255 * 65536) are both clBlue.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsValueTest,
    ::testing::Values(
        ValueCase{"EDIN=0x10", With([](Settings& s) { s.Edin = 16; })},
        ValueCase{"EDIN=$10", With([](Settings& s) { s.Edin = 16; })},
        ValueCase{"EDIN=abc", Settings{}}, ValueCase{"EDIN=", Settings{}},
        ValueCase{"EDIN=-3", With([](Settings& s) { s.Edin = -3; })},
        ValueCase{"ZENA=0", With([](Settings& s) { s.Zena = 0; })},
        ValueCase{"HEIGHT=4000", With([](Settings& s) { s.PoleHeight = 4000; })},
        ValueCase{"WIDTH=2001", With([](Settings& s) { s.PoleWidth = 2001; })},
        ValueCase{"POLECOLOR=clmoneygreen", With([](Settings& s) { s.PoleColor = clMoneyGreen; })},
        ValueCase{"POLECOLOR=$00FF0000", With([](Settings& s) { s.PoleColor = clBlue; })},
        ValueCase{"POLECOLOR=16711680", With([](Settings& s) { s.PoleColor = clBlue; })},
        ValueCase{"POLECOLOR=clBtnFace",
                  With([](Settings& s) { s.PoleColor = static_cast<Color>(0xFF00000F); })},
        ValueCase{"POLECOLOR=garbage", Settings{}}, ValueCase{"POLECOLOR=", Settings{}},
        ValueCase{"POLESTYLE=3", With([](Settings& s) { s.PoleStyle = 3; })},
        ValueCase{"POLESTYLE=4", With([](Settings& s) { s.PoleStyle = 4; })}),
    kurvana::testing::CaseNameFromText(&ValueCase::line));

TEST_F(SettingsFileTest, KeysInOtherLetterCasesAreReadAndRewrittenInPlace) {
    Write(
        "; my settings\n[saveoptions]\nsave=1\n\n[options]\nedin=30\nZeNa=3\npolecolor=CLBLUE\n"
        "; end\n");
    Settings settings = ReadSettings(Path());
    EXPECT_EQ(settings.Edin, 30);
    EXPECT_EQ(settings.Zena, 3);
    EXPECT_EQ(settings.PoleColor, clBlue);
    settings.Edin = 25;
    settings.PoleColor = clSkyBlue;
    settings.PoleStyle = 3;
    WriteSettings(Path(), settings);
    // Existing keys keep their spelling and place, and only their values change. The three missing
    // keys go after the last key of the section and before the closing comment, while the
    // section's own comment lines and blank lines stay.
    EXPECT_EQ(Read(),
              "; my settings\n[saveoptions]\nsave=1\n\n[options]\nedin=25\nZeNa=3\n"
              "polecolor=clSkyBlue\nPOLESTYLE=3\nHEIGHT=2000\nWIDTH=2000\n; end\n");
}

TEST_F(SettingsFileTest, ColoursAreWrittenBackByNameOrAsHex) {
    Write("[OPTIONS]\nPOLECOLOR=16711680\n");
    Settings settings = ReadSettings(Path());
    WriteSettings(Path(), settings);
    // The line breaks in the searched text make it match a whole line, so a longer key or value
    // does not pass.
    EXPECT_NE(Read().find("\nPOLECOLOR=clBlue\n"), std::string::npos) << Read();
    // A colour without a name is written as $ and eight hexadecimal digits, a form that the last
    // check reads back to the same number.
    settings.PoleColor = 0x123456;
    WriteSettings(Path(), settings);
    EXPECT_NE(Read().find("\nPOLECOLOR=$00123456\n"), std::string::npos) << Read();
    EXPECT_EQ(ReadSettings(Path()).PoleColor, 0x123456);
}

TEST_F(SettingsFileTest, AnUnwritableLocationThrowsWriteErrorWithThePath) {
    QFile blocker(folder_.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder that cannot exist: its parent is a file.
    const QString path = folder_.filePath("blocker/sub/Kurvana3options.ini");
    // Turning saving off does not excuse a failed write: the file still has to record the flag, so
    // both values must throw.
    for (const bool save : {true, false}) {
        Settings settings;
        settings.Save = save;
        try {
            WriteSettings(path, settings);
            ADD_FAILURE() << "no error";
        } catch (const WriteError& error) {
            EXPECT_EQ(error.what(), "Unable to write to " + path.toStdString());
        }
    }
}

// Settings that differ from the defaults in every key, and in length.
Settings Changed() {
    // Save is left at its default, and a test that wants another value sets it on the returned
    // copy. The differing lengths matter to the kill tests, where a partly overwritten file must
    // match neither complete text.
    Settings settings;
    settings.Edin = 400;
    settings.Zena = 5;
    settings.PoleHeight = 3000;
    settings.PoleWidth = 2500;
    settings.PoleColor = clMoneyGreen;
    settings.PoleStyle = 2;
    return settings;
}

TEST(SettingsStateTest, ApplyingAndCapturingGivesTheSettingsBack) {
    for (const bool save : {true, false}) {
        Settings settings = Changed();
        settings.Save = save;
        ViewState view;
        GridSettings grid;
        // An empty result means there is nothing to tell the user. The values are applied whatever
        // Save says, since the flag concerns the file and not the running program.
        EXPECT_EQ(ApplySettings(settings, view, grid), std::nullopt);
        EXPECT_EQ(view.Edin, 400);
        EXPECT_EQ(view.Zena, 5);
        EXPECT_EQ(view.PoleHeight, 3000);
        EXPECT_EQ(view.PoleWidth, 2500);
        EXPECT_EQ(grid.PoleColor, clMoneyGreen);
        EXPECT_EQ(grid.PoleStyle, 2);
        EXPECT_EQ(grid.GridPenStyle, PenStyle::Dotted);
        // Neither the view nor the grid holds the Save flag, so the caller has to hand it over
        // separately to get the full settings back.
        EXPECT_EQ(Fields(CaptureSettings(save, view, grid)), Fields(settings));
    }
}

TEST(SettingsStateTest, UnusableValuesGiveWayToTheBuiltInOnesAndOnlyTheSizeSaysSo) {
    Settings settings = Changed();
    settings.Edin = 0;
    settings.Zena = 0;
    ViewState view;
    GridSettings grid;
    // Zero is replaced by the built-in 20 and 1 without a message, unlike the canvas size below.
    EXPECT_EQ(ApplySettings(settings, view, grid), std::nullopt);
    EXPECT_EQ(view.Edin, 20);
    EXPECT_EQ(view.Zena, 1);

    settings.PoleHeight = 10;
    settings.PoleWidth = 30000;
    EXPECT_EQ(ApplySettings(settings, view, grid),
              QString::fromUtf8(
                  "Размер холста в файле настроек недопустим (10×30000); используется 2000×2000."));
    // Capturing returns the values in use and not the rejected ones, so closing the program would
    // write the built-in numbers to the file. Colour and style were usable and remain as set.
    Settings written = Changed();
    written.Edin = 20;
    written.Zena = 1;
    written.PoleHeight = 2000;
    written.PoleWidth = 2000;
    EXPECT_EQ(Fields(CaptureSettings(true, view, grid)), Fields(written));
}

// A style code without an option is kept and written back; the grid keeps
// the pen it had.
TEST(SettingsStateTest, AnUnknownStyleCodeIsKeptAndLeavesThePen) {
    Settings settings;
    settings.PoleStyle = 3;
    ViewState view;
    GridSettings grid;
    // The pen is set beforehand to a recognisable value, so that leaving it alone can be told from
    // choosing one.
    grid.GridPenStyle = PenStyle::None;
    EXPECT_EQ(ApplySettings(settings, view, grid), std::nullopt);
    EXPECT_EQ(grid.PoleStyle, 3);
    EXPECT_EQ(grid.GridPenStyle, PenStyle::None);
    EXPECT_EQ(CaptureSettings(true, view, grid).PoleStyle, 3);
}

// Records the exact text of both versions by writing each with WriteSettings itself. Any file
// found after a kill can then be compared with two complete texts. The defaults come last, so a
// complete file exists before the first kill.
class SettingsKillTest : public SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        WriteSettings(Path(), Changed());
        changed_ = Read();
        WriteSettings(Path(), Settings{});
        defaults_ = Read();
    }
    // Kills a child that keeps closing the window with the two settings in
    // turn; returns what each kill left in the file.
    std::vector<std::string> KillWhileClosing(int kills) {
        std::vector<std::string> found;
        // The fixed seed repeats the same series of delays in every run, although the point a kill
        // reaches still depends on how the system schedules the child.
        std::mt19937 random(3);
        std::uniform_int_distribution<int> delay(0, 3000);
        for (int kill = 0; kill < kills; ++kill) {
            const testing::ChildEnd end =
                testing::KillWhileRepeating(std::chrono::microseconds(delay(random)), [&] {
                    WriteSettings(Path(), Changed());
                    WriteSettings(Path(), Settings{});
                });
            // A child that ended by itself would prove nothing about kills. This is EXPECT because
            // ASSERT cannot be used in a function that returns a value.
            EXPECT_TRUE(end.killed) << "exit code " << end.exitCode;
            // The file is not restored between rounds: the next child starts from whatever this
            // kill left.
            found.push_back(Read());
        }
        return found;
    }

    std::string changed_;
    std::string defaults_;
};

TEST_F(SettingsKillTest, AKillWhileClosingLeavesEveryKeyOldOrEveryKeyNew) {
    for (const std::string& left : KillWhileClosing(40)) {
        ASSERT_TRUE(left == changed_ || left == defaults_) << left;
    }
    // A kill between naming the new file and renaming it leaves it behind,
    // under the pattern that later writes clear away.
    for (const QString& name : QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden)) {
        EXPECT_TRUE(name == "Kurvana3options.ini" || IsTemporaryFileName(name.toStdString()))
            << name.toStdString();
    }
}

// In a folder that takes no new file the file is rewritten where it stands:
// a kill may find the new keys followed by blank lines, never a torn or an
// empty file.
TEST_F(SettingsKillTest, AKillWhileRewritingInPlaceNeverLeavesATornFile) {
    testing::RunInChildProcess([&] {
        if (const auto why = testing::BecomeOrdinaryUser(folder_.path())) {
            GTEST_SKIP() << *why;
        }
        const QByteArray folder = QFile::encodeName(folder_.path());
        // Without write permission on the folder no file can be created or renamed in it, while
        // the existing file stays writable. That forces the rewrite in place. The user has to
        // change first, because root is not bound by these permissions.
        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
        for (std::string left : KillWhileClosing(40)) {
            // The defaults are four bytes shorter than the changed settings: 20 against 400 saves
            // one, clMedGray against clMoneyGreen three. Blank lines can therefore stand at the
            // end until the file is cut to its new length, and they are dropped before comparing.
            while (left.size() > 1 && left.ends_with("\n\n")) {
                left.pop_back();
            }
            ASSERT_TRUE(left == changed_ || left == defaults_) << left;
        }
        ::chmod(folder.constData(), 0755);
    });
}

TEST_F(SettingsFileTest, AReadOnlyFileOrAFullDiskIsUnableToWriteAndKeepsTheFile) {
    Write("[SAVEOPTIONS]\nSAVE=1\n");
    const std::string message = "Unable to write to " + Path().toStdString();
    testing::RunInChildProcess([&] {
        if (const auto why = testing::BecomeOrdinaryUser(folder_.path())) {
            GTEST_SKIP() << *why;
        }
        // Only the file is read-only here; its folder still takes new files. Replacing the file by
        // renaming another over it would be possible, so this checks that the file's own
        // permission is respected.
        ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0444), 0);
        try {
            WriteSettings(Path(), Settings{});
            ADD_FAILURE() << "no error";
        } catch (const WriteError& error) {
            EXPECT_EQ(error.what(), message);
        }
        // The defaults would have added an OPTIONS section, so unchanged text shows that nothing
        // was written.
        EXPECT_EQ(Read(), "[SAVEOPTIONS]\nSAVE=1\n");
    });
    // The second case has its own child, so a skip in the first, which returns only from its
    // lambda, does not prevent it.
    testing::RunInChildProcess([&] {
        if (const auto why = testing::MountSmallFileSystem(folder_.path(), 64)) {
            GTEST_SKIP() << *why;
        }
        // One comment line of 60001 bytes takes up the small file system and has to be carried
        // over into any new version, for which there is then no room.
        Write(std::string(60000, ';') + "\n");
        const std::string before = Read();
        try {
            WriteSettings(Path(), Settings{});
            ADD_FAILURE() << "no error";
        } catch (const WriteError& error) {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_EQ(Read(), before);
        // The failed attempt must also remove its temporary file, hidden or not; otherwise it
        // would go on occupying the full disk.
        EXPECT_EQ(
            QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
            "Kurvana3options.ini");
    });
}

TEST_F(SettingsFileTest, AFileTooLargeToReadIsUsedAsIfAbsentAndRefusesEveryWrite) {
    // The other characters put the file 20 bytes over the limit. EDIN=40 stands at the very start,
    // so reading just the part within the limit would show up as 40 instead of the default 20.
    const std::string big =
        "[OPTIONS]\nEDIN=40\n;" + std::string(kProfileFileSizeLimit, 'x') + "\n";
    Write(big);
    const SettingsReading reading = ReadSettingsFile(Path());
    ASSERT_TRUE(reading.refusal.has_value());
    EXPECT_EQ(reading.refusal->toStdString(),
              "Файл настроек " + Path().toStdString() +
                  " больше 1 МиБ: он не прочитан, используются встроенные значения, и при "
                  "выходе файл не перезаписывается.");
    EXPECT_EQ(Fields(reading.settings), Fields(Settings{}));
    EXPECT_EQ(Fields(ReadSettings(Path())), Fields(Settings{}));
    // Writing is refused as well, since a rewrite based on content that was never read would lose
    // the user's file.
    EXPECT_THROW(WriteSettings(Path(), Changed()), WriteError);
    EXPECT_EQ(Read(), big);

    // The refusal belongs to a single reading: once the file is small enough, the same path is
    // accepted again.
    Write("[OPTIONS]\nEDIN=40\n");
    EXPECT_EQ(ReadSettingsFile(Path()).refusal, std::nullopt);
}

TEST_F(SettingsFileTest, WritingCreatesAMissingFolder) {
    // Two folder levels are missing here, so creating only the last one would not be enough.
    const QString path = folder_.filePath("config/Kurvana3/Kurvana3options.ini");
    WriteSettings(path, Settings{});
    EXPECT_EQ(ReadSettings(path).Edin, 20);
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(SettingsFileTest, TheFileLivesBesideTheExecutableWhenThatFolderAllowsIt) {
    // Test mode redirects the standard locations, so the user's real configuration folder is not
    // involved. It applies to the whole process and is switched off again at the end.
    QStandardPaths::setTestModeEnabled(true);
    const QString configured =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .filePath("Kurvana3options.ini");
    // The file does not exist yet; a folder that can be written to is enough to choose this place.
    EXPECT_EQ(SettingsFilePath(folder_.path()), Path());
    // A folder the program cannot write to, without the file: the user's
    // configuration folder.
    EXPECT_EQ(SettingsFilePath(folder_.filePath("no such folder")), configured);
    // Permissions bind only an ordinary user.
    testing::RunInChildProcess([&] {
        if (const auto why = testing::BecomeOrdinaryUser(folder_.path())) {
            GTEST_SKIP() << *why;
        }
        const QByteArray native = QFile::encodeName(folder_.path());
        ASSERT_EQ(::chmod(native.constData(), 0555), 0);
        EXPECT_EQ(SettingsFilePath(folder_.path()), configured);
        ::chmod(native.constData(), 0755);
        // The folder is writable only for the moment it takes to create the file, then closed
        // again. The next check thus differs from the previous one solely in the file being there.
        Write("[SAVEOPTIONS]\nSAVE=1\n");
        ::chmod(native.constData(), 0555);
        // An existing file wins over the folder's permissions, so settings already kept beside the
        // executable are not abandoned for the configuration folder.
        EXPECT_EQ(SettingsFilePath(folder_.path()), Path());  // the file is already there
        ::chmod(native.constData(), 0755);
    });
    QStandardPaths::setTestModeEnabled(false);
}

}  // namespace
}  // namespace kurvana
