// «Правка» → «Отменить» and «Повторить» in the real window: every command
// that changes the list or the view is one step, which puts the list (its
// records byte for byte, lines and selection), the view and the options
// page back exactly, and redraws; at most 100 steps; a stopped redraw still
// leaves its step.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>

#include "function_list/function_file.h"
#include "main_form_fixture.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

using kurvana::testing::PrintTo;

// Everything a step must put back, and what shows it.
struct WindowState {
    std::string records;  // all 257 slots
    int count = 0;
    QStringList lines;
    int selectedRow = -1;
    ViewSnapshot view;
    QString edinText;
    QString zenaText;
    std::vector<bool> styles;
    int gridColorIndex = -1;
    QImage canvas;

    // Memberwise comparison in the order of declaration, so a field added to the struct is
    // compared without further work. QImage compares pixels, so two pictures drawn separately can
    // be equal.
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// The lambdas of the case table are not members of the fixture and reach the window through an
// UndoTest&, so whatever they call has to be public here.
class UndoTest : public MainFormTest {
public:
    // For the case table.
    using MainFormTest::Build;
    using MainFormTest::Click;
    using MainFormTest::dialogs_;
    using MainFormTest::Find;
    using MainFormTest::form_;
    using MainFormTest::Trigger;
    using MainFormTest::Type;

    // Takes the table, the widgets and the picture separately. An undo that restores the view but
    // leaves old text in EdinEdit, or the wrong radio button checked, therefore fails the
    // comparison.
    WindowState State() {
        WindowState state;
        const FunctionTable& table = form_->Table();
        // Raw bytes of the whole array, not just the first FuncCount records, so leftovers in the
        // slots behind the list count as a difference too.
        state.records.assign(reinterpret_cast<const char*>(table.Functions.data()),
                             sizeof(TFuncRec) * table.Functions.size());
        state.count = table.FuncCount;
        state.lines = ListLines();
        const auto selected = Find<QListWidget>("FunctionList")->selectedItems();
        // Reads the selection rather than the current row, since a list can have a current row
        // with nothing selected. -1 stands for no selection.
        state.selectedRow =
            selected.isEmpty() ? -1 : Find<QListWidget>("FunctionList")->row(selected.front());
        state.view = ViewSnapshot{form_->View(), form_->Grid()};
        state.edinText = Find<QLineEdit>("EdinEdit")->text();
        state.zenaText = Find<QLineEdit>("ZenaEdit")->text();
        for (const char* name : {"style1", "style2", "style4"}) {
            state.styles.push_back(Find<QRadioButton>(name)->isChecked());
        }
        state.gridColorIndex = Find<QComboBox>("GridColor")->currentIndex();
        // A deep copy, so that a later redraw of the canvas cannot alter a state already taken.
        state.canvas = form_->Plot().GetCanvas().Image().copy();
        return state;
    }

    // The form's own stack. Its count() includes steps that are undone but can still be redone;
    // index() tells how many are in effect.
    QUndoStack& Stack() { return form_->UndoStack(); }
    QAction* UndoAction() { return Find<QAction>("MUndo"); }
    QAction* RedoAction() { return Find<QAction>("MRedo"); }

