// Opening function files without the open dialog: the file named at start
// and «Файл» → «Недавние файлы», in the real window.
#include <gtest/gtest.h>

#include <cstdio>
#include <span>

#include <QFileInfo>
#include <QMenu>

#include "function_list/function_file.h"
#include "function_list/function_table.h"
#include "main_form_fixture.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

// A session here saves its lists through the real menu command, so the tests open files the
// program itself wrote. The folder and the stored settings outlive form_, so resetting it and
// calling Start again plays a second run of the program.
class FileOpeningTest : public MainFormTest {
protected:
    // Builds the functions and saves them under the name through «Сохранить».
    QString SaveList(const QString& name, const QStringList& expressions) {
        // Build adds to the list already there, so a second SaveList in one test writes the
        // earlier functions as well.
        for (const QString& expression : expressions) {
            Build(expression);
        }
        const QString path = directory_.filePath(name);
        // The answer has to be queued before Trigger, which asks for the file name while it runs.
        // The name goes in without an extension and saving adds ".fif", hence the longer path
        // returned.
        dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{path, 0});
        Trigger("MSave");
        return path + ".fif";
    }
    QMenu* RecentMenu() { return Find<QMenu>("MRecentFiles"); }
    QStringList RecentCaptions() {
        QStringList captions;
        for (const QAction* action : RecentMenu()->actions()) {
            captions << action->text();
        }
        return captions;
    }
};

TEST_F(FileOpeningTest, AFileNamedAtStartIsLoadedIntoTheEmptyList) {
    Start();
    const QString path = SaveList("start", {"x", "sin(x)"});
    // The first window goes away with its functions, so the lines checked below can come from
    // nowhere but the file.
    form_.reset();

    Start();
    form_->OpenFunctionFile(path);
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=sin(x)"}));
    EXPECT_EQ(StatusText(), "Данные из файла загружены");
    // The origin is at (1000, 1000) and a unit is 20 pixels, so the point (2, 2) is column 1000 +
    // 40, row 1000 - 40.
    EXPECT_EQ(Pixel(1040, 960), clBlack);  // y=x at x=2
    EXPECT_EQ(form_->RecentFilePaths(), QStringList{path});
}

TEST_F(FileOpeningTest, AFileThatCannotBeReadIsReportedAndTheListStaysEmpty) {
    Start();
    form_->OpenFunctionFile(directory_.filePath("missing.fif"));
    EXPECT_EQ(dialogs_.reports, std::vector<std::string>{"File not found."});
    dialogs_.reports.clear();
    EXPECT_TRUE(ListLines().isEmpty());
    // A file that failed to load leaves no recent entry, and with no entries the menu stays
    // disabled.
    EXPECT_TRUE(form_->RecentFilePaths().isEmpty());
    EXPECT_FALSE(RecentMenu()->isEnabled());
}

TEST_F(FileOpeningTest, TheRecentFilesMenuOpensTheLatestFilesAsTheOpenCommandDoes) {
    Start();
    EXPECT_FALSE(RecentMenu()->isEnabled());
    const QString first = SaveList("first", {"x"});
    const QString second = SaveList("second", {"x^2"});
    ASSERT_TRUE(RecentMenu()->isEnabled());
    // The newest file comes first, and the number is the place in the menu, not a part of the
    // entry.
    EXPECT_EQ(RecentCaptions(), (QStringList{"&1 " + second, "&2 " + first}));

    // The list holds functions by now, so opening asks about them first. The answer No drops them,
    // which leaves the one line of the first file.
    dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNoCancel, "Оставить предыдущие функции?",
                            Answer::No);
    RecentMenu()->actions().at(1)->trigger();
    EXPECT_EQ(ListLines(), QStringList{"y=x"});
    EXPECT_EQ(StatusText(), "Данные из файла загружены");
    // Opening a listed file moves its entry to the front instead of adding a second one, and the
    // numbers are given out anew.
    EXPECT_EQ(RecentCaptions(), (QStringList{"&1 " + first, "&2 " + second}));

    // The list outlives the window: the next start offers it again.
    form_.reset();
    Start();
    EXPECT_EQ(form_->RecentFilePaths(), (QStringList{first, second}));
}

TEST_F(FileOpeningTest, AMissingRecentFileIsDroppedFromTheListWithAMessage) {
    Start();
    const QString kept = SaveList("kept", {"x"});
    const QString gone = SaveList("gone", {"x^2"});
    ASSERT_TRUE(QFile::remove(gone));

    // Entry 0 is the file saved last, the one just removed. The list is not empty, yet no question
    // about keeping the functions is scripted: the missing file is noticed before that.
    RecentMenu()->actions().at(0)->trigger();
    EXPECT_EQ(dialogs_.informations,
              std::vector<std::string>{"Файл " + gone.toStdString() +
                                       " не найден и убран из списка недавних файлов."});
    EXPECT_EQ(RecentCaptions(), QStringList{"&1 " + kept});
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=x^2"}));  // nothing else changed
    EXPECT_FALSE(SettingsText().contains("gone"));
}

