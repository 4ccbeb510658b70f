/*
 * Checks reading and writing of settings files made of [section] headers and key=value lines. Most
 * tests put raw bytes into a fresh temporary folder, run ProfileFile on them and compare the bytes
 * on disk afterwards, since reading a value back would not show damage to the lines around it.
 * Listing the folder reveals temporary files a write left behind. The parsing rules are also
 * tested on strings in memory, where the line-by-line lookup serves as the reference for the
 * one-pass reader. Tests that need file permissions or a killed writer do that work in a child
 * process.
 */
#include "files/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "child_process.h"
#include "tests/support/case_name.h"
#include "tests/support/file_bytes.h"
#include "text/errors.h"

namespace kurvana {
namespace {

using testing::BecomeOrdinaryUser;
using testing::ReadBytes;
using testing::RunInChildProcess;
using testing::WriteBytes;

// Gives each test its own empty folder, removed with the fixture.
class ProfileFileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QString PathOf(const QString& name) const { return folder_.filePath(name); }
    QString Path() const { return PathOf("test.ini"); }
    // Hidden entries are included because a temporary file may have a name starting with a dot.
    QStringList Entries() const {
        return QDir(folder_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir folder_;
};

// The same missing key is asked for with both boolean defaults, so a fixed answer cannot pass.
// Reading must not create the file either.
TEST_F(ProfileFileTest, AMissingFileGivesTheDefaultsAndCreatesNothing) {
    const ProfileFile file(Path());
    EXPECT_EQ(file.ReadString("OPTIONS", "POLECOLOR", "clMedGray"), "clMedGray");
    EXPECT_EQ(file.ReadInteger("OPTIONS", "EDIN", 20), 20);
    EXPECT_TRUE(file.ReadBool("SAVEOPTIONS", "SAVE", true));
    EXPECT_FALSE(file.ReadBool("SAVEOPTIONS", "SAVE", false));
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(ProfileFileTest, SectionsAndKeysMatchWithoutRegardToCaseAndValuesAreTrimmed) {
    // The last line has two "=": the key ends at the first, and the rest, "a=b", is the value.
    WriteBytes(Path(), "[options]\n  EdIn  =  33 \t\n[Second]\nkey=a=b\n");
    const ProfileFile file(Path());
    EXPECT_EQ(file.ReadInteger("OPTIONS", "EDIN", 20), 33);
    EXPECT_EQ(file.ReadString("second", "KEY", ""), "a=b");
    EXPECT_EQ(file.ReadString("OPTIONS", "KEY", "none"), "none");  // another section's key
}

struct IntegerCase {
    const char* value;
    // An expected 20 means that the text is refused as a whole and the default is returned.
    std::int32_t expected;  // with the default 20
};

// The fixture is no TestWithParam, so the parameter interface is added here beside it.
class ProfileIntegerTest : public ProfileFileTest,
                           public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(ProfileIntegerTest, ReadsLikeTheProfileClass) {
    WriteBytes(Path(), std::string("[S]\nK=") + GetParam().value + "\n");
    EXPECT_EQ(ProfileFile(Path()).ReadInteger("S", "K", 20), GetParam().expected)
        << GetParam().value;
}

// Hexadecimal may start with "0x", "$" or a bare "x" and may fill all 32 bits, so 0xFFFFFFFF wraps
// to -1, while decimal 2147483648, one above the largest value, is refused. One pair of matching
// quotes is removed first; "12 in mixed quotes stays text and gives the default.
INSTANTIATE_TEST_SUITE_P(Values, ProfileIntegerTest,
                         ::testing::Values(IntegerCase{"40", 40}, IntegerCase{"-7", -7},
                                           IntegerCase{"0x10", 16}, IntegerCase{"0X1f", 31},
                                           IntegerCase{"$10", 16}, IntegerCase{"x10", 16},
                                           IntegerCase{"-0x10", -16}, IntegerCase{"0xFFFFFFFF", -1},
                                           IntegerCase{"0x", 20}, IntegerCase{"0x-5", 20},
                                           IntegerCase{"abc", 20}, IntegerCase{"", 20},
                                           IntegerCase{"1 2", 20}, IntegerCase{"2147483648", 20},
                                           IntegerCase{"\"12\"", 12}, IntegerCase{"'0x20'", 32},
                                           IntegerCase{"\"12'", 20}, IntegerCase{"0", 0}),
                         kurvana::testing::CaseNameFromText(&IntegerCase::value));

TEST_F(ProfileFileTest, BooleansAreZeroOrAnyOtherInteger) {
    WriteBytes(Path(), "[S]\nZERO=0\nTWO=2\nMINUS=-1\nWORD=yes\nEMPTY=\n");
    const ProfileFile file(Path());
    EXPECT_FALSE(file.ReadBool("S", "ZERO", true));
    EXPECT_TRUE(file.ReadBool("S", "TWO", false));
    EXPECT_TRUE(file.ReadBool("S", "MINUS", false));
    // Texts that are no integer, "yes" among them, must return whichever default was passed, so
    // both are tried.
    for (const bool fallback : {false, true}) {
        EXPECT_EQ(file.ReadBool("S", "WORD", fallback), fallback);
        EXPECT_EQ(file.ReadBool("S", "EMPTY", fallback), fallback);
        EXPECT_EQ(file.ReadBool("S", "MISSING", fallback), fallback);
    }
}

TEST_F(ProfileFileTest, AWriteTouchesOnlyItsKeysLine) {
    const std::string original =
        "; Kurvana settings\n"
        "[SAVEOPTIONS]\n"
        "SAVE=1\n"
        "\n"
        "[Options]\n"
        "; the scale\n"
        "  edin = 20\n"
        "OTHER=keep me\n"
        "   \n"
        "[Extra]\n"
        "X=1\n";
    WriteBytes(Path(), original);
    ProfileFile file(Path());
    // The key is found in spite of its case. The line keeps the file's spelling "edin" but loses
    // its indentation and the spaces around "=".
    file.WriteInteger("OPTIONS", "EDIN", 40);
    // A new key goes after the last non-blank line of its section, so the blank line before
    // [Extra] stays where it was.
    file.WriteInteger("OPTIONS", "ZENA", -2);
    // An unknown section is added at the end of the file, without a blank line before it.
    file.WriteString("NEW", "COLOR", "clBlue");
    file.WriteBool("SAVEOPTIONS", "SAVE", false);
    EXPECT_EQ(ReadBytes(Path()),
              "; Kurvana settings\n"
              "[SAVEOPTIONS]\n"
              "SAVE=0\n"
              "\n"
              "[Options]\n"
              "; the scale\n"
              "edin=40\n"
              "OTHER=keep me\n"
              "ZENA=-2\n"
              "   \n"
              "[Extra]\n"
              "X=1\n"
              "[NEW]\n"
              "COLOR=clBlue\n");
    // The same object sees what it has just written.
    EXPECT_EQ(file.ReadInteger("options", "zena", 0), -2);
    EXPECT_EQ(Entries(), QStringList{"test.ini"});  // no temporary file left behind
}

TEST_F(ProfileFileTest, KeepsTheFilesLineBreaksAndEndsAnUnterminatedLastLine) {
    // The last line has no break, so adding a key has to end that line first, or "L=2" and "M=3"
    // would run together.
    WriteBytes(Path(), "[A]\r\nK=1\r\nL=2");
    ProfileFile file(Path());
    EXPECT_EQ(file.ReadInteger("A", "L", 0), 2);
    file.WriteInteger("A", "M", 3);
    EXPECT_EQ(ReadBytes(Path()), "[A]\r\nK=1\r\nL=2\r\nM=3\r\n");
    file.WriteInteger("A", "K", 9);
    // The header and key of a new section use the file's "\r\n" as well.
    file.WriteInteger("B", "N", 4);
    EXPECT_EQ(ReadBytes(Path()), "[A]\r\nK=9\r\nL=2\r\nM=3\r\n[B]\r\nN=4\r\n");

    // The file is replaced behind the object's back, so the next write has to start from the bytes
    // on disk and not from remembered ones.
    WriteBytes(Path(), "[A]\nK=1");
    file.WriteInteger("A", "K", 5);
    // Changing the unterminated last line adds no break; one appears below only because lines
    // follow it.
    EXPECT_EQ(ReadBytes(Path()), "[A]\nK=5");
    file.WriteInteger("Z", "Q", 6);
    EXPECT_EQ(ReadBytes(Path()), "[A]\nK=5\n[Z]\nQ=6\n");
}

TEST_F(ProfileFileTest, TheFirstWriteCreatesTheFileAndNothingElse) {
    ProfileFile file(Path());
    file.WriteInteger("OPTIONS", "EDIN", 20);
    EXPECT_EQ(ReadBytes(Path()), "[OPTIONS]\nEDIN=20\n");
    EXPECT_EQ(Entries(), QStringList{"test.ini"});
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &status), 0);
    // The mask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The mode an ordinary newly created file gets: with a mask of 022, 0644. A file left at a
    // private 0600 would fail here.
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST_F(ProfileFileTest, AWriteReplacesTheFileAtomicallyAndKeepsItsMode) {
    WriteBytes(Path(), "[S]\nK=1\n");
    const QByteArray native = QFile::encodeName(Path());
    // Differs from the 0644 that a new file gets under the common mask 022, so a mode that was not
    // carried over shows.
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);
    // A reader that opened the file before the write goes on seeing the
    // whole old file: the new one was renamed over it, not written into it.
    const int reader = ::open(native.constData(), O_RDONLY);
    ASSERT_GE(reader, 0);
    ProfileFile(Path()).WriteInteger("S", "K", 2);
    char buffer[64] = {};
    // Reads through the descriptor opened before the write, which still refers to the old file
    // after a rename.
    const ssize_t count = ::read(reader, buffer, sizeof buffer - 1);
    ::close(reader);
    // A failed read returns -1, which would turn into a huge length if cast.
    EXPECT_EQ(std::string(buffer, count > 0 ? static_cast<std::size_t>(count) : 0), "[S]\nK=1\n");
    EXPECT_EQ(ReadBytes(Path()), "[S]\nK=2\n");
    struct stat status {};
    ASSERT_EQ(::stat(native.constData(), &status), 0);
    // The mask 07777 also covers the set-id and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(ProfileFileTest, AWriteThroughASymbolicLinkUpdatesItsTarget) {
    WriteBytes(PathOf("real.ini"), "[S]\nK=1\n");
    ASSERT_TRUE(QFile::link(PathOf("real.ini"), Path()));
    // Renaming a new file over the link's own path would turn the link into a plain file and leave
    // real.ini as it was; the write has to go to the link's target.
    ProfileFile(Path()).WriteInteger("S", "K", 7);
    EXPECT_TRUE(QFileInfo(Path()).isSymLink());
    EXPECT_EQ(ReadBytes(PathOf("real.ini")), "[S]\nK=7\n");
}

TEST_F(ProfileFileTest, AFailedWriteThrowsWriteErrorWithThePathAndChangesNothing) {
    WriteBytes(PathOf("plain"), "not a folder");
    ASSERT_TRUE(QDir(folder_.path()).mkdir("folder.ini"));
    // Three causes of failure: the folder does not exist, its parent path is a plain file, and the
    // path itself is a folder.
    const QStringList paths = {PathOf("missing/test.ini"), PathOf("plain/test.ini"),
                               PathOf("folder.ini")};
    for (const QString& path : paths) {
        ProfileFile file(path);
        try {
            file.WriteInteger("S", "K", 1);
            // Reached only if the write did not throw.
            ADD_FAILURE() << path.toStdString();
        } catch (const WriteError& error) {
            EXPECT_EQ(error.what(), "Unable to write to " + path.toStdString());
        }
    }
    EXPECT_EQ(ReadBytes(PathOf("plain")), "not a folder");
    EXPECT_TRUE(QFileInfo(PathOf("folder.ini")).isDir());
    // Just "plain" and "folder.ini": no failed attempt left a temporary file.
    EXPECT_EQ(Entries().size(), 2);
}

// A folder without write permission takes no new file, but the file in it
// may still be writable (a portable copy in a protected folder): then that
// file is rewritten where it is; otherwise the write is refused.
TEST_F(ProfileFileTest, AFolderWithoutWritePermissionRefusesTheWriteAndKeepsTheFile) {
    // The long value makes the later rewrite shorter than the file it replaces.
    WriteBytes(Path(), "; mine\n[S]\nK=100000\n");
    // Permissions bind only an ordinary user.
    RunInChildProcess([&] {
        // Returns a reason if the user cannot be changed; the test is then skipped, since root
        // would pass the permission checks.
        if (const auto why = BecomeOrdinaryUser(folder_.path())) {
            GTEST_SKIP() << *why;
        }
        const QByteArray native = QFile::encodeName(folder_.path());
        const QByteArray file = QFile::encodeName(Path());
        ASSERT_EQ(::chmod(file.constData(), 0444), 0);
        ASSERT_EQ(::chmod(native.constData(), 0555), 0);
        // Neither way is open: the folder takes no new file and the file itself cannot be written.
        EXPECT_THROW(ProfileFile(Path()).WriteInteger("S", "K", 2), WriteError);
        EXPECT_EQ(ReadBytes(Path()), "; mine\n[S]\nK=100000\n");

        // Now the file can be written but the folder still cannot, which leaves only rewriting in
        // place.
        ASSERT_EQ(::chmod(file.constData(), 0644), 0);
        // Without cutting the file to its new length, the end of the old text would remain after
        // "K=2".
        EXPECT_NO_THROW(ProfileFile(Path()).WriteInteger("S", "K", 2));  // shorter than before
        EXPECT_NO_THROW(ProfileFile(Path()).WriteInteger("T", "L", 5));  // longer
        ::chmod(native.constData(), 0755);
        EXPECT_EQ(ReadBytes(Path()), "; mine\n[S]\nK=2\n[T]\nL=5\n");
        EXPECT_EQ(Entries(), QStringList{"test.ini"});
    });
}

// The folder is writable here, so a rename over the file would succeed whatever the file's own
// mode; the writer has to respect that mode itself.
TEST_F(ProfileFileTest, AReadOnlyFileIsNotReplaced) {
    WriteBytes(Path(), "[S]\nK=1\n");
    RunInChildProcess([&] {
        if (const auto why = BecomeOrdinaryUser(folder_.path())) {
            GTEST_SKIP() << *why;
        }
        ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0444), 0);
        try {
            ProfileFile(Path()).WriteInteger("S", "K", 2);
            ADD_FAILURE() << "no error";
        } catch (const WriteError& error) {
            EXPECT_EQ(error.what(), "Unable to write to " + Path().toStdString());
        }
        EXPECT_EQ(ReadBytes(Path()), "[S]\nK=1\n");
        EXPECT_EQ(Entries(), QStringList{"test.ini"});
    });
}