    // A function file of the expressions, each in colour Blue, width 2.
    QString WriteList(const char* name, const std::vector<std::string>& expressions) {
        std::vector<TFuncRec> records(expressions.size());
        for (std::size_t k = 0; k < expressions.size(); ++k) {
            SetRecordText(records[k].Name, "function");
            SetRecordText(records[k].Expr, expressions[k]);
            records[k].Color = clBlue;
            records[k].Width = 2;
            // A nonzero filler, so that a record rebuilt from its texts, colour and width instead
            // of being copied whole can be told apart in State().
            std::memset(records[k].Reserved, 0x5A, sizeof records[k].Reserved);
        }
        const QString path = directory_.filePath(QString::fromUtf8(name));
        WriteFunctionFile(path, records);
        return path;
    }
    void Select(int row) { Find<QListWidget>("FunctionList")->setCurrentRow(row); }
    // Uses a key press because it makes the closed box emit activated, as a user's choice does;
    // setCurrentIndex would not. The page is switched first because a widget on a hidden page
    // cannot take the focus. The key must lead to another entry, or the case fails as having
    // changed nothing.
    void PickGridColor(Qt::Key key) {
        Find<QTabWidget>("MultiPages")->setCurrentIndex(1);
        auto* colours = Find<QComboBox>("GridColor");
        colours->setFocus();
        QTest::keyClick(colours, key);
    }
};

// The functions take the fixture as an argument because the table is built before any fixture
// exists. setup may leave any number of steps behind; act must change something in WindowState and
// add exactly one step.
struct StepCase {
    const char* name;
    std::function<void(UndoTest&)> setup;
    std::function<void(UndoTest&)> act;
    const char* step;  // the step's name in the menu and the status line
};

class UndoStepTest : public UndoTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(UndoStepTest, UndoPutsBackTheStateBeforeAndRedoTheStateAfter) {
    const StepCase& c = GetParam();
    Start();
    c.setup(*this);
    // The baseline is taken after setup, whose own commands are steps as well: three after
    // BuildThree, none for an empty setup.
    const int steps = Stack().count();
    const WindowState before = State();
    c.act(*this);
    const WindowState after = State();
    // Stops here, because with two equal states the undo and redo checks below would pass without
    // proving anything.
    ASSERT_FALSE(after == before) << "the command changed nothing";
    ASSERT_EQ(Stack().count(), steps + 1) << "one step";
    const QString step = QString::fromUtf8(c.step);
    // The ampersand marking the menu's access key is taken out, so that the bare text is compared.
    EXPECT_EQ(UndoAction()->text().remove(QLatin1Char('&')), QStringLiteral("Отменить ") + step);

    UndoAction()->trigger();
    EXPECT_TRUE(State() == before) << "undo gives back the list, the view and the picture";
    // AFileNamedAtStart is the one case that begins with an empty list; for it the status line
    // after the undo is not checked.
    if (before.count != 0) {
        EXPECT_EQ(StatusText(), QStringLiteral("Отменено: ") + step);
    }
    EXPECT_EQ(RedoAction()->text().remove(QLatin1Char('&')), QStringLiteral("Повторить ") + step);

