// The page «Исследование» over fake controls: the selector follows the
// list, a study fills the lines and a chosen line scrolls to its point, the
// table is shown, copied and saved as CSV through the one replace-file
// routine (a read-only folder refused, nothing changed), and leaving the
// page empties it.
#include "analysis/analysis_page.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/child_process.h"
#include "tests/support/recording_ports.h"
#include "tests/support/scripted_dialogs.h"
#include "text/codepage.h"
#include "text/errors.h"

namespace kurvana {
namespace {

using Lines = std::vector<std::string>;

// The page's controls; texts are kept in UTF-8.
class FakeAnalysisPort : public AnalysisPagePort {
public:
    // Emptying the text too makes the order of the page's calls matter: a prompt set before this
    // call would be lost, and the check for it after ResetPage would fail.
    void ClearFunctionItems() override {
        items.clear();
        text.clear();  // as an editable combo box empties its edit text
    }
    // The page passes text in Windows-1251; converting it on the way in and back on the way out
    // lets the tests compare with plain UTF-8 literals.
    void AddFunctionItem(const std::string& item) override { items.push_back(Cp1251ToUtf8(item)); }
    void SetFunctionText(const std::string& t) override { text = Cp1251ToUtf8(t); }
    std::string FunctionText() const override { return ToCp1251(text); }
    // Selection and scroll target go with the lines, so a test sets the selection after the study
    // it belongs to.
    void ClearStudyList() override {
        study.clear();
        selected.reset();
        ring.reset();
    }
    void AppendStudyLine(const std::string& line) override { study.push_back(Cp1251ToUtf8(line)); }
    std::optional<int> SelectedStudyIndex() const override { return selected; }
    void ScrollToPoint(std::int32_t x, std::int32_t y) override { ring = std::pair{x, y}; }
    std::string TableFrom() const override { return ToCp1251(from); }
    std::string TableTo() const override { return ToCp1251(to); }
    std::string TableStep() const override { return ToCp1251(step); }
    // Appends without clearing, so a page that skipped ClearTableLines before a new table would
    // show both, one after the other.
    void ShowTableLines(const std::vector<std::string>& lines) override {
        for (const std::string& line : lines) {
            table.push_back(Cp1251ToUtf8(line));
        }
    }
    void ClearTableLines() override { table.clear(); }
    void SetClipboardText(const std::string& t) override { clipboard = Cp1251ToUtf8(t); }

    Lines items;
    std::string text;
    Lines study;
    std::optional<int> selected;
    std::optional<std::pair<std::int32_t, std::int32_t>> ring;
    std::string from = "-1", to = "1", step = "1";
    Lines table;
    std::string clipboard;
};

class AnalysisPageTest : public ::testing::Test {
protected:
    // The separator is the solver's own state, outside the fixture, so it is set anew before each
    // test.
    void SetUp() override {
        solver::SetDecimalSeparator(',');
        ASSERT_TRUE(directory.isValid());
    }
    void TearDown() override {
        solver::SetDecimalSeparator('\0');
        EXPECT_TRUE(dialogs.AllAnswered());
    }