TEST_F(ProfileFileTest, SeveralEntriesAreWrittenAtOnceOrNotAtAll) {
    WriteBytes(Path(), "[S]\nK=1\n");
    // The two [S] entries are apart on purpose of order: M still joins [S], ahead of the new
    // section [T].
    const ProfileEntry entries[] = {{"S", "K", "2"}, {"T", "L", "3"}, {"S", "M", "4"}};
    ProfileFile(Path()).WriteStrings(entries);
    EXPECT_EQ(ReadBytes(Path()), "[S]\nK=2\nM=4\n[T]\nL=3\n");
    // The first entry is valid and the second is not. K must stay 2, so all entries have to be
    // checked before any is written.
    const ProfileEntry refused[] = {{"S", "K", "5"}, {"S", "A=B", "6"}};
    EXPECT_THROW(ProfileFile(Path()).WriteStrings(refused), std::invalid_argument);
    EXPECT_EQ(ReadBytes(Path()), "[S]\nK=2\nM=4\n[T]\nL=3\n");
}

TEST_F(ProfileFileTest, NamesAndValuesThatWouldBreakTheLinesAreRefused) {
    WriteBytes(Path(), "[S]\nK=1\n");
    ProfileFile file(Path());
    // The line break would make the rest of the value a section header of its own.
    EXPECT_THROW(file.WriteString("S", "K", "1\n[EVIL]"), std::invalid_argument);
    // Written as "A=B=1", this would read back as key A with the value "B=1".
    EXPECT_THROW(file.WriteString("S", "A=B", "1"), std::invalid_argument);
    // The header would end at the first "]", so the section would read back as "S".
    EXPECT_THROW(file.WriteString("S]", "K", "1"), std::invalid_argument);
    EXPECT_THROW(file.WriteString("S", "", "1"), std::invalid_argument);
    EXPECT_EQ(ReadBytes(Path()), "[S]\nK=1\n");
}