    RedoAction()->trigger();
    EXPECT_TRUE(State() == after) << "redo gives back the state after the command";
    EXPECT_EQ(StatusText(), QStringLiteral("Повторено: ") + step);
    // Undo and redo move the index and push nothing. If filling the fields again during the redo
    // had set off a command of its own, the count would be steps + 2.
    EXPECT_EQ(Stack().count(), steps + 1);
}

// Three functions that differ in formula, with the second and third also given their own colour
// and width, so a record put back in the wrong slot shows up. Rows are counted from 0: x, 1+x,
// x^2.
void BuildThree(UndoTest& test) {
    test.Build("x");
    test.Build("1+x", kGreen, "3");
    test.Build("x^2", kRed, "2");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UndoStepTest,
    ::testing::Values(
        StepCase{"Build", [](UndoTest& t) { t.Build("x"); },
                 [](UndoTest& t) { t.Build("sin(x)", kRed, "3"); }, "построение графика"},
        StepCase{"DeleteTheSelectedMiddleOfThree",
                 [](UndoTest& t) {
                     BuildThree(t);
                     // The middle row has neighbours on both sides, so the undo has to insert the
                     // record between them and select row 1 again, not just append it.
                     t.Select(1);
                 },
                 [](UndoTest& t) { t.Click("DeleteSelected"); }, "удаление функции"},
        StepCase{"OpenAppending", [](UndoTest& t) { t.Build("x"); },
                 [](UndoTest& t) {
                     // Both answers are queued before the command, which asks for them while it
                     // runs: first the file, then whether to keep the functions already listed.
                     t.dialogs_.ExpectFile(ScriptedDialogs::Kind::OpenFile,
                                           FileChoice{t.WriteList("a.fif", {"cos(x)"}), 0});
                     t.dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNoCancel,
                                               "Оставить предыдущие функции?", Answer::Yes);
                     t.Trigger("MOpen");
                 },
                 "открытие файла функций"},
        StepCase{"OpenReplacing", BuildThree,
                 [](UndoTest& t) {
                     t.dialogs_.ExpectFile(ScriptedDialogs::Kind::OpenFile,
                                           FileChoice{t.WriteList("a.fif", {"cos(x)"}), 0});
                     // With No the three functions give way to the one in the file, so a single
                     // undo has to bring back all three.
                     t.dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNoCancel,
                                               "Оставить предыдущие функции?", Answer::No);
                     t.Trigger("MOpen");
                 },
                 "открытие файла функций"},
        StepCase{"AFileNamedAtStart", [](UndoTest&) {},
                 [](UndoTest& t) {
                     // Called directly, without the menu, so no file dialog is scripted; and with
                     // the list empty no question is either.
                     t.form_->OpenFunctionFile(t.WriteList("a.fif", {"x", "1"}));
                 },
                 "открытие файла при запуске"},
        StepCase{"ARecentFile",
                 [](UndoTest& t) { t.form_->OpenFunctionFile(t.WriteList("a.fif", {"x"})); },
                 [](UndoTest& t) {
                     t.dialogs_.ExpectQuestion(ScriptedDialogs::Kind::YesNoCancel,
                                               "Оставить предыдущие функции?", Answer::Yes);
                     // The setup opened a.fif, which made it the first recent entry. Choosing it
                     // again meets a list that is no longer empty, hence the question above.
                     t.Find<QMenu>("MRecentFiles")->actions().at(0)->trigger();
                 },
                 "открытие недавнего файла"},
        StepCase{"Edin", [](UndoTest& t) { t.Build("sin(x)"); },
                 [](UndoTest& t) {
                     // Typing alone adds no step; the click on EdinRefresh does. The field's text
                     // belongs to the state, so the undo must turn 40 back into the earlier text.
                     t.Type("EdinEdit", "40");
                     t.Click("EdinRefresh");
                 },
                 "изменение единичного отрезка"},
        StepCase{"Zena", [](UndoTest& t) { t.Build("sin(x)"); },
                 [](UndoTest& t) {
                     t.Type("ZenaEdit", "2");
                     t.Click("ZenaRefresh");
                 },
                 "изменение цены деления"},
        StepCase{"GridStyle", [](UndoTest& t) { t.Build("sin(x)"); },
                 [](UndoTest& t) {
                     // The page in front is not part of WindowState, so switching it is not taken
                     // for a change made by the command.
                     t.Find<QTabWidget>("MultiPages")->setCurrentIndex(1);
                     t.Click("style2");
                 },
                 "изменение вида вспомогательных линий"},
        StepCase{"GridColor", [](UndoTest& t) { t.Build("sin(x)"); },
                 [](UndoTest& t) { t.PickGridColor(Qt::Key_Up); },
                 "изменение цвета вспомогательных линий"},
        StepCase{"EditInPlace",
                 [](UndoTest& t) {
                     BuildThree(t);
                     t.Select(1);
                 },
                 [](UndoTest& t) {
                     // After EditFunction the Build button changes the selected row instead of
                     // adding a line, which is why the step bears another name than in the Build
                     // case. The text left in InputString is not compared.
                     t.Trigger("EditFunction");
                     t.Type("InputString", "cos(x)");
                     t.Click("Build");
                 },
                 "изменение функции"},
        StepCase{"HideACurve", BuildThree,
                 [](UndoTest& t) {
                     // Setting the check state from code emits itemChanged just as a click on the
                     // box does, so the form reacts without a mouse event.
                     t.Find<QListWidget>("FunctionList")->item(1)->setCheckState(Qt::Unchecked);
                 },
                 "показ или скрытие графика"},
        StepCase{"MoveUp",
                 [](UndoTest& t) {
                     BuildThree(t);
                     // The last row has room to move; row 0 could not go up and the case would
                     // fail as having changed nothing.
                     t.Select(2);
                 },
                 [](UndoTest& t) { t.Trigger("MoveFunctionUp"); }, "перемещение функции"},
        StepCase{"ZoomIn", [](UndoTest& t) { t.Build("sin(x)"); },
                 [](UndoTest& t) { t.Trigger("MZoomIn"); }, "изменение масштаба"},
        StepCase{"StepRight", [](UndoTest& t) { t.Build("sin(x)"); },
                 [](UndoTest& t) { t.Trigger("MStepRight"); }, "сдвиг поля"},
        StepCase{"HomeView",
                 [](UndoTest& t) {
                     t.Build("sin(x)");
                     // The view has to be away from home first, or the command would find nothing
                     // to change.
                     t.Trigger("MZoomOut");
                     t.Trigger("MStepUp");
                 },
                 [](UndoTest& t) { t.Trigger("MHomeView"); }, "переход к виду"}),
    kurvana::testing::CaseName{});

