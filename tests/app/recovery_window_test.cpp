// The list kept through a crash, in the real window: written after every
// change, gone after a clean exit; a crashed run's list is offered at start,
// before the file named on the command line, and loaded as «Открыть» loads a
// file, as a step that can be taken back.
#include <cstring>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QUndoStack>

#include "function_list/function_file.h"
#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

// Runs the main window against a recovery folder inside the test's temporary directory, with its
// questions answered from a script. A test that needs a crash first plants the files such a run
// leaves, then starts recovery, scripts the answers and only then makes the offer, since the offer
// asks at once. The lists are compared as raw record bytes between the window's table and the file
// on disk, after a flush so that no change is still waiting to be written.
class RecoveryWindowTest : public MainFormTest {
protected:
    // The folder lies one level below "state", so a test can block its creation by putting a plain
    // file under that name.
    QString Folder() const { return directory_.filePath("state/Kurvana3"); }
    // Hidden files are counted too, so a leftover of either kind shows up, and sorting by name
    // gives the comparisons a fixed order.
    QStringList Entries() const {
        return QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Does not make the offer: the tests call OfferRecovery themselves, once the answers are
    // scripted.
    TMainForm& StartWithRecovery() {
        Start();
        form_->StartRecovery(Folder());
        return *form_;
    }
    // What a run that crashed leaves: its list, and its lock file, free.
    std::string PlantCrashedList(const std::vector<std::string>& expressions) {
        std::vector<TFuncRec> records(expressions.size());
        for (std::size_t k = 0; k < expressions.size(); ++k) {
            SetRecordText(records[k].Name, "function");
            SetRecordText(records[k].Expr, expressions[k]);
            records[k].Color = 0x00FF00FF;
            // Widths run 1, 2 and so on, so records that changed places would differ in more than
            // their formulas.
            records[k].Width = static_cast<std::int32_t>(k + 1);
            // Fills the bytes no control shows, so that a byte-for-byte comparison also proves
            // that these survive loading and saving.
            std::memset(records[k].Reserved, 0x77, sizeof records[k].Reserved);
        }
        QDir().mkpath(Folder());
        // The lock and the list share a base name, which is how the window's own pair is named
        // too. It is written as a plain file that no process holds.
        WriteBytes(Folder() + "/kurvana3-4242-1.lock", "4242\n");
        WriteFunctionFile(Folder() + "/kurvana3-4242-1.fif", records);
        return ReadBytes(Folder() + "/kurvana3-4242-1.fif");
    }
    // Takes only the FuncCount records in use, not the whole table. The recovery file is these
    // records back to back with no header, so the two can be compared directly.
    std::string TableBytes() {
        return std::string(reinterpret_cast<const char*>(form_->Table().Functions.data()),
                           sizeof(TFuncRec) * static_cast<std::size_t>(form_->Table().FuncCount));
    }
};

TEST_F(RecoveryWindowTest, TheListIsWrittenAfterEveryChangeAndACleanExitRemovesIt) {
    StartWithRecovery();
    const QString path = form_->Recovery().RecoveryPath();
    Build("x");
    Build("sin(x)", kRed, "4");
    form_->Recovery().Flush();
    EXPECT_EQ(ReadBytes(path), TableBytes());
    Find<QListWidget>("FunctionList")->setCurrentRow(0);
    Click("DeleteSelected");
    form_->Recovery().Flush();
    EXPECT_EQ(ReadBytes(path), TableBytes()) << "one record left";
    Find<QAction>("MUndo")->trigger();
    form_->Recovery().Flush();
    // The size is written out as 2 records of 232 bytes, 464 in all, so a change in the record's
    // layout would fail here as well.
    EXPECT_EQ(ReadBytes(path).size(), 2 * 232u) << "an undo is a change too";

    dialogs_.ExpectExitQuestion(ExitAnswer::Exit);
    form_->close();
    // Both the list and the lock must be gone, or the next start would take this run for a crashed
    // one.
    EXPECT_TRUE(Entries().isEmpty()) << Entries().join(' ').toStdString();
}

TEST_F(RecoveryWindowTest, ACrashedRunsListIsOfferedFirstAndLoadedByteForByteAsAStep) {
    const std::string crashed = PlantCrashedList({"x^2", "cos(x)"});
    StartWithRecovery();
    std::vector<std::string> log;
    dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNo,
                            "Программа была закрыта аварийно. Восстановить список функций (2)?",
                            Answer::Yes);
    const QString startFile = directory_.filePath("start");
    {
        std::vector<TFuncRec> one(1);
        SetRecordText(one[0].Expr, "1");
        WriteFunctionFile(startFile, one);
    }
    // Opening the start file finds the two recovered functions already in the list, so it has to
    // ask about them. Cancel leaves them as they are, which the later checks rely on.
    dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNoCancel, "Оставить предыдущие функции?",
                            Answer::Cancel);
    // As the program starts with a file named: the question comes first.
    form_->OfferRecovery();
    EXPECT_EQ(ListLines(), (QStringList{"y=x^2", "y=cos(x)"}));
    EXPECT_EQ(TableBytes(), crashed);
    // With the origin at pixel 1000;1000 and 20 pixels to a unit, the point 1;1 lies at 1020;980.
    // The colour is the one planted in the record.
    EXPECT_EQ(Pixel(1020, 980), 0x00FF00FF) << "x^2 at x = 1 is drawn";
    form_->OpenFunctionFile(startFile);
    EXPECT_TRUE(dialogs_.AllAnswered());
    EXPECT_TRUE(form_->RecentFilePaths().isEmpty()) << "a crashed run's list is no recent file";

    // The recovered list now belongs to this run: its own file holds the same bytes, and the
    // crashed run's two files are gone from the folder.
    form_->Recovery().Flush();
    EXPECT_EQ(
        Entries(),
        (QStringList{QFileInfo(form_->Recovery().RecoveryPath()).fileName(),
                     QFileInfo(form_->Recovery().RecoveryPath()).completeBaseName() + ".lock"}));
    EXPECT_EQ(ReadBytes(form_->Recovery().RecoveryPath()), crashed);

    // The ampersand that marks the menu shortcut is taken out before comparing. The step named is
    // the recovery, so the cancelled opening added none of its own.
    EXPECT_EQ(Find<QAction>("MUndo")->text().remove(QLatin1Char('&')),
              "Отменить восстановление списка функций");
    Find<QAction>("MUndo")->trigger();
    EXPECT_TRUE(ListLines().isEmpty());
}