// Rules for irregular files: of repeated keys the first counts, of repeated sections likewise, a
// header without "]" still opens a section, and lines before the first header belong to no
// section, not even to one with an empty name.
TEST(ProfileTextTest, LookupRules) {
    const std::string contents =
        "K=before any section\n"
        "[S]\n"
        ";K=commented\n"
        "K=first\n"
        "K=second\n"
        "novalue\n"
        "[T\n"
        "K=unclosed header\n"
        "[S]\n"
        "L=in a repeated section\n";
    EXPECT_EQ(FindProfileValue(contents, "S", "K"), "first");
    EXPECT_EQ(FindProfileValue(contents, "T", "K"), "unclosed header");
    EXPECT_EQ(FindProfileValue(contents, "S", "L"), std::nullopt);  // the first [S] only
    EXPECT_EQ(FindProfileValue(contents, "S", "novalue"), std::nullopt);
    EXPECT_EQ(FindProfileValue(contents, "", "K"), std::nullopt);
}

TEST(ProfileTextTest, JunkIsKeptByteForByteAroundAWrite) {
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end.
    std::string junk("\0\xFF\x01[\r=\r\rx\n", 10);
    junk += std::string(1 << 20, 'A');                // a one-megabyte line
    junk += std::string("\n[T]\0x\n=\n\r\n[Sx", 15);  // ends in a header without "]" or break
    const std::string updated = SetProfileValue(junk, "S", "K", "5");
    // The old text must be an unchanged prefix of the new one, so nothing in it may be normalised.
    EXPECT_EQ(updated.substr(0, junk.size()), junk);
    // Begins with a break because the old text ended inside a line. The unclosed header there
    // names no section S, so a new one is added.
    EXPECT_EQ(updated.substr(junk.size()), "\n[S]\nK=5\n");
    EXPECT_EQ(FindProfileValue(updated, "S", "K"), "5");
}