    // Writes the record straight into the table, without the list routines. FuncCount is both the
    // number of listed functions and the index of the next free record.
    void Add(const std::string& expr) {
        TFuncRec& entry = functions.Functions[functions.FuncCount++];
        SetRecordText(entry.Name, "function");
        SetRecordText(entry.Expr, ToCp1251(expr));
    }
    std::string Status() const { return Cp1251ToUtf8(status.Last()); }
    QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    QTemporaryDir directory;
    ViewState view;
    FunctionTable functions;
    AnalysisState state;
    testing::RecordingStatus status;
    testing::ScriptedDialogs dialogs;
    FakeAnalysisPort port;
    // Declared last because it is built from the members above, which must exist before it and
    // outlive it.
    AnalysisPage page{state, view, functions, status, dialogs, port};
};

TEST_F(AnalysisPageTest, OffersTheListedFunctionsAndEmptiesWhenLeft) {
    Add("sin(x)");
    Add("x^3-3*x");
    page.FillSelector();
    EXPECT_EQ(port.items, (Lines{"sin(x)", "x^3-3*x"}));
    port.text = "x^3-3*x";
    page.StudyTypedText();
    page.MakeTable();
    ASSERT_FALSE(port.study.empty());
    ASSERT_FALSE(port.table.empty());

    page.ResetPage();
    EXPECT_TRUE(port.items.empty());
    EXPECT_TRUE(port.study.empty());
    EXPECT_TRUE(port.table.empty());
    EXPECT_EQ(port.text, "Выберите функцию");
    // Clearing the list has dropped the fake's selection, so an index is put back by hand: the
    // page must find that it has no point for it.
    port.selected = 0;
    page.ScrollToSelectedPoint();
    EXPECT_FALSE(port.ring) << "no stale point after leaving";
    page.FillSelector();
    EXPECT_EQ(port.items.size(), 2u) << "each function once";
}

TEST_F(AnalysisPageTest, AChosenLineScrollsToItsPointOnTheCurve) {
    port.text = "x^3-3*x";
    page.StudyTypedText();
    ASSERT_EQ(port.study.size(), 6u);
    EXPECT_EQ(port.study[4], "Минимум: x = 1; y = -2");
    EXPECT_EQ(Status(), "Нулей: 3, экстремумов: 2, перегибов: 1");
    port.selected = 4;
    page.ScrollToSelectedPoint();
    // One unit is 20 pixels and the origin lies at pixel 1000, with y growing downward: x = 1
    // gives 1000 + 20, y = -2 gives 1000 + 40.
    EXPECT_EQ(port.ring, (std::pair<std::int32_t, std::int32_t>{1020, 1040}));
    port.selected = 1;  // the maximum at (-1, 2)
    page.ScrollToSelectedPoint();
    EXPECT_EQ(port.ring, (std::pair<std::int32_t, std::int32_t>{980, 960}));

    port.ring.reset();
    port.selected.reset();
    page.ScrollToSelectedPoint();
    EXPECT_FALSE(port.ring);
    page.StudyTypedText();
    EXPECT_EQ(port.study.size(), 6u) << "a study empties the list first";
}

TEST_F(AnalysisPageTest, APointFarOffIsScrolledToTheEdgeOnItsSide) {
    // At one pixel a unit, x = 999 lies at 1000 + 999 = 1999. The row would be 1000 + 10^20, more
    // than 32 bits hold, so the largest integer stands for it. The zeros, near x = ±10^10, are
    // outside the band, which leaves one line.
    view.Edin = 1;
    port.text = "(x-999)^2-10^20";  // the minimum lies 10^20 units below
    page.StudyTypedText();
    ASSERT_EQ(port.study.size(), 1u) << Status();
    port.selected = 0;
    page.ScrollToSelectedPoint();
    ASSERT_TRUE(port.ring);
    EXPECT_EQ(port.ring->first, 1999);
    EXPECT_EQ(port.ring->second, std::numeric_limits<std::int32_t>::max());
}

TEST_F(AnalysisPageTest, TheTableIsShownCopiedAndSavedAsCsv) {
    port.text = "1/x";
    port.from = "-1";
    port.to = "1";
    port.step = "0,5";
    page.MakeTable();
    // From -1 to 1 by 0,5 makes five rows, both ends included; at x = 0 the division fails, yet
    // the row stays, with Error! as its value.
    EXPECT_EQ(port.table, (Lines{"-1 ; -1", "-0,5 ; -2", "0 ; Error!", "0,5 ; 2", "1 ; 1"}));
    EXPECT_EQ(Status(), "Строк в таблице: 5");

    page.CopyTable();
    // The rows take three forms: spaces round the semicolon on screen, a tab in the clipboard, a
    // bare semicolon in the file.
    EXPECT_EQ(port.clipboard, "-1\t-1\n-0,5\t-2\n0\tError!\n0,5\t2\n1\t1\n");
    EXPECT_EQ(Status(), "Таблица скопирована в буфер обмена");

    // The name is chosen without an extension, so the page has to add .csv itself.
    const QString chosen = directory.filePath("значения");
    dialogs.ExpectFile(testing::DialogKind::SaveFile, FileChoice{chosen, 0});
    page.SaveTable();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].confirmOverwrite);
    EXPECT_EQ(dialogs.requests[0].filters, QStringList{"Таблица значений (*.csv)"});
    EXPECT_EQ(Read(chosen + ".csv"), "-1;-1\n-0,5;-2\n0;Error!\n0,5;2\n1;1\n");
    EXPECT_EQ(Status(), "Таблица сохранена в файл " + (chosen + ".csv").toStdString());
}

TEST_F(AnalysisPageTest, AnEmptyTableIsNeitherCopiedNorSaved) {
    page.CopyTable();
    EXPECT_EQ(Status(), "Таблица пуста: нажмите «Таблица»");
    EXPECT_TRUE(port.clipboard.empty());
    // No file answer is scripted: the page has to notice the empty table before it asks for a
    // name.
    page.SaveTable();
    EXPECT_EQ(dialogs.informations, Lines{"Нечего сохранять"});

    port.text = "x";
    port.step = "0";
    page.MakeTable();
    EXPECT_TRUE(port.table.empty());
    EXPECT_EQ(Status(), "Шаг таблицы должен быть больше нуля");
    page.CopyTable();
    EXPECT_TRUE(port.clipboard.empty()) << "a refused table leaves nothing to copy";
}

TEST_F(AnalysisPageTest, ACsvIntoAReadOnlyFolderIsRefusedAndChangesNothing) {
    ASSERT_TRUE(QDir(directory.path()).mkdir("locked"));
    const QString path = directory.filePath("locked/table.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    port.text = "x";
    page.MakeTable();
    // Permission bits do not hold back a superuser, so the body first becomes an ordinary user, or
    // skips with the reason when it cannot.
    testing::RunInChildProcess([&] {
        if (const auto why = testing::BecomeOrdinaryUser(directory.path())) {
            GTEST_SKIP() << *why;
        }
        const QByteArray locked = QFile::encodeName(directory.filePath("locked"));
        // Mode 0555 forbids creating, renaming or deleting entries in the folder; the old file
        // keeps its own mode.
        ASSERT_EQ(::chmod(locked.constData(), 0555), 0);
        dialogs.ExpectFile(testing::DialogKind::SaveFile, FileChoice{path, 0});
        // EXPECT rather than ASSERT lets the body go on after a failure and give the folder its
        // write permission back, which removing its contents needs.
        EXPECT_THROW(page.SaveTable(), InOutError);
        ::chmod(locked.constData(), 0755);
        EXPECT_EQ(Read(path), "old");
        // Hidden files are listed as well, so a leftover temporary file would show even if its
        // name began with a dot.
        EXPECT_EQ(QDir(directory.filePath("locked")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"table.csv"});
        EXPECT_NE(Status(), "Таблица сохранена в файл " + path.toStdString());
    });
}

}  // namespace
}  // namespace kurvana