TEST_F(FileOpeningTest, AnAmpersandInAFileNameIsShownAsItIs) {
    Start();
    const QString path = SaveList("a&b", {"x"});
    // In a Qt menu text a single & marks the shortcut letter and && shows one &. So the path's own
    // & is doubled while the one before the number stays single.
    EXPECT_EQ(RecentCaptions(), QStringList{"&1 " + QString(path).replace("&", "&&")});
}

// A name on the command line, as the system's bytes.
struct CommandLineNameCase {
    const char* name;
    const char* bytes;
    // True for names that are not valid UTF-8.
    bool refused;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const CommandLineNameCase& param, std::ostream* out) {
    *out << param.name;
}

class CommandLineNameTest : public FileOpeningTest,
                            public ::testing::WithParamInterface<CommandLineNameCase> {
protected:
    // AddFunction reports to a list as well as filling the table. This one ignores the reports, so
    // a table can be made without a window.
    class NoList : public ListMirror {
    public:
        void AppendLine(const std::string&) override {}
        void RemoveLine(int) override {}
        std::optional<int> SelectedIndex() const override { return std::nullopt; }
    };

    // A function file of one function under the name's very bytes.
    void MakeFunctionFile(const std::string& nativePath, const std::string& expression) {
        FunctionTable table;
        NoList list;
        ASSERT_TRUE(AddFunction(table, list, "function", expression, clBlack, 1));
        // The file is written under a plain name and then renamed through the C call, because a
        // QString cannot carry bytes that are not UTF-8.
        const QString staging = directory_.filePath("staging");
        WriteFunctionFile(staging, std::span(table.Functions.data(), 1));
        ASSERT_EQ(::rename(QFile::encodeName(staging).constData(), nativePath.c_str()), 0)
            << nativePath;
    }
};

// Beside the named file lies the one its name's Unicode form names (for a
// name that is not UTF-8, each bad byte as U+FFFD): the file a lossy
// conversion of the name would reach instead.
TEST_P(CommandLineNameTest, ANameReachesItsOwnFileOrIsRefusedNeverAnother) {
    const std::string folder = QFile::encodeName(directory_.path()).toStdString() + "/";
    const std::string own = folder + GetParam().bytes;
    // Valid UTF-8 survives the round trip unchanged, and then there is no second file to make. The
    // byte FF comes back as EF BF BD, a different name.
    const std::string other =
        QFile::encodeName(QFile::decodeName(QByteArray::fromStdString(own))).toStdString();
    MakeFunctionFile(own, "x+1");
    if (other != own) {
        // The expressions differ, so the line in the list tells which of the two files was opened.
        MakeFunctionFile(other, "x+2");
    }
    Start();
    form_->OpenCommandLineFile(own);
    if (GetParam().refused) {
        EXPECT_EQ(dialogs_.reports, std::vector<std::string>{"Invalid filename."});
        dialogs_.reports.clear();
        EXPECT_TRUE(ListLines().isEmpty());
        EXPECT_TRUE(form_->RecentFilePaths().isEmpty());
    } else {
        EXPECT_EQ(ListLines(), QStringList{"y=x+1"});
        EXPECT_EQ(StatusText(), "Данные из файла загружены");
        EXPECT_EQ(form_->RecentFilePaths(), QStringList{QString::fromUtf8(own)});
    }
}

// D0 opens a two-byte sequence, but a dot follows it; ED A0 80 would encode the surrogate U+D800,
// which UTF-8 forbids. The newline and the leading minus are valid in a name and have to be taken
// literally.
INSTANTIATE_TEST_SUITE_P(Names, CommandLineNameTest,
                         ::testing::Values(CommandLineNameCase{"NotUtf8", "f\xff.fif", true},
                                           CommandLineNameCase{"Utf8Truncated", "f\xd0.fif", true},
                                           CommandLineNameCase{"EncodedSurrogate",
                                                               "f\xed\xa0\x80.fif", true},
                                           CommandLineNameCase{"Utf8", "графики.fif", false},
                                           CommandLineNameCase{"Newline", "two\nlines.fif", false},
                                           CommandLineNameCase{"LeadingMinus", "-x.fif", false}),
                         kurvana::testing::CaseName{});

}  // namespace
}  // namespace kurvana::testing