TEST_F(ProfileFileTest, AWriteThatChangesNothingStillClearsADeadWritersLeftover) {
    ProfileFile(Path()).WriteInteger("S", "K", 1);
    // Kills the child at the rename, when the new contents are in a temporary file but not yet in
    // place. Three calls are listed because C libraries differ in which one they use.
    const testing::ChildEnd end =
        testing::RunUntilSystemCall(1, {SYS_rename, SYS_renameat, SYS_renameat2},
                                    [&] { ProfileFile(Path()).WriteInteger("S", "K", 2); });
    ASSERT_TRUE(end.killed) << "exit code " << end.exitCode;
    ASSERT_EQ(Entries().size(), 2) << Entries().join(' ').toStdString();  // and its leftover
    // The value equals the one on disk, so no replacement is needed; the cleaning up has to happen
    // all the same.
    ProfileFile(Path()).WriteInteger("S", "K", 1);                        // what the file holds
    EXPECT_EQ(Entries(), QStringList{"test.ini"});
    EXPECT_EQ(ReadBytes(Path()), "[S]\nK=1\n");
}

// The section and key names a text mentions, as written and in other letter
// cases, with the settings' own names and an empty one.
std::vector<std::string> NamesIn(std::string_view contents) {
    // Fixed names make sure that pairs absent from the text are looked up too, where both lookups
    // must find nothing.
    std::vector<std::string> names = {"",     "SAVEOPTIONS", "OPTIONS", "RECENT", "SAVE",
                                      "EDIN", "POLECOLOR",   "FILE1",   "S",      "K"};
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        // The last line may lack a break; it then runs to the end of the text, and start moves
        // past the end and stops the loop.
        end = end == std::string_view::npos ? contents.size() : end;
        std::string_view line = contents.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        const bool header = line.starts_with('[');
        std::string_view name = header ? line.substr(1) : line;
        // Without a closing "]" or a "=" the whole rest of the line is the name, as for "[T" or
        // "novalue". The line "  EdIn  =  33" gives "EdIn" once trimmed.
        name = name.substr(0, std::min(name.find(header ? ']' : '='), name.size()));
        while (!name.empty() &&
               (name.back() == ' ' || name.back() == '\t' || name.back() == '\r')) {
            name.remove_suffix(1);
        }
        // Needed after a bracket: "[ S ]" still has the inner space at this point.
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) {
            name.remove_prefix(1);
        }
        std::string lower(name);
        std::string upper(name);
        for (std::size_t i = 0; i < name.size(); ++i) {
            // The cast matters for bytes from 0x80 up: tolower and toupper are undefined for
            // negative values other than EOF.
            lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
            upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
        }
        names.insert(names.end(), {std::string(name), lower, upper});
    }
    return names;
}

