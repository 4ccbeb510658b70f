/*
 * Exercises the open and save commands for function files on real files in a temporary folder,
 * with a scripted window in place of the user interface. A test sets the path and answers its
 * dialogs will give, runs a command, then compares the returned value, the table's raw record
 * bytes, the list lines and the shared log, whose order shows the order of effects. Expected files
 * are built from TFuncRec records in memory, so the byte comparisons reach unused text and padding
 * too. The later tests make a save fail through permissions, a size limit, a kill or a full disk,
 * and check that the old file survives and that the folder gains no extra entry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "child_process.h"
#include "fakes.h"
#include "function_list/function_commands.h"
#include "function_list/function_file.h"
#include "tests/support/case_name.h"
#include "tests/support/file_bytes.h"
#include "text/errors.h"

namespace kurvana::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Copies the records as raw memory, so count bytes, characters past the text's end and padding all
// take part in a comparison. A count of 0 gives an empty string.
std::string Bytes(const TFuncRec* records, int count) {
    return std::string(reinterpret_cast<const char*>(records),
                       static_cast<std::size_t>(count) * sizeof(TFuncRec));
}

// A record whose every byte is defined: meaningless bytes get the mark.
TFuncRec MakeRecord(const std::string& expr, Color color, std::int32_t width, std::uint8_t mark) {
    TFuncRec record;
    // The fill must come before the fields are set, so that the mark remains wherever the setters
    // do not write. With an empty expression and the mark 'y', the hundred character bytes of Expr
    // stay 'y', which the test of count bytes above a hundred relies on.
    std::memset(&record, mark, sizeof record);
    SetRecordText(record.Name, "function");
    SetRecordText(record.Expr, expr);
    record.Color = color;
    record.Width = width;
    return record;
}

// Builds count different records, so that a lost, repeated or swapped one shows in a byte
// comparison. Record 25, for example, has the expression x+25, colour 25, width 25 % 20 + 1 = 6
// and the mark 26. The mark wraps at 256: with firstMark 1, record 255 gets 0.
std::string FileOf(int count, std::uint8_t firstMark = 1) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        const TFuncRec record = MakeRecord("x+" + std::to_string(i), i, i % 20 + 1,
                                           static_cast<std::uint8_t>(firstMark + i));
        bytes += Bytes(&record, 1);
    }
    return bytes;
}

}  // namespace

// Readable loads in failure messages.
void PrintTo(const OpenedFunctionFile& opened, std::ostream* out) {
    *out << opened.path.toStdString() << (opened.appended ? " (appended)" : "");
}

namespace {

// Hidden entries are listed too, so a temporary file whose name starts with a dot would also be
// noticed after a save.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

class FunctionFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return folder.filePath(name); }
    // Loads path through the open command; what the command says it read.
    std::optional<OpenedFunctionFile> Open(const QString& path) {
        // The choice is a standing one and serves both dialogs: a save that follows without
        // another ChooseFile goes to the same path.
        window->ChooseFile(path);
        return OpenFunctionFile(window->Ports());
    }
    // The save command into the chosen file fails with the message.
    void ExpectSaveFails(const char* message) {
        // A save that returns normally reaches ADD_FAILURE, which lets the test go on to its
        // checks of the folder. An exception of another type is not caught here and fails the test
        // by itself.
        try {
            SaveFunctionFile(window->Ports());
            ADD_FAILURE() << "no error";
        } catch (const InOutError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }

    // The folder is deleted with its contents when the fixture goes, so a test that takes away its
    // write permission must give it back before it ends.
    QTemporaryDir folder;
    // Held by pointer so that a test can start over with a new one. The fakes inside keep
    // references to the window's own log and table, so a Window is replaced as a whole and not
    // assigned over.
    std::unique_ptr<Window> window = std::make_unique<Window>();
};

TEST(FunctionFileName, AppendsTheExtensionOnlyWhenItIsMissing) {
    // Case does not matter when the extension is looked for, and an existing one keeps its
    // spelling. It counts only at the very end of the file name: in "/d/list.fif.txt" another
    // suffix follows it, and in "/d.fif/list" it belongs to the folder, so both get a new one.
    const std::pair<const char*, const char*> cases[] = {
        {"/d/list", "/d/list.fif"},         {"/d/list.fif", "/d/list.fif"},
        {"/d/list.FIF", "/d/list.FIF"},     {"/d/list.Fif", "/d/list.Fif"},
        {"/d/list.fi", "/d/list.fi.fif"},   {"/d/list.fif.txt", "/d/list.fif.txt.fif"},
        {"/d/listfif", "/d/listfif.fif"},   {"/d/функции", "/d/функции.fif"},
        {"/d.fif/list", "/d.fif/list.fif"},
    };
    for (const auto& [chosen, written] : cases) {
        EXPECT_EQ(FunctionFileName(QString::fromUtf8(chosen)), QString::fromUtf8(written));
    }
}

TEST_F(FunctionFileTest, ThreeFunctionsMakeThreeRecordsAndLoadBackByteForByte) {
    // The four colour bytes all differ, so the check of the file below also fixes their order.
    window->Add("x", 0x00332211, 7);
    window->Add("sin(x)", clRed, 20);
    // Two letters outside ASCII, each one byte in code page 1251 but two in UTF-8. The stored
    // count must be 4, not 6.
    window->Add("ёЯ*x", -1, 1);
    window->ChooseFile(Path("list"));
    // The dialog gave a name without the extension; the command returns the path it really wrote.
    EXPECT_EQ(SaveFunctionFile(window->Ports()), Path("list.fif"));

    EXPECT_THAT(window->log, ElementsAre("save dialog", "status: Файл сохранен"));
    EXPECT_EQ(window->dialogs.requests.back().filters,
              QStringList{QString::fromUtf8("Файлы данных функций (*.fif)")});
    EXPECT_TRUE(window->dialogs.requests.back().confirmOverwrite);
    const std::string file = ReadBytes(Path("list.fif"));
    // Three records of 232 bytes each.
    ASSERT_EQ(file.size(), 696u);
    EXPECT_EQ(file, Bytes(window->table.Functions.data(), 3));
    // The layout, spelled out for the first and third record.
    EXPECT_EQ(file.substr(0, 9), std::string("\x08"
                                             "function"));
    // Expr starts at offset 101, after the count byte of Name and its 100 characters.
    EXPECT_EQ(file.substr(101, 2), std::string("\x01x"));
    // Colour and width lie at offsets 204 and 208, low byte first. The explicit length 8 is needed
    // because the literal contains zero bytes, at which the string would otherwise end.
    EXPECT_EQ(file.substr(204, 8), std::string("\x11\x22\x33\x00\x07\x00\x00\x00", 8));
    // The third record starts at 2 * 232 = 464. Its expression is stored as the count 4 and then
    // one byte per character.
    EXPECT_EQ(file.substr(464 + 101, 5), std::string("\x04\xB8\xDF*x"));
    EXPECT_EQ(file.substr(464 + 204, 8), std::string("\xFF\xFF\xFF\xFF\x01\x00\x00\x00", 8));

    // A second window with an empty table: the lines and bytes checked below can only have come
    // from the file. With nothing in the list there is also no question about keeping entries.
    Window loaded;
    loaded.ChooseFile(Path("list.fif"));
    EXPECT_EQ(OpenFunctionFile(loaded.Ports()), (OpenedFunctionFile{Path("list.fif"), false}));
    EXPECT_THAT(loaded.log,
                ElementsAre("open dialog", "drawall 3", "status: Данные из файла загружены"));
    EXPECT_EQ(loaded.dialogs.requests.back().filters,
              QStringList{QString::fromUtf8("Файл данных функций (*.fif)")});
    EXPECT_TRUE(loaded.dialogs.requests.back().mustExist);
    EXPECT_THAT(loaded.list.lines, ElementsAre("y=x", "y=sin(x)", "y=ёЯ*x"));
    EXPECT_EQ(Bytes(loaded.table.Functions.data(), loaded.table.FuncCount), file);
}

TEST_F(FunctionFileTest, ValuesNoBuildMakesAreKeptAndSavedBackUnchanged) {
    std::string file;
    // Pairs of width and colour, negative and extreme values among them. A load that clamped or
    // corrected either field would change the saved bytes.
    const std::pair<std::int32_t, Color> values[] = {
        {-5, 0x7F000000}, {100000, -1}, {INT_MIN, 0x12345678}, {0, 0x00FFFFFF}};
    std::uint8_t mark = 0x90;
    for (const auto& [width, color] : values) {
        // Each record gets its own mark, 0x90 to 0x93, so the final comparison also shows that the
        // bytes without meaning pass through a load and a save in their places.
        const TFuncRec record = MakeRecord("x", color, width, mark++);
        file += Bytes(&record, 1);
    }
    WriteBytes(Path("odd.fif"), file);
    Open(Path("odd.fif"));
    ASSERT_EQ(window->table.FuncCount, 4);
    EXPECT_EQ(window->table.Functions[0].Width, -5);
    EXPECT_EQ(window->table.Functions[1].Width, 100000);
    EXPECT_EQ(window->table.Functions[0].Color, 0x7F000000);

    window->ChooseFile(Path("again.fif"));
    SaveFunctionFile(window->Ports());
    EXPECT_EQ(ReadBytes(Path("again.fif")), file);
}

TEST_F(FunctionFileTest, CountBytesAboveHundredReadAsTheFirstHundredCharacters) {
    // The expression is empty but its hundred character bytes are all 'y'. Raising the count byte
    // to 255 below turns them into text.
    TFuncRec record = MakeRecord("", 0, 1, 'y');
    record.Name[0] = 255;
    record.Expr[0] = 255;
    const std::string file = Bytes(&record, 1);
    WriteBytes(Path("long.fif"), file);
    Open(Path("long.fif"));

    ASSERT_EQ(window->table.FuncCount, 1);
    EXPECT_THAT(window->list.lines, ElementsAre("y=" + std::string(100, 'y')));
    std::string expected = file;
    // Offsets 0 and 101 are the count bytes of Name and Expr. Both come back as 100, the most
    // characters a field can hold.
    expected[0] = expected[101] = 100;  // every other byte as read
    EXPECT_EQ(Bytes(window->table.Functions.data(), 1), expected);
}

// In each case loaded * 232 + partial equals size: 500 bytes are two records (464) and 36 bytes
// over. The status text is given without the log's "status: " prefix.
struct SizeCase {
    const char* name;
    std::size_t size;
    int existing;  // entries before the load (the question is answered Yes)
    int loaded;
    const char* status;
    int partial;  // bytes of a partial record at the end, said after the load
};

class FileSizeTest : public FunctionFileTest, public ::testing::WithParamInterface<SizeCase> {};

// Whole records load as they are; a partial record at the end is left
// unread and said after the load.
TEST_P(FileSizeTest, WholeRecordsAreReadAndAPartialOneIsSaid) {
    const SizeCase& c = GetParam();
    for (int i = 0; i < c.existing; ++i) {
        window->Add("old");
    }
    // Yes keeps the old entries and appends. It matters only where existing is above 0, since an
    // empty list brings no question.
    window->dialogs.SetStandingAnswer(ScriptedDialogs::Kind::YesNoCancel, Answer::Yes);
    // The file is the start of one long run of records, cut at the wanted size. Size 500 gives
    // records 0 and 1 whole and the first 36 bytes of record 2.
    const std::string file =
        (FileOf(kFunctionCapacity) + std::string(232, '\x7F')).substr(0, c.size);
    WriteBytes(Path("f.fif"), file);
    EXPECT_EQ(Open(Path("f.fif")), (OpenedFunctionFile{Path("f.fif"), c.existing > 0}));

    EXPECT_EQ(window->table.FuncCount, c.existing + c.loaded);
    EXPECT_EQ(window->list.lines.size(), static_cast<std::size_t>(c.existing + c.loaded));
    // The loaded records must follow directly after the existing ones. When nothing is loaded,
    // both sides are empty strings.
    EXPECT_EQ(Bytes(&window->table.Functions[c.existing], c.loaded),
              file.substr(0, c.loaded * 232));
    // Only the end of the log is compared, because the lines before it differ from case to case:
    // the question appears only when there were entries.
    std::vector<std::string> ending = {"status: " + std::string(c.status)};
    if (c.partial > 0) {
        ending.push_back("information: Конец файла «f.fif» повреждён: " +
                         std::to_string(c.partial) + " байт не прочитаны.");
    }
    // Must hold before the next check, which steps back ending.size() lines from the end of the
    // log.
    ASSERT_GE(window->log.size(), ending.size());
    EXPECT_EQ(std::vector<std::string>(window->log.end() - static_cast<long>(ending.size()),
                                       window->log.end()),
              ending);
    // No information line may come earlier than the expected ending. Where partial is 0, the
    // ending is the status line alone, so this means no information at all. The sum in the
    // condition avoids an unsigned subtraction.
    for (std::size_t k = 0; k + ending.size() < window->log.size(); ++k) {
        EXPECT_THAT(window->log[k], ::testing::Not(::testing::StartsWith("information")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FileSizeTest,
    ::testing::Values(
        SizeCase{"EmptyFile", 0, 0, 0, "Данные из файла загружены", 0},
        SizeCase{"EmptyFileAfterOneEntry", 0, 1, 0, "Данные из файла добавлены", 0},
        SizeCase{"OneByteShortOfARecord", 231, 0, 0, "Данные из файла загружены", 231},
        SizeCase{"OneRecord", 232, 0, 1, "Данные из файла загружены", 0},
        SizeCase{"OneRecordAndAPart", 300, 0, 1, "Данные из файла загружены", 68},
        SizeCase{"TwoRecordsAndAPart", 500, 0, 2, "Данные из файла загружены", 36},
        SizeCase{"TwoRecordsAndAPartAfterTwoEntries", 500, 2, 2, "Данные из файла добавлены", 36},
        SizeCase{"ThreeRecords", 696, 0, 3, "Данные из файла загружены", 0},
        SizeCase{"AFullTable", 232 * 257, 0, 257, "Данные из файла загружены", 0}),
    kurvana::testing::CaseName{});

// file holds the complete contents to write, and refused tells whether a single bad record must
// reject all of it.
struct ContentCase {
    const char* name;
    std::string file;
    bool refused;
};

// The expression goes into the record as it is, so it must already be in code page 1251; a test
// can pass any byte this way.
std::string RecordOf(const std::string& expr, std::uint8_t mark = 0) {
    const TFuncRec record = MakeRecord(expr, clBlue, 2, mark);
    return Bytes(&record, 1);
}

std::string EmptyName() {
    TFuncRec record = MakeRecord("x", clBlue, 2, 0);
    // Only the count is cleared. The letters of "function" stay behind it as bytes past the end of
    // the text, and the load must keep them unchanged.
    record.Name[0] = 0;
    return Bytes(&record, 1);
}

std::string TextFile() {
    std::string text;
    // Each pass adds 17 bytes, so the loop ends after 42 passes with 714 bytes: three whole
    // records and 18 bytes over. Read as a record, byte 101 is a line feed, which makes an
    // expression count of 10, and the ten bytes after it contain another line feed, a control
    // character.
    while (text.size() < 700) {
        text += "y=sin(x)\ny=x^2-1\n";
    }
    return text;
}

class FileContentTest : public FunctionFileTest,
                        public ::testing::WithParamInterface<ContentCase> {};

// A record that no writer of function files makes refuses the whole file
// before the question, and the list stays as it was; the bytes that carry
// no meaning are never judged.
TEST_P(FileContentTest, AFileWithARecordThatIsNoFunctionsIsRefusedBeforeTheListIsTouched) {
    const ContentCase& c = GetParam();
    window->Add("old", 7, 3);
    // Covers the whole capacity and not just the one used entry, so a refused load that wrote into
    // free slots would be caught too.
    const std::string before = Bytes(window->table.Functions.data(), kFunctionCapacity);
    // No would replace the list. If the command asked before it checked the records, the old entry
    // would be lost and the log would show the question.
    window->dialogs.SetStandingAnswer(ScriptedDialogs::Kind::YesNoCancel, Answer::No);
    WriteBytes(Path("f.fif"), c.file);
    const std::optional<OpenedFunctionFile> opened = Open(Path("f.fif"));
    if (c.refused) {
        EXPECT_EQ(opened, std::nullopt);
        EXPECT_THAT(window->log,
                    ElementsAre("open dialog", "error: Файл «f.fif» не является файлом функций."));
        EXPECT_THAT(window->list.lines, ElementsAre("y=old"));
        EXPECT_EQ(Bytes(window->table.Functions.data(), kFunctionCapacity), before);
    } else {
        EXPECT_EQ(opened, (OpenedFunctionFile{Path("f.fif"), false}));
        EXPECT_EQ(window->log.back(), "status: Данные из файла загружены");
        EXPECT_EQ(Bytes(window->table.Functions.data(), window->table.FuncCount), c.file);
    }
}

// In ABadRecordBeyondTheTable the bad record is the 258th, which would not fit in the table
// anyway, yet it still refuses the file. ControlBytesAfterTheText has 0x01 and 0x1F only past the
// counted characters, where they are accepted, while the same kind of byte inside the text is not.
INSTANTIATE_TEST_SUITE_P(
    Contents, FileContentTest,
    ::testing::Values(
        ContentCase{"ATextFile", TextFile(), true},
        ContentCase{"AControlCharacter", RecordOf("x\x01+1"), true},
        ContentCase{"ATab", RecordOf("x\t+1"), true},
        ContentCase{"AnEmptyExpression", RecordOf(""), true},
        ContentCase{"ABadSecondRecord", RecordOf("x") + RecordOf(""), true},
        ContentCase{"ABadRecordBeyondTheTable", FileOf(kFunctionCapacity) + RecordOf("\n"), true},
        ContentCase{"ControlBytesAfterTheText", RecordOf("x", 0x01) + RecordOf("-x", 0x1F), false},
        ContentCase{"AnEmptyName", EmptyName(), false},
        ContentCase{"EveryPrintableByte", RecordOf("\x20~\x7F\x80\xFF"), false}),
    kurvana::testing::CaseName{});

TEST_F(FunctionFileTest, ALoadStopsAtTheFreeSlotsAndSaysHowManyItLoaded) {
    struct Case {
        int records;
        int existing;
        int loaded;
        const char* information;  // nullptr: none
    };
    // The number loaded is the smaller of the record count and the free slots: with 250 entries,
    // 257 - 250 = 7. A list that is already full still gets the question and then the message with
    // 0. A file of exactly 257 records fits and brings no message.
    const Case cases[] = {
        {300, 0, 257,
         "information: В файле больше функций, чем помещается в список: загружено 257."},
        {300, 250, 7, "information: В файле больше функций, чем помещается в список: загружено 7."},
        {300, 257, 0, "information: В файле больше функций, чем помещается в список: загружено 0."},
        {257, 0, 257, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing);
        window = std::make_unique<Window>();
        for (int i = 0; i < c.existing; ++i) {
            window->Add("old");
        }
        window->dialogs.SetStandingAnswer(ScriptedDialogs::Kind::YesNoCancel, Answer::Yes);
        const std::string file = FileOf(c.records);
        WriteBytes(Path("many.fif"), file);
        Open(Path("many.fif"));

        EXPECT_EQ(window->table.FuncCount, c.existing + c.loaded);
        EXPECT_EQ(window->list.lines.size(), static_cast<std::size_t>(c.existing + c.loaded));
        EXPECT_EQ(Bytes(&window->table.Functions[c.existing], c.loaded),
                  file.substr(0, c.loaded * 232));
        std::vector<std::string> expected;
        expected.push_back("open dialog");
        if (c.existing > 0) {
            expected.push_back("ask yes/no/cancel: Оставить предыдущие функции?");
        }
        // This message comes before the redraw and the status, unlike the one about a partial
        // record, which follows them.
        if (c.information != nullptr) {
            expected.push_back(c.information);
        }
        // The table ends full in all four cases: 0 + 257, 250 + 7, 257 + 0 and 0 + 257.
        expected.push_back("drawall 257");
        expected.push_back(c.existing > 0 ? "status: Данные из файла добавлены"
                                          : "status: Данные из файла загружены");
        EXPECT_EQ(window->log, expected);
    }
}

struct AnswerCase {
    Answer answer;
    std::vector<std::string> log;  // after the dialog and the question
    std::vector<std::string> lines;
};

class KeepQuestionTest : public FunctionFileTest,
                         public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(KeepQuestionTest, AppendsReplacesOrLeavesTheList) {
    const AnswerCase& c = GetParam();
    window->Add("a", 1, 1);
    window->Add("b", 2, 2);
    // Taken over the full capacity, for the check after Cancel that not even a free slot has
    // changed.
    const std::string before = Bytes(window->table.Functions.data(), kFunctionCapacity);
    const TFuncRec records[] = {MakeRecord("p", 3, 3, 0), MakeRecord("q", 4, 4, 0),
                                MakeRecord("r", 5, 5, 0)};
    WriteBytes(Path("new.fif"), Bytes(records, 3));
    window->dialogs.SetStandingAnswer(ScriptedDialogs::Kind::YesNoCancel, c.answer);
    const std::optional<OpenedFunctionFile> read = Open(Path("new.fif"));
    // Cancel returns nothing, as if no file had been opened. Otherwise appended is true only for
    // Yes, because No empties the list first.
    EXPECT_EQ(read, c.answer == Answer::Cancel ? std::nullopt
                                               : std::optional<OpenedFunctionFile>(
                                                     {Path("new.fif"), c.answer == Answer::Yes}));

    std::vector<std::string> expected = {"open dialog",
                                         "ask yes/no/cancel: Оставить предыдущие функции?"};
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(window->log, expected);
    EXPECT_EQ(window->list.lines, c.lines);
    EXPECT_EQ(window->table.FuncCount, static_cast<int>(c.lines.size()));
    if (c.answer == Answer::Cancel) {
        EXPECT_EQ(Bytes(window->table.Functions.data(), kFunctionCapacity), before);
    }
}

std::string AnswerName(const AnswerCase& c) {
    // There is no default branch, so a compiler can warn when Answer gains a value that has no
    // name here.
    switch (c.answer) {
        case Answer::Yes:
            return "Yes";
        case Answer::No:
            return "No";
        case Answer::Cancel:
            break;
    }
    return "Cancel";
}

// With No, the old entries go from the last to the first, each with its own status line, and the
// axes are drawn once before the new functions. With Yes nothing is removed, and the redraw
// already sees 2 + 3 = 5 entries.
INSTANTIATE_TEST_SUITE_P(
    Answers, KeepQuestionTest,
    ::testing::Values(AnswerCase{Answer::Yes,
                                 {"drawall 5", "status: Данные из файла добавлены"},
                                 {"y=a", "y=b", "y=p", "y=q", "y=r"}},
                      AnswerCase{Answer::No,
                                 {"status: функция b удалена", "status: функция a удалена", "axes",
                                  "drawall 3", "status: Данные из файла загружены"},
                                 {"y=p", "y=q", "y=r"}},
                      AnswerCase{Answer::Cancel, {}, {"y=a", "y=b"}}),
    kurvana::testing::CaseName{AnswerName});

// The file is read whole before the question: what happens to it while the
// question is open does not reach the list.
TEST_F(FunctionFileTest, TheFileIsReadWholeBeforeTheQuestion) {
    window->Add("old");
    WriteBytes(Path("cut.fif"), FileOf(3));
    window->dialogs.SetStandingAnswer(ScriptedDialogs::Kind::YesNoCancel, Answer::Yes);
    // The file shrinks while the question is open.
    window->dialogs.whileAsking = [&] {
        // 300 bytes would hold one whole record and 68 bytes of the next. A command that read
        // after the question would end with two entries instead of four.
        ASSERT_EQ(truncate(QFile::encodeName(Path("cut.fif")).constData(), 300), 0);
    };
    Open(Path("cut.fif"));
    EXPECT_EQ(window->table.FuncCount, 4);
    EXPECT_THAT(window->list.lines, ElementsAre("y=old", "y=x+0", "y=x+1", "y=x+2"));
    EXPECT_THAT(window->log,
                ElementsAre("open dialog", "ask yes/no/cancel: Оставить предыдущие функции?",
                            "drawall 4", "status: Данные из файла добавлены"));
}

// A file that ends sooner than its size said when it was opened: nothing of
// it is kept.
TEST_F(FunctionFileTest, AFileCutShortWhileItIsReadGivesNothing) {
    WriteBytes(Path("cut.fif"), FileOf(3));
    // The reader takes the size when it opens the file: 696 bytes, three records. Cutting the file
    // after this point makes that count too high.
    FunctionFileReader reader(Path("cut.fif"));
    EXPECT_EQ(reader.RecordCount(), 3);
    ASSERT_EQ(truncate(QFile::encodeName(Path("cut.fif")).constData(), 300), 0);
    try {
        // Must raise and not return the one record that is still whole.
        reader.ReadAll();
        FAIL() << "no error";
    } catch (const InOutError& error) {
        EXPECT_STREQ(error.what(), "Read beyond end of file");
    }
}

TEST_F(FunctionFileTest, FileErrorsCarryTheClassLibraryTexts) {
    // With an empty table the save would stop at its "nothing to save" message and never reach the
    // file.
    window->Add("x");
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.fif"));
    struct Case {
        bool save;
        QString path;
        const char* message;
    };
    // A save into a folder that does not exist gives the same text as an open of a missing file.
    const Case cases[] = {
        {false, Path("missing.fif"), "File not found"},
        {false, Path("folder.fif"), "Invalid filename"},
        {true, Path("no/such/list.fif"), "File not found"},
        {true, Path("folder.fif"), "Invalid filename"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        window->log.clear();
        window->ChooseFile(c.path);
        try {
            if (c.save) {
                SaveFunctionFile(window->Ports());
            } else {
                OpenFunctionFile(window->Ports());
            }
            ADD_FAILURE() << "no error";
        } catch (const InOutError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // The dialog is the only line. Although the list has an entry, the open fails before the
        // question about keeping it, and no status claims success.
        EXPECT_THAT(window->log, ElementsAre(c.save ? "save dialog" : "open dialog"));
        EXPECT_EQ(window->table.FuncCount, 1);
    }
    EXPECT_THAT(Entries(folder.path()), ElementsAre("folder.fif"));
}

TEST_F(FunctionFileTest, SavingAsksOnlyAboutANameTheDialogDidNotSee) {
    window->Add("new");
    const std::string old = FileOf(1);
    WriteBytes(Path("a.fif"), old);
    WriteBytes(Path("b.FIF"), old);

    // chosen is the name the dialog returns, and asked tells whether the command itself then asks
    // about replacing a file.
    struct Case {
        const char* chosen;
        Answer answer;
        bool asked;
        bool written;
    };
    // The dialog asks only about the name it was given. "a" becomes a.fif, which exists but was
    // never shown to it, so the command must ask. "b" becomes b.fif, a different file from b.FIF
    // where names are case-sensitive; the No in that row would block the write if a question did
    // come.
    const Case cases[] = {
        {"a.fif", Answer::Yes, false, true},  // the dialog has asked
        {"b.FIF", Answer::Yes, false, true}, {"b", Answer::No, false, true},  // b.fif is a new file
        {"a", Answer::No, true, false},      {"a", Answer::Yes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Each case starts from the same folder. Removing b.fif here also clears what the "b" case
        // wrote, and the final check of the folder needs this: if "b" were the last case, b.fif
        // would still be there.
        WriteBytes(Path("a.fif"), old);
        WriteBytes(Path("b.FIF"), old);
        QFile::remove(Path("b.fif"));
        window->log.clear();
        window->ChooseFile(Path(c.chosen));
        window->dialogs.SetStandingAnswer(ScriptedDialogs::Kind::YesNo, c.answer);
        const std::optional<QString> saved = SaveFunctionFile(window->Ports());

        const QString written = FunctionFileName(Path(c.chosen));
        EXPECT_EQ(saved, c.written ? std::optional<QString>(written) : std::nullopt);
        std::vector<std::string> expected = {"save dialog"};
        if (c.asked) {
            expected.push_back("ask yes/no: Файл " + QFileInfo(written).fileName().toStdString() +
                               " уже существует. Заменить его?");
        }
        if (c.written) {
            expected.push_back("status: Файл сохранен");
        }
        EXPECT_EQ(window->log, expected);
        // After No the file must still have its old bytes; otherwise it holds the window's single
        // record.
        EXPECT_EQ(ReadBytes(written), c.written ? Bytes(window->table.Functions.data(), 1) : old);
    }
    EXPECT_THAT(Entries(folder.path()), UnorderedElementsAre("a.fif", "b.FIF"));
}

TEST_F(FunctionFileTest, NothingToSaveAndCancelledDialogsChangeNothing) {
    // An empty table is noticed before the dialog opens, so the log has the message and no "save
    // dialog".
    EXPECT_EQ(SaveFunctionFile(window->Ports()), std::nullopt);
    EXPECT_THAT(window->log, ElementsAre("information: Нечего сохранять"));

    window->Add("x");
    window->log.clear();
    window->ChooseFile(std::nullopt);
    EXPECT_EQ(SaveFunctionFile(window->Ports()), std::nullopt);
    EXPECT_EQ(OpenFunctionFile(window->Ports()), std::nullopt);
    EXPECT_THAT(window->log, ElementsAre("save dialog", "open dialog"));
    EXPECT_EQ(window->table.FuncCount, 1);
    EXPECT_TRUE(Entries(folder.path()).isEmpty());
}

TEST_F(FunctionFileTest, SavingThroughALinkReplacesTheFileItPointsTo) {
    window->Add("x");
    WriteBytes(Path("real.fif"), FileOf(2));
    // The target is relative, so it is resolved from the link's own folder and not from the
    // current directory of the tests.
    ASSERT_EQ(symlink("real.fif", QFile::encodeName(Path("link.fif")).constData()), 0);
    window->ChooseFile(Path("link.fif"));
    SaveFunctionFile(window->Ports());
    EXPECT_TRUE(QFileInfo(Path("link.fif")).isSymLink());
    // The target held two records and now holds the one saved, while the link is still a link.
    EXPECT_EQ(ReadBytes(Path("real.fif")), Bytes(window->table.Functions.data(), 1));
}

// Makes the permission bits count for this thread even when the tests run as
// root, by lowering the effective capabilities that bypass them.
class PermissionsApply {
public:
    PermissionsApply() {
        // An ordinary user is already bound by the permission bits, so there is nothing to lower
        // and nothing to restore.
        if (geteuid() != 0) {
            active_ = true;
            return;
        }
        // This version of the interface passes the capability sets as two 32-bit halves, hence the
        // arrays of two. Process id 0 means the calling thread.
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        // On failure active_ stays false, so callers must ask Active() before they rely on the
        // permission bits.
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2];
        std::memcpy(lowered, saved_, sizeof lowered);
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            // The quotient picks the half and the remainder the bit: CAP_FOWNER, number 3, is bit
            // 3 of the first half. Only the effective set is lowered; the permitted set keeps the
            // capability, which is what lets the destructor raise it again.
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        }
        active_ = syscall(SYS_capset, &header_, lowered) == 0;
        restore_ = active_;
    }
    ~PermissionsApply() {
        if (restore_) {
            syscall(SYS_capset, &header_, saved_);
        }
    }
    bool Active() const { return active_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
    // Set only when capabilities were really lowered, unlike active_, which is also true for an
    // ordinary user.
    bool restore_ = false;
};

TEST_F(FunctionFileTest, ARefusedSaveLeavesTheOldFileIntact) {
    window->Add("new");
    const std::string old = FileOf(2);
    WriteBytes(Path("list.fif"), old);
    const QByteArray folderName = QFile::encodeName(folder.path());
    const QByteArray fileName = QFile::encodeName(Path("list.fif"));
    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
    };
    // Each case takes away one permission. The second needs a check of the file itself, because in
    // a writable folder a rename could replace a read-only file without any error.
    const Case cases[] = {{"folder unwritable", 0555, 0644}, {"file read-only", 0755, 0444}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(chmod(fileName.constData(), c.fileMode), 0);
        ASSERT_EQ(chmod(folderName.constData(), c.folderMode), 0);
        {
            PermissionsApply permissions;
            if (!permissions.Active()) {
                // The skip leaves the test at once, so the folder must be made writable first or
                // its files could not be deleted.
                chmod(folderName.constData(), 0755);
                GTEST_SKIP() << "cannot make permissions apply";
            }
            window->ChooseFile(Path("list.fif"));
            ExpectSaveFails("File access denied");
        }
        // Needed by the next case and by the removal of the folder at the end. The block above has
        // closed by now, so the lowered capabilities are back.
        ASSERT_EQ(chmod(folderName.constData(), 0755), 0);
        EXPECT_EQ(ReadBytes(Path("list.fif")), old);
        EXPECT_THAT(Entries(folder.path()), ElementsAre("list.fif"));
    }
}

TEST_F(FunctionFileTest, AWriteThatFailsHalfwayLeavesTheOldFileIntact) {
    for (int i = 0; i < 3; ++i) {
        window->Add("new");
    }
    const std::string old = FileOf(1);
    WriteBytes(Path("list.fif"), old);

    // Files may grow to 300 bytes: the second record cannot be written.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, which the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Enough for the first record and 68 bytes of the second. Only the soft limit changes, because
    // an ordinary process may not raise a lowered hard limit again.
    limited.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    window->ChooseFile(Path("list.fif"));
    // The text is kept and checked later, so that the limit and the signal handler are put back
    // before any check can print or leave the test.
    std::string message;
    try {
        SaveFunctionFile(window->Ports());
    } catch (const InOutError& error) {
        message = error.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // EFBIG has no text of its own among the messages, so its number appears.
    EXPECT_EQ(message, "I/O error " + std::to_string(EFBIG));
    EXPECT_EQ(ReadBytes(Path("list.fif")), old);
    EXPECT_THAT(Entries(folder.path()), ElementsAre("list.fif"));
    EXPECT_THAT(window->log, ElementsAre("save dialog"));  // no "Файл сохранен"
}

TEST_F(FunctionFileTest, ASaveOverAFileThisUserMayNotWriteIsRefused) {
    window->Add("new");
    const std::string old = FileOf(2);
    WriteBytes(Path("list.fif"), old);
    RunInChildProcess([&] {
        // A returned reason means the change of user was not possible, and the child skips instead
        // of testing with the wrong rights.
        if (const auto why = BecomeOrdinaryUser(folder.path())) {
            GTEST_SKIP() << *why;
        }
        // chmod works only for the file's owner or a privileged process, so this also fails if the
        // child's user does not own the file.
        ASSERT_EQ(chmod(QFile::encodeName(Path("list.fif")).constData(), 0444), 0);
        window->ChooseFile(Path("list.fif"));
        ExpectSaveFails("File access denied");
        EXPECT_EQ(ReadBytes(Path("list.fif")), old);
        EXPECT_THAT(Entries(folder.path()), ElementsAre("list.fif"));
    });
}

TEST_F(FunctionFileTest, ASaveKilledBeforeItsRenameLeavesTheOldFileAndNothingElse) {
    for (int i = 0; i < 200; ++i) {
        window->Add("x+" + std::to_string(i));
    }
    const std::string old = FileOf(2);
    WriteBytes(Path("list.fif"), old);
    window->ChooseFile(Path("list.fif"));
    // Killed once every record is written, when they are flushed to disk.
    const ChildEnd end =
        RunUntilSystemCall({SYS_fsync, SYS_fdatasync}, [&] { SaveFunctionFile(window->Ports()); });
    // Shows that the save did reach a flush. Had it finished without one, the child would have
    // ended normally, and its exit code is printed to tell the two apart.
    EXPECT_TRUE(end.killed) << "exit code " << end.exitCode;
    EXPECT_EQ(ReadBytes(Path("list.fif")), old);
    // A killed process runs no cleanup, so at this point the new data must not have a name in the
    // folder yet.
    EXPECT_THAT(Entries(folder.path()), ElementsAre("list.fif"));
}

TEST_F(FunctionFileTest, ASaveOnAFullDiskSaysSoAndLeavesTheOldFile) {
    RunInChildProcess([&] {
        if (const auto why = MountSmallFileSystem(folder.path(), 64)) {
            GTEST_SKIP() << *why;
        }
        const std::string old = FileOf(100);  // 23200 bytes, and 257 records need 59624
        // Written after the mount, so that the old file takes up room on the small file system.
        WriteBytes(Path("list.fif"), old);
        // A full table makes the new file as large as it can be. The old one has to stay until the
        // new one is complete, so both need room at the same time: 23200 + 59624 = 82824 bytes.
        while (window->table.FuncCount < kFunctionCapacity) {
            window->Add("x");
        }
        window->ChooseFile(Path("list.fif"));
        ExpectSaveFails("Disk full");
        EXPECT_EQ(ReadBytes(Path("list.fif")), old);
        EXPECT_THAT(Entries(folder.path()), ElementsAre("list.fif"));
    });
}

}  // namespace
}  // namespace kurvana::testing
