// The list as a desktop program's document: «Сохранить» and «Открыть» write
// and read it as a function file, added to the list or replacing it; the
// title names the function file, with «*» once the list differs from it;
// «Сохранить» offers that file; the exit question offers «Сохранить…» while
// the list has changes no file holds; a file that is no function file leaves
// everything as it was.
#include <QFileInfo>
#include <QListWidget>

#include "function_list/function_file.h"
#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

// Runs the save, open and exit commands of the main window against scripted dialogs and real files
// in the test's directory, then checks the list, the title, the status line and the messages
// shown. Each dialog answer is queued before the command that asks for it, because the command
// runs the dialog before it returns. The expected file sizes rest on a record of 232 bytes with
// nothing before or after the records.
const QString kCaption = QStringLiteral("Kurvana 3.0.1");

class DocumentTest : public MainFormTest {
protected:
    QString Title() { return form_->windowTitle(); }
    QString Named(const QString& name) { return kCaption + QStringLiteral(" — ") + name; }

    // «Сохранить» with the name chosen in the dialog; the path written.
    QString SaveAs(const QString& name) {
        const QString path = directory_.filePath(name);
        dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{path, 0});
        Trigger("MSave");
        // The dialog's name may lack the extension; the returned path carries it, so it can be
        // passed to OpenFile or compared with a later dialog's initial path.
        return FunctionFileName(path);
    }
    // «Открыть» with the file chosen, and the answer to keeping the list
    // when one is asked for.
    void OpenFile(const QString& path, std::optional<Answer> keep = std::nullopt) {
        dialogs_.ExpectFile(ScriptedDialogs::Kind::OpenFile, FileChoice{path, 0});
        // Opening into an empty list asks nothing, so tests that start a new form first leave the
        // answer out.
        if (keep) {
            dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNoCancel,
                                    "Оставить предыдущие функции?", *keep);
        }
        Trigger("MOpen");
    }
    // The delete button works on the chosen row, so the row is set first.
    void DeleteLine(int row) {
        Find<QListWidget>("FunctionList")->setCurrentRow(row);
        Click("DeleteSelected");
    }
};

TEST_F(DocumentTest, TheFunctionFileIsSavedAndLoadedThroughTheMenu) {
    Start();
    // With an empty list the command ends in a message; no file dialog is queued because none is
    // opened.
    Trigger("MSave");
    EXPECT_EQ(dialogs_.informations, std::vector<std::string>{"Нечего сохранять"});
    Build("x", kBlue);
    Build("x^2", kRed, "4");
    const QString path = directory_.filePath("list");
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{path, 0});
    Trigger("MSave");
    EXPECT_EQ(StatusText(), "Файл сохранен");
    // One record for each of the two functions, 464 bytes in all, in a file whose extension was
    // added to the chosen name.
    EXPECT_EQ(QFileInfo(path + ".fif").size(), 2 * 232);

    dialogs_.ExpectFile(ScriptedDialogs::Kind::OpenFile, FileChoice{path + ".fif", 0});
    // Yes keeps the two listed functions and appends the same two from the file, giving four
    // lines.
    dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNoCancel, "Оставить предыдущие функции?",
                            Answer::Yes);
    Trigger("MOpen");
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=x^2", "y=x", "y=x^2"}));
    EXPECT_EQ(StatusText(), "Данные из файла добавлены");

    dialogs_.ExpectFile(ScriptedDialogs::Kind::OpenFile, FileChoice{path + ".fif", 0});
    // No drops all four lines first, so only the file's two remain.
    dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNoCancel, "Оставить предыдущие функции?",
                            Answer::No);
    Trigger("MOpen");
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=x^2"}));
    EXPECT_EQ(StatusText(), "Данные из файла загружены");
    EXPECT_EQ(form_->Table().Functions[1].Width, 4);
    // Column 1040 is x = 2 and row 920 is y = 4, a point of x^2; the blue y=x passes 40 pixels
    // lower there, so red can only come from the reloaded curve.
    EXPECT_EQ(Pixel(1040, 920), clRed);
}

TEST_F(DocumentTest, TheTitleNamesTheFileAndMarksAListThatDiffersFromIt) {
    Start();
    EXPECT_EQ(Title(), kCaption);
    Build(QStringLiteral("x"));
    EXPECT_EQ(Title(), kCaption) << "a list of no file";

    const QString path = SaveAs(QStringLiteral("list"));
    EXPECT_EQ(Title(), Named("list.fif"));
    Build(QStringLiteral("x^2"));
    EXPECT_EQ(Title(), Named("list.fif*"));
    // Removing the added function must clear the star, so the mark has to come from comparing the
    // list with the file's content; a flag set by every edit would fail here.
    DeleteLine(1);
    EXPECT_EQ(Title(), Named("list.fif")) << "the list holds what the file holds again";
    Build(QStringLiteral("sin(x)"));

    // «Сохранить» offers the file the list belongs to.
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{path, 0});
    Trigger("MSave");
    EXPECT_EQ(dialogs_.requests.back().initialPath, path);
    EXPECT_EQ(Title(), Named("list.fif"));

    // A new form starts with an empty list, so the lines checked below can only come from the
    // file.
    form_.reset();
    Start();
    OpenFile(path);
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=sin(x)"}));
    EXPECT_EQ(Title(), Named("list.fif"));
    EXPECT_FALSE(form_->HasChangesNotInFile());
}