// The one-pass reader against the line-by-line lookup, for every name pair.
void ExpectTheSameValues(std::string_view contents, const std::string& what) {
    const ProfileValues values(contents);
    const std::vector<std::string> names = NamesIn(contents);
    // Each name is tried both as a section and as a key, so the work grows with the square of the
    // number of lines; long texts get slow.
    for (const std::string& section : names) {
        for (const std::string& key : names) {
            ASSERT_EQ(values.Find(section, key), FindProfileValue(contents, section, key))
                << what << ": [" << section << "] " << key;
        }
    }
}

TEST(ProfileValuesTest, OnePassFindsWhatTheLineByLineLookupFinds) {
    using namespace std::string_literals;
    // Covers duplicates, mixed breaks, nameless sections and keys, and headers containing "=". The
    // text with zero bytes carries the s suffix, which keeps its full length.
    const std::string texts[] = {
        "K=before any section\n[S]\n;K=commented\nK=first\nK=second\nnovalue\n[T\n"
        "K=unclosed header\n[S]\nL=in a repeated section\n",
        "[options]\r\n  EdIn  =  33 \t\r\n[Second]\nkey=a=b\n[OPTIONS]\nEDIN=1\n",
        "[]\n=empty key\nK=in the nameless section\n[ S ] junk\n K = spaced \n[s]\nK=again\r",
        "\0\xFF\x01[\r=\r\rx\n[T]\0x\n=\n\r\n[Sx"s,
        "[SAVEOPTIONS]\nSAVE=0\n[OPTIONS]\nEDIN=40\n[RECENT]\nFILE1=file:///a.fif\nFILE1=b\n",
        "[S]\n[K=1]\nK=2\n;[T]\nK=3\n[T]\n;K=4\n\tK\t=\t5\t\n",
    };
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        ExpectTheSameValues(texts[i], "text " + std::to_string(i));
    }
    // The seeds of the settings and profile fuzzers, whole and without the
    // bytes before their file.
    const std::filesystem::path corpus =
        std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus";
    int seeds = 0;
    for (const char* fuzzer : {"settings_fuzzer", "profile_fuzzer"}) {
        for (const auto& entry : std::filesystem::directory_iterator(corpus / fuzzer)) {
            const std::string bytes = ReadBytes(QString::fromStdString(entry.path().string()));
            ExpectTheSameValues(bytes, entry.path().string());
            // substr throws if it starts past the end, so a seed shorter than four bytes is
            // reduced to the empty text.
            ExpectTheSameValues(
                std::string_view(bytes).substr(std::min<std::size_t>(4, bytes.size())),
                entry.path().string());
            ++seeds;
        }
    }
    // Keeps the test from passing without having compared any seed, as it would with empty corpus
    // folders.
    EXPECT_GE(seeds, 8) << corpus;
}