TEST_F(UndoTest, ACommandThatChangesNothingAndASaveLeaveNoStep) {
    Start();
    Build("x");
    ASSERT_EQ(Stack().count(), 1);
    Build("");                // the check text only
    Click("DeleteSelected");  // nothing selected
    dialogs_.ExpectFile(ScriptedDialogs::Kind::OpenFile, std::nullopt);
    Trigger("MOpen");      // cancelled
    Click("EdinRefresh");  // the same unit segment
    // The name is given without an extension, and the file is read back below as saved.fif.
    const QString path = directory_.filePath("saved");
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{path, 0});
    Trigger("MSave");
    EXPECT_EQ(Stack().count(), 1);

    UndoAction()->trigger();  // takes back the build, not the save
    EXPECT_TRUE(ListLines().isEmpty());
    // The size is that of a file with the one function listed at the save; the undo emptied the
    // list but must not touch the file.
    EXPECT_EQ(ReadBytes(path + ".fif").size(), 232u) << "the saved file stays";
}

TEST_F(UndoTest, TheHistoryKeepsTheLastHundredSteps) {
    Start();
    // Starts at 21 because the window opens with 20, and setting the same value adds no step. 21
    // to 125 makes 105 steps, so the five oldest, 21 to 25, fall out. The oldest one kept is 25 to
    // 26, and undoing it stops at 25 instead of 20.
    for (int edin = 21; edin <= 125; ++edin) {
        Type("EdinEdit", QString::number(edin));
        Click("EdinRefresh");
    }
    EXPECT_EQ(Stack().count(), 100);
    int undone = 0;
    while (Stack().canUndo()) {
        UndoAction()->trigger();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(form_->View().Edin, 25) << "the first five steps are gone";
    EXPECT_EQ(Find<QLineEdit>("EdinEdit")->text(), "25");
    EXPECT_FALSE(UndoAction()->isEnabled());
    EXPECT_EQ(UndoAction()->text().remove(QLatin1Char('&')), "Отменить");
}

// The keys reach the steps from anywhere in the window but the text fields,
// whose own undo they are.
TEST_F(UndoTest, CtrlZUndoesAndCtrlShiftZOrCtrlYRedoes) {
    Start();
    Build("x");
    Build("x^2");
    auto* list = Find<QListWidget>("FunctionList");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ListLines(), QStringList{"y=x"});
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(ListLines().isEmpty());
    // Two undos have brought the index to 0. Ctrl+Shift+Z moves it to 1 and Ctrl+Y to 2, so each
    // key is shown to redo one step.
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ListLines(), QStringList{"y=x"});
    QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=x^2"}));

    auto* input = Find<QLineEdit>("InputString");
    input->setFocus();
    // setText also clears the line's own undo history, leaving the typed letters as the one thing
    // it can take back.
    input->setText(QString());
    QTest::keyClicks(input, "cos");
    // The line edit claims Ctrl+Z for itself before the window's shortcuts are tried. Had the key
    // reached the menu, the list would be down to one line.
    QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ListLines().size(), 2) << "in the input line Ctrl+Z takes back the typing";
}