TEST_F(RecoveryWindowTest, NoForgetsTheCrashedList) {
    PlantCrashedList({"x"});
    StartWithRecovery();
    dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNo,
                            "Программа была закрыта аварийно. Восстановить список функций (1)?",
                            Answer::No);
    form_->OfferRecovery();
    EXPECT_TRUE(ListLines().isEmpty());
    // The planted list and lock are both removed, and the window's empty list has left no file.
    EXPECT_EQ(Entries().size(), 1) << "only the window's own lock file";
}

TEST_F(RecoveryWindowTest, AnUnreadableListIsReportedOnceAndKeptAside) {
    PlantCrashedList({"x"});
    // Replaces the planted list with 11 bytes, less than a single record, while its lock stays as
    // it was.
    WriteBytes(Folder() + "/kurvana3-4242-1.fif", "not records");
    StartWithRecovery();
    form_->OfferRecovery();
    ASSERT_EQ(dialogs_.informations.size(), 1u);
    EXPECT_NE(dialogs_.informations[0].find("не удалось прочитать"), std::string::npos);
    EXPECT_EQ(ReadBytes(Folder() + "/kurvana3-4242-1.fif.unreadable"), "not records");
    // The list now lies under another name, so a second offer finds nothing to read and reports
    // nothing more.
    form_->OfferRecovery();
    EXPECT_EQ(dialogs_.informations.size(), 1u);
}

TEST_F(RecoveryWindowTest, AFolderThatCannotBeUsedIsReportedAndTheWindowWorksOn) {
    // A plain file stands where the parent folder would be, so the recovery folder cannot be made.
    WriteBytes(directory_.filePath("state"), "a file where the folder would be");
    StartWithRecovery();
    ASSERT_EQ(dialogs_.informations.size(), 1u);
    EXPECT_NE(dialogs_.informations[0].find("не удалось подготовить"), std::string::npos);
    EXPECT_FALSE(form_->Recovery().Started());
    // The offer must be harmless when recovery never started: no question is scripted here, and
    // building a function still works after it.
    form_->OfferRecovery();
    Build("x");
    EXPECT_EQ(ListLines(), QStringList{"y=x"});
}

}  // namespace
}  // namespace kurvana::testing