// A file larger than the limit is no settings file: it reads as absent and a
// write refuses it, leaving it as it was; a file of the limit itself is read.
TEST_F(ProfileFileTest, AFileLargerThanTheLimitReadsAsAbsentAndIsNeverRewritten) {
    const std::string head = "[S]\nK=5\n;";
    // The filler continues the comment line begun by ";", so it adds size but no entry. One byte
    // is left for the final break.
    const std::string atLimit =
        head + std::string(kProfileFileSizeLimit - head.size() - 1, 'x') + "\n";
    ASSERT_EQ(atLimit.size(), kProfileFileSizeLimit);
    WriteBytes(Path(), atLimit);
    EXPECT_EQ(ProfileFile(Path()).ReadInteger("S", "K", 20), 5);
    EXPECT_FALSE(ProfileFile(Path()).ReadAll().tooLarge);

    // One empty line more and nothing else, so any change in behaviour comes from the size alone.
    const std::string tooLarge = atLimit + "\n";
    WriteBytes(Path(), tooLarge);
    const ProfileSnapshot snapshot = ProfileFile(Path()).ReadAll();
    EXPECT_TRUE(snapshot.tooLarge);
    EXPECT_EQ(snapshot.values.Find("S", "K"), std::nullopt);
    // The default comes back although "K=5" is still in the file.
    EXPECT_EQ(ProfileFile(Path()).ReadInteger("S", "K", 20), 20);
    try {
        ProfileFile(Path()).WriteInteger("S", "K", 6);
        ADD_FAILURE() << "no error";
    } catch (const WriteError& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + Path().toStdString());
    }
    // The refused write must not have cut or replaced the file.
    EXPECT_EQ(ReadBytes(Path()), tooLarge);
}

}  // namespace
}  // namespace kurvana