TEST_F(DocumentTest, AFileAppendedLeavesTheListToItsFileAndAReplacingOneTakesIt) {
    Start();
    Build(QStringLiteral("x"));
    const QString first = SaveAs(QStringLiteral("first"));
    Build(QStringLiteral("x^2"));
    const QString second = SaveAs(QStringLiteral("second"));
    EXPECT_EQ(Title(), Named("second.fif"));

    // The list of x and x^2 belongs to the second file; appending the first file's x makes three
    // lines, which that file no longer matches, so its name stays and gains a star.
    OpenFile(first, Answer::Yes);
    EXPECT_EQ(ListLines().size(), 3);
    EXPECT_EQ(Title(), Named("second.fif*"));
    EXPECT_TRUE(form_->HasChangesNotInFile());

    // Replacing gives the list exactly the first file's content, so the title takes that name
    // without a star.
    OpenFile(first, Answer::No);
    EXPECT_EQ(ListLines(), QStringList{"y=x"});
    EXPECT_EQ(Title(), Named("first.fif"));
}

TEST_F(DocumentTest, AFileThatIsNoFunctionFileLeavesListPictureStatusAndTitleAsTheyWere) {
    Start();
    Build(QStringLiteral("x"), kRed);
    Build(QStringLiteral("x^2"), kGreen);
    SaveAs(QStringLiteral("list"));
    const QString notes = directory_.filePath(QStringLiteral("notes.fif"));
    {
        // The inner block closes the file, which writes out its buffer before the form reads it.
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each round writes 36 bytes in UTF-8, so the file has 1440, more than six records' worth:
        // it can't be refused merely for being too short.
        for (int k = 0; k < 40; ++k) {
            file.write("y=sin(x)\nна обороте: y=x^2\n");
        }
    }
    // Picture, status and title are taken before the attempt, so that any trace the refused file
    // leaves shows up as a difference.
    const QImage picture = form_->Plot().GetCanvas().Image().copy();
    const QString status = StatusText();
    const QString title = Title();

    OpenFile(notes);  // no question: the file is refused before it
    EXPECT_EQ(dialogs_.errors,
              std::vector<std::string>{"Файл «notes.fif» не является файлом функций."});
    EXPECT_TRUE(dialogs_.asked.empty());
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=x^2"}));
    EXPECT_EQ(form_->Plot().GetCanvas().Image(), picture);
    EXPECT_EQ(StatusText(), status);
    EXPECT_EQ(Title(), title);
    EXPECT_FALSE(form_->RecentFilePaths().contains(notes));
}

TEST_F(DocumentTest, AFileCutInItsLastRecordLoadsItsWholeRecordsAndSaysSo) {
    Start();
    Build(QStringLiteral("x"));
    Build(QStringLiteral("-x"));
    const QString path = SaveAs(QStringLiteral("cut"));
    // Keeps the first record whole and 10 bytes of the second, the same 10 that the message below
    // reports as unread.
    ASSERT_TRUE(QFile::resize(path, 232 + 10));
    form_.reset();
    Start();
    OpenFile(path);
    EXPECT_EQ(ListLines(), QStringList{"y=x"});
    EXPECT_EQ(StatusText(), "Данные из файла загружены");
    EXPECT_EQ(dialogs_.informations,
              std::vector<std::string>{"Конец файла «cut.fif» повреждён: 10 байт не прочитаны."});
}

TEST_F(DocumentTest, SaveOnExitSavesFirstAndClosesOnlyOnceTheListIsInAFile) {
    Start();
    Build(QStringLiteral("x"));
    // Choosing to save leads straight to the file dialog, so both answers are queued; cancelling
    // the second must also call off the exit, or the list would be lost.
    dialogs_.ExpectExitQuestion(ExitAnswer::SaveFirst);
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, std::nullopt);  // cancelled
    Trigger("MExit");
    EXPECT_TRUE(form_->isVisible());

    const QString path = directory_.filePath(QStringLiteral("on-exit"));
    // The form is still open after the cancelled attempt, so the same command can run again, this
    // time with a name to save under.
    dialogs_.ExpectExitQuestion(ExitAnswer::SaveFirst);
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{path, 0});
    Trigger("MExit");
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(QFileInfo(path + ".fif").size(), 232);
}

TEST_F(DocumentTest, AListThatIsInItsFileGetsThePlainQuestion) {
    Start();
    Build(QStringLiteral("x"));
    SaveAs(QStringLiteral("list"));
    // The question expected here is the one with two answers, since saving first would have
    // nothing to add.
    dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNo, "Вы действительно хотите выйти?",
                            Answer::No);
    Trigger("MExit");
    EXPECT_TRUE(form_->isVisible());
}

}  // namespace
}  // namespace kurvana::testing