TEST_F(UndoTest, TheEditMenuStandsBetweenFileAndHelpAndNamesTheStep) {
    Start();
    QStringList menus;
    for (const QAction* action : Find<QMenuBar>("MainMenu1")->actions()) {
        menus << action->text().remove(QLatin1Char('&'));
    }
    EXPECT_EQ(menus, (QStringList{"Файл", "Правка", "Вид", "Справка"}));
    auto* edit = Find<QMenu>("MEditMenu");
    QStringList items;
    for (const QAction* action : edit->actions()) {
        // Separators are kept as a dash, so the grouping of the entries is checked along with
        // their order.
        items << (action->isSeparator() ? QStringLiteral("-")
                                        : action->text().remove(QLatin1Char('&')));
    }
    EXPECT_EQ(items, (QStringList{"Отменить", "Повторить", "-", "Копировать рисунок",
                                  "Копировать координаты"}));
    EXPECT_FALSE(UndoAction()->isEnabled());
    Build("x");
    Select(0);
    Click("DeleteSelected");
    EXPECT_EQ(UndoAction()->text().remove(QLatin1Char('&')), "Отменить удаление функции");
    EXPECT_EQ(UndoAction()->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(RedoAction()->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
}

// Presses «Отмена» on every progress dialog that comes up.
class CancelEveryProgress : public QObject {
public:
    CancelEveryProgress() {
        // The command under test blocks its caller until the redraw ends. The timer still fires
        // because events are handled while the progress dialog is up, and that is when the click
        // is made.
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->isVisible()) {
                // Counts clicks, not dialogs: the exact numbers expected below hold as long as a
                // clicked dialog is gone before the next tick.
                ++cancelled;
                // A progress dialog has a single push button by default, the cancel button, so the
                // first one found is the right one.
                QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
            }
        });
        timer_.start(20);
    }
    int cancelled = 0;

private:
    QTimer timer_;
};

TEST_F(UndoTest, AStepWhoseRedrawWasStoppedCountsAndItsUndoIsStoppableToo) {
    // Curves of many sines: a redraw of them lasts seconds on one thread.
    std::string sines = "sin(x)";
    for (int k = 0; k < 13; ++k) {
        sines += "*sin(x)";
    }
    // 257 copies fill every slot of the table. Writing the file needs just the test's directory,
    // so it can come before Start().
    const QString path = WriteList("long.fif", std::vector<std::string>(257, sines));
    Start();
    // One thread keeps the redraw long enough for the progress dialog to appear even on a machine
    // with many cores.
    form_->Plot().SetThreadCount(1);
    CancelEveryProgress cancel;
    dialogs_.ExpectFile(ScriptedDialogs::Kind::OpenFile, FileChoice{path, 0});
    Trigger("MOpen");
    ASSERT_EQ(cancel.cancelled, 1);
    // Stopping the drawing does not stop the opening: all the functions are listed, although not
    // all of them need be drawn.
    ASSERT_EQ(ListLines().size(), 257);

    Type("EdinEdit", "40");
    Click("EdinRefresh");
    EXPECT_EQ(cancel.cancelled, 2);
    EXPECT_EQ(StatusText(), "Построение прервано");
    EXPECT_EQ(form_->View().Edin, 40);
    EXPECT_EQ(Stack().count(), 2) << "the open and the unit segment, both stopped";

    UndoAction()->trigger();
    EXPECT_EQ(cancel.cancelled, 3);
    EXPECT_EQ(form_->View().Edin, 20) << "the view is back, however far its redraw got";
    EXPECT_EQ(Find<QLineEdit>("EdinEdit")->text(), "20");
    // The index is 1 while the count remains 2: the open is still in effect and the change of the
    // unit segment waits to be redone, as the two menu texts confirm.
    EXPECT_EQ(Stack().index(), 1);
    EXPECT_EQ(UndoAction()->text().remove(QLatin1Char('&')), "Отменить открытие файла функций");
    EXPECT_EQ(RedoAction()->text().remove(QLatin1Char('&')),
              "Повторить изменение единичного отрезка");
    EXPECT_TRUE(dialogs_.errors.empty());
}

}  // namespace
}  // namespace kurvana::testing
