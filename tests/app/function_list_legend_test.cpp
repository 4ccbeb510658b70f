// «Список графиков» as the picture's legend, through the real widgets: the
// swatch of each line, the edit of a line in place, the check box that hides
// a curve, the mark of the selected line's curve, the order of the lines,
// and the legend in an exported picture.
#include <functional>
#include <optional>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "app/canvas_widget.h"
#include "app/color_box.h"
#include "app/curve_highlight.h"
#include "app/function_edit_mode.h"
#include "app/function_list_controls.h"
#include "app/widget_dialogs.h"
#include "main_form_fixture.h"
#include "output/legend.h"
#include "output/picture_output.h"
#include "tests/output/picture_checks.h"

namespace kurvana::testing {
namespace {

// A colour is held as 0xBBGGRR, with red in the low byte. Build takes kRed and kBlue, which are
// places in the colour box, so checks of pixels and of the table need these values instead.
constexpr Color kRedValue = 0x0000FF;
constexpr Color kBlueValue = 0xFF0000;

class FunctionListLegendTest : public MainFormTest {
protected:
    QListWidget* List() { return Find<QListWidget>("FunctionList"); }
    // The list lays out its lines when the event loop next runs.
    QListWidget* LaidOutList() {
        QApplication::processEvents();
        return List();
    }
    FunctionListControls& Controls() { return form_->ListControls(); }
    QString BuildCaption() { return Find<QPushButton>("Build")->text(); }
    // The point is in the coordinates of the list's viewport, which is why the mouse events below
    // go to viewport() and not to the list.
    QPoint LineCentre(int row) { return LaidOutList()->visualItemRect(List()->item(row)).center(); }
    void ClickLine(int row) {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, LineCentre(row));
    }
    // The check box lies at the line's left, before the swatch.
    void ClickCheckBox(int row) {
        const QRect line = LaidOutList()->visualItemRect(List()->item(row));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          QPoint(line.left() + 10, line.center().y()));
    }
    // Reads the expressions from the table, not from the widget, so a test can check that the two
    // agree. The records hold CP1251 text, and FuncCount bounds the entries in use.
    std::vector<std::string> Exprs() {
        std::vector<std::string> exprs;
        for (int k = 0; k < form_->Table().FuncCount; ++k) {
            exprs.push_back(Cp1251ToUtf8(GetRecordText(form_->Table().Functions[k].Expr)));
        }
        return exprs;
    }
    // Saves through the menu command and returns the file's bytes, so tests can compare whole
    // files. The "<missing>" text keeps a save that wrote nothing apart from an empty file.
    QByteArray SaveList(const char* name) {
        const QString path = directory_.filePath(QString::fromLatin1(name));
        dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{path, 0});
        Trigger("MSave");
        QFile file(path + ".fif");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    const QImage& Canvas() { return form_->Plot().GetCanvas().Image(); }
    // What the picture widget shows of a rectangle of the canvas.
    QImage Shown(const QRect& rect) {
        // QImage's == treats images of different formats as unequal, so the grab is brought to
        // RGB32 before tests compare it with pieces of the canvas.
        return Find<CanvasWidget>("Image1")->grab(rect).toImage().convertToFormat(
            QImage::Format_RGB32);
    }
};

TEST_F(FunctionListLegendTest, EachLineShowsItsCurvesColourBeforeItsText) {
    Start();
    Build("sin(x)", kRed, "3");
    Build("cos(x)", kBlue);
    EXPECT_EQ(ListLines(), (QStringList{"y=sin(x)", "y=cos(x)"}));
    EXPECT_EQ(List()->item(0)->checkState(), Qt::Checked);
    const QImage lines = LaidOutList()->viewport()->grab().toImage();
    const QRect first = List()->visualItemRect(List()->item(0));
    const QRect second = List()->visualItemRect(List()->item(1));
    // The first curve is 3 wide and the second 1, so more red is expected in the first line than
    // blue in the second. The zero counts show that neither line carries the other's colour.
    EXPECT_GT(CountColour(lines, first, kRedValue), 20);
    EXPECT_EQ(CountColour(lines, first, kBlueValue), 0);
    EXPECT_GT(CountColour(lines, second, kBlueValue), 10);
    EXPECT_EQ(CountColour(lines, second, kRedValue), 0);
    // The swatch comes before the text: its colour lies left of the text.
    int rightmostRed = 0;
    // Scans the middle row of the line for the last red pixel. The text is not red, so this finds
    // the swatch's right end.
    for (int x = first.left(); x <= first.right(); ++x) {
        if (IsColour(lines.pixel(x, first.center().y()), kRedValue)) {
            rightmostRed = x;
        }
    }
    EXPECT_LT(rightmostRed, first.left() + 60);
}

TEST_F(FunctionListLegendTest, ADoubleClickEditsTheLineInPlace) {
    Start();
    Build("x", kRed);
    Build("x+1", kGreen, "2");
    Build("x+2", kBlue);
    // Saved before the edit as the baseline for the comparison of records at the end.
    const QByteArray before = SaveList("before");
    Type("InputString", "typed");  // what the edit puts aside

    // As the system delivers a double click: press, release, the second
    // press as a double click, release.
    QWidget* lines = List()->viewport();
    QTest::mouseClick(lines, Qt::LeftButton, {}, LineCentre(1));
    QTest::mouseDClick(lines, Qt::LeftButton, {}, LineCentre(1));
    QTest::mouseRelease(lines, Qt::LeftButton, {}, LineCentre(1));
    // The edit borrows the controls for new functions: the button's caption tells the mode, and
    // the fields take the values of the line.
    EXPECT_EQ(BuildCaption(), "Изменить график");
    EXPECT_EQ(Find<QLineEdit>("InputString")->text(), "x+1");
    EXPECT_EQ(Find<ColorBox>("FuncColor")->SelectedColor(), kGreenValue);
    EXPECT_EQ(Find<QLineEdit>("FuncWidth")->text(), "2");

    Type("InputString", "x*x");
    Type("FuncWidth", "4");
    // The same button that builds a function now commits the edit, and the entry changes in its
    // place instead of joining the end.
    Click("Build");
    EXPECT_EQ(BuildCaption(), "Построить график");
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=x*x", "y=x+2"}));
    EXPECT_EQ(Exprs(), (std::vector<std::string>{"x", "x*x", "x+2"}));
    EXPECT_EQ(form_->Table().Functions[1].Width, 4);
    EXPECT_EQ(form_->Table().Functions[1].Color, kGreenValue);
    // Redrawn: the old curve is gone, the new one there (x = 1 is column 1020).
    EXPECT_NE(Pixel(1010, 970), kGreenValue);
    // Column 1010 is x=0.5. The old x+1 gave 1.5 there, which is row 970; the new x*x gives 0.25,
    // which is row 995.
    EXPECT_EQ(Pixel(1010, 995), kGreenValue);

    const QByteArray after = SaveList("after");
    // The file is the records one after another, 232 bytes each with no header. Entry 1 thus
    // starts at 232 and entry 2 at 464, and only the middle one may differ.
    ASSERT_EQ(after.size(), 3 * 232);
    EXPECT_EQ(after.mid(0, 232), before.mid(0, 232));
    EXPECT_NE(after.mid(232, 232), before.mid(232, 232));
    EXPECT_EQ(after.mid(464, 232), before.mid(464, 232));
}

TEST_F(FunctionListLegendTest, ARefusedEditKeepsTheEntryAndEscapeGivesTheControlsBack) {
    Start();
    Build("x", kRed);
    Build("x+1", kGreen, "2");
    // None of this is built. These are the values the edit has to put aside and Escape has to
    // bring back.
    Type("InputString", "x+5");
    Type("FuncWidth", "7");
    Find<QComboBox>("FuncColor")->setCurrentIndex(kBlue);

    ClickLine(0);
    QTest::keyClick(List(), Qt::Key_F2);
    ASSERT_EQ(BuildCaption(), "Изменить график");
    // The first refusal is for an empty expression. The second comes with a good expression and a
    // width of 21, so each field is seen to stop the edit by itself.
    Type("InputString", "");
    Click("Build");
    EXPECT_EQ(StatusText(), kCheckText);
    EXPECT_EQ(BuildCaption(), "Изменить график") << "the edit goes on";
    Type("InputString", "x");
    Type("FuncWidth", "21");
    Click("Build");
    EXPECT_EQ(StatusText(), kCheckText);
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=x+1"}));
    // A refused edit writes nothing, not even the field that was good.
    EXPECT_EQ(form_->Table().Functions[0].Width, 1);

    // Escape is pressed in one of the edit's fields, not in the list: the edit can be dropped from
    // where the user types.
    QTest::keyClick(Find<QLineEdit>("FuncWidth"), Qt::Key_Escape);
    EXPECT_EQ(BuildCaption(), "Построить график");
    EXPECT_EQ(Find<QLineEdit>("InputString")->text(), "x+5");
    EXPECT_EQ(Find<QLineEdit>("FuncWidth")->text(), "7");
    EXPECT_EQ(Find<ColorBox>("FuncColor")->SelectedColor(), kBlueValue);
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=x+1"}));

    // Building again builds: the button is «Построить график» once more.
    Click("Build");
    // The values given back are now built as a new entry at the end, and the line that was being
    // edited is left alone.
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=x+1", "y=x+5"}));
}

// A record from a file may hold a colour the colour box does not offer; the
// edit keeps it unless another is chosen.
TEST_F(FunctionListLegendTest, AnEditKeepsAColourTheBoxDoesNotOffer) {
    Start();
    // The braces zero the whole record, so the bytes behind the short texts are defined when it is
    // written out raw.
    TFuncRec record{};
    SetRecordText(record.Name, "function");
    SetRecordText(record.Expr, "x");
    record.Color = 0x123456;
    record.Width = 2;
    const QString path = directory_.filePath("odd.fif");
    // A function file is bare records, so the bytes of one record make a complete file with one
    // function.
    WriteBytes(FileSystemPath(path),
               std::string(reinterpret_cast<const char*>(&record), sizeof record));
    form_->OpenFunctionFile(path);
    ASSERT_EQ(ListLines(), QStringList{"y=x"});

    ClickLine(0);
    QTest::keyClick(List(), Qt::Key_F2);
    // With no matching entry the box has nothing selected. The edit takes that as no new colour,
    // which is how 0x123456 is still there after Build.
    EXPECT_EQ(Find<ColorBox>("FuncColor")->SelectedColor(), std::nullopt);
    Type("InputString", "x+1");
    Click("Build");
    EXPECT_EQ(ListLines(), QStringList{"y=x+1"});
    EXPECT_EQ(form_->Table().Functions[0].Color, 0x123456);
    EXPECT_EQ(form_->Table().Functions[0].Width, 2);
}

TEST_F(FunctionListLegendTest, TheLinesMenuOffersTheEditAndTheMoves) {
    Start();
    Build("x");
    Build("x+1");
    Build("x+2");
    // The signal is emitted directly in place of a right click. Its position is in viewport
    // coordinates, as LineCentre gives them.
    emit List()->customContextMenuRequested(LineCentre(2));
    QMenu& menu = Controls().LineMenu();
    // The menu is already open when the signal returns, so showing it does not block and the test
    // can go on to use it.
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(List()->currentRow(), 2) << "the line under the pointer";
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        texts << action->text();
    }
    EXPECT_EQ(texts, (QStringList{"Изменить", "Переместить выше", "Переместить ниже"}));
    menu.actions().front()->trigger();
    // Triggering an action from code does not close its menu, as a click would.
    menu.close();
    EXPECT_EQ(Controls().EditMode().EditedRow(), 2);
    EXPECT_EQ(Find<QLineEdit>("InputString")->text(), "x+2");

    // The edit follows its line when it moves, and ends when it goes. (The
    // popup took the window's activation with it.)
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    ClickLine(2);
    QTest::keyClick(List(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=x+2", "y=x+1"}));
    // Ctrl+Up took the line from row 2 to row 1. The edited row has to move with it, or Build
    // would change the neighbour x+1.
    EXPECT_EQ(Controls().EditMode().EditedRow(), 1);
    ClickLine(1);
    // The selected line is the one being edited. Deleting it leaves nothing to commit to, so the
    // edit ends and the button builds again.
    Click("DeleteSelected");
    EXPECT_FALSE(Controls().Editing());
    EXPECT_EQ(BuildCaption(), "Построить график");
}

TEST_F(FunctionListLegendTest, AnUntickedCurveIsNotDrawnReadOrOfferedButStaysInTheFile) {
    Start();
    Build("x", kRed);
    Build("-x", kBlue);
    const QByteArray before = SaveList("before");
    ASSERT_EQ(Pixel(1010, 990), kRedValue);  // x = 0.5

    ClickCheckBox(0);
    ASSERT_EQ(List()->item(0)->checkState(), Qt::Unchecked);
    // Hiding is a flag in the table beside the record. The entry keeps its place and its line in
    // the list.
    EXPECT_TRUE(form_->Table().Hidden[0]);
    EXPECT_EQ(Pixel(1010, 990), clWhite) << "redrawn without it";
    EXPECT_EQ(Pixel(1010, 1010), kBlueValue);
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=-x"}));

    // The pointer is at (1, 1), exactly on the hidden y=x. The status line shows the coordinates
    // alone, so the curve is not read there.
    QTest::mouseMove(Find<CanvasWidget>("Image1"), QPoint(1020, 980));
    EXPECT_EQ(StatusText(), "1;1 ");

    Click("ReBuildAll");
    EXPECT_EQ(StatusText(), "Все графики из списка построены");
    // Redrawing the whole list respects the check boxes too, although the message speaks of all
    // graphs.
    EXPECT_EQ(Pixel(1010, 990), clWhite);

    Find<QTabWidget>("MultiPages")->setCurrentIndex(2);
    auto* first = Find<QComboBox>("FirstFunc");
    // The box offers visible functions only, so its item 0 is the table's entry 1. A place in the
    // box is not a row of the list.
    ASSERT_EQ(first->count(), 1);
    EXPECT_EQ(first->itemText(0), "-x");
    Find<QTabWidget>("MultiPages")->setCurrentIndex(0);

    // The record has no room for the hidden flag, so a list saved with a curve hidden equals the
    // one saved before.
    EXPECT_EQ(SaveList("hidden"), before) << "every entry, byte for byte";

    ClickCheckBox(0);
    EXPECT_FALSE(form_->Table().Hidden[0]);
    EXPECT_EQ(Pixel(1010, 990), kRedValue);
}

TEST_F(FunctionListLegendTest, TheSelectedLinesCurveIsMarkedOnTheWidgetOnly) {
    Start();
    Build("5", kRed);
    // Canvas() returns a reference to the live picture. The copy keeps its state from before the
    // selection for the comparisons below.
    const QImage canvas = Canvas().copy();
    const QRect area(980, 880, 40, 40);  // row 900 is row 20 of it
    // With no mark the widget shows exactly the canvas, so a later difference comes from the mark.
    ASSERT_EQ(Shown(area), canvas.copy(area));

    ClickLine(0);
    EXPECT_TRUE(Controls().Highlight().Marking());
    const QImage marked = Shown(area);
    // Half-transparent red over white two rows beside the curve; the curve's
    // own row stays red.
    const QRgb beside = marked.pixel(5, 22);
    // Half red over white comes to about (255, 127, 127). Red stays full while green drops to the
    // middle, and the wide limits leave room for rounding and blending.
    EXPECT_EQ(qRed(beside), 255);
    EXPECT_GT(qGreen(beside), 60);
    EXPECT_LT(qGreen(beside), 200);
    EXPECT_TRUE(IsColour(marked.pixel(5, 20), kRedValue));
    EXPECT_EQ(marked.pixel(5, 35), canvas.pixel(985, 915)) << "away from the curve";
    EXPECT_EQ(Canvas(), canvas) << "nothing drawn on the canvas";

    // The mark follows the curve when the scale changes: 5 at Zena 2 is row 950.
    Type("ZenaEdit", "2");
    Click("ZenaRefresh");
    // The old place has to match the canvas again: a mark left behind at row 900 would show here.
    EXPECT_EQ(Shown(area), Canvas().copy(area));
    // At Zena 2 a unit takes 10 pixels, so 5 lies 50 rows above the centre. The area starts at 930
    // to keep the curve on its row 20.
    const QRect moved(980, 930, 40, 40);
    EXPECT_NE(Shown(moved), Canvas().copy(moved));

    // A hidden curve is not marked; no selection, no mark.
    ClickCheckBox(0);
    // The line stays selected while its curve is hidden. A mark needs both a selection and a
    // visible curve, so ticking the box again is enough to bring it back.
    EXPECT_FALSE(Controls().Highlight().Marking());
    EXPECT_EQ(Shown(moved), Canvas().copy(moved));
    ClickCheckBox(0);
    EXPECT_TRUE(Controls().Highlight().Marking());
    List()->clearSelection();
    EXPECT_FALSE(Controls().Highlight().Marking());
    EXPECT_EQ(Shown(moved), Canvas().copy(moved));
}

TEST_F(FunctionListLegendTest, CtrlArrowsAndADropChangeTheDrawingOrder) {
    Start();
    Build("5", kRed, "5");
    Build("5", kBlue, "5");
    Build("x", kGreen);
    // Both curves lie on row 900 and the later entry covers the earlier one, so the colour there
    // tells their order. Column 1150 is x=7.5, where the green y=x is far off on row 850.
    ASSERT_EQ(Pixel(1150, 900), kBlueValue) << "drawn last of the two";
    const QByteArray before = SaveList("before");

    ClickLine(0);
    QTest::keyClick(List(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(List()->currentRow(), 1) << "the moved line stays selected";
    EXPECT_EQ(form_->Table().Functions[0].Color, kBlueValue);
    EXPECT_EQ(form_->Table().Functions[1].Color, kRedValue);
    // Red is now the later of the two, and the picture is redrawn at once without a separate
    // command.
    EXPECT_EQ(Pixel(1150, 900), kRedValue);
    const QByteArray moved = SaveList("moved");
    // The whole records have changed places: the old second, the old first, then the third
    // untouched.
    EXPECT_EQ(moved, before.mid(232, 232) + before.mid(0, 232) + before.mid(464, 232));

    // The last line cannot go further down.
    ClickLine(2);
    QTest::keyClick(List(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(List()->currentRow(), 2);

    // Dropped in the upper half of the first line, the last becomes first.
    const QRect firstLine = LaidOutList()->visualItemRect(List()->item(0));
    // A quarter of the height above the centre is still in the upper half. Row 2 is selected from
    // the click above, so that is the line that moves.
    Controls().DropSelected(firstLine.center() - QPoint(0, firstLine.height() / 4));
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=5", "y=5"}));
    EXPECT_EQ(form_->Table().Functions[0].Color, kGreenValue);
}

TEST_F(FunctionListLegendTest, ADropLandsBeforeOrAfterTheLineUnderIt) {
    Start();
    for (const char* expr : {"x", "x+1", "x+2", "x+3"}) {
        Build(expr);
    }
    LaidOutList();
    // These points lie one pixel inside the line's upper and lower edges, in the halves that mean
    // before it and after it.
    const auto upper = [&](int row) {
        const QRect line = List()->visualItemRect(List()->item(row));
        return QPoint(line.center().x(), line.top() + 1);
    };
    const auto lower = [&](int row) {
        const QRect line = List()->visualItemRect(List()->item(row));
        return QPoint(line.center().x(), line.bottom() - 1);
    };
    const QPoint belowAll = List()->visualItemRect(List()->item(3)).bottomLeft() + QPoint(5, 6);
    EXPECT_EQ(FunctionListControls::DropRow(*List(), 0, upper(2)), 1);
    EXPECT_EQ(FunctionListControls::DropRow(*List(), 0, lower(2)), 2);
    EXPECT_EQ(FunctionListControls::DropRow(*List(), 3, upper(0)), 0);
    EXPECT_EQ(FunctionListControls::DropRow(*List(), 3, lower(0)), 1);
    // A drop on the line itself gives its own row, which means no move. Below all lines it gives
    // the last row, 3.
    EXPECT_EQ(FunctionListControls::DropRow(*List(), 1, lower(1)), 1);
    EXPECT_EQ(FunctionListControls::DropRow(*List(), 0, belowAll), 3);

    // A drop that does not come from the list itself moves nothing.
    QMimeData data;
    data.setText(QStringLiteral("y=x"));
    // Selects a line first, so that a foreign drop, if taken, would have something to move.
    ClickLine(0);
    // An event made by hand belongs to no drag, so its source() is null, as it is for data from
    // another program.
    QDropEvent drop(QPointF(upper(3)), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(List()->viewport(), &drop);
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=x+1", "y=x+2", "y=x+3"}));
    // Every drop is answered as refused, the list's own too, once its command
    // has moved the line: a drag that ended in a move would remove the line
    // it started from.
    EXPECT_FALSE(drop.isAccepted());
}

TEST_F(FunctionListLegendTest, AnExportedPictureCarriesTheLegendOfTheDrawnCurvesWhenChosen) {
    Start();
    Build("sin(x)", kRed, "3");
    Build("cos(x)", kBlue);
    // Hides the second curve before the export, so the legend has to leave out a function that is
    // still in the list.
    ClickCheckBox(1);
    const QString path = directory_.filePath("legend");
    dialogs_.ExpectFile(
        ScriptedDialogs::Kind::SaveFile,
        FileChoice{
            .path = path, .filterIndex = static_cast<int>(PictureFormat::Png), .legend = true});
    Trigger("SaveImage");
    EXPECT_TRUE(dialogs_.requests.back().offerLegend);
    const QImage png(path + ".png");
    // The legend is drawn over the picture and does not make it larger.
    ASSERT_EQ(png.size(), QSize(2000, 2000));
    const std::vector<LegendRow> rows{{"y=sin(x)", kRedValue, 3}};
    // The expected box is worked out from the one visible row, with its corner at the picture's
    // top left. The sine stays within rows 980 to 1020, so red found in the box belongs to the
    // legend.
    const QRect box = LegendBox(rows, QPoint(0, 0));
    EXPECT_TRUE(IsColour(png.pixel(box.topLeft()), clBlack));
    EXPECT_GT(CountColour(png, box, kRedValue), 30);
    EXPECT_EQ(CountColour(png, box, kBlueValue), 0) << "a hidden curve has no row";
    EXPECT_EQ(CountColour(Canvas(), box, kRedValue), 0) << "the canvas has none";

    const QString pdf = directory_.filePath("page.pdf");
    // The scripted print dialog answers the legend's offer with this flag, and legendOffers counts
    // how often it was offered.
    dialogs_.printLegend = true;
    dialogs_.ExpectPrint(pdf);
    Trigger("MPrint");
    EXPECT_EQ(dialogs_.legendOffers, 1);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// The real dialogs offer the legend in a check box, clear at first, and
// tell whether the user ticked it.
class LegendChoiceTest : public ::testing::Test {
protected:
    // A dialog under test runs its own event loop and blocks the caller, so the test cannot act on
    // it directly. This timer fires inside that loop, finds the modal window and hands it to the
    // prepared answer.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QObject::connect(&answerer_, &QTimer::timeout, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) {
                return;
            }
            if (answer_) {
                answered_ = dialog;
                ticksAfterAnswer_ = 0;
                // The answer is taken out of answer_ before it runs, so a tick that comes during
                // it cannot run it twice. An empty answer_ afterwards also tells the test that a
                // dialog was shown.
                std::exchange(answer_, {})(*dialog);
                return;
            }
            // A dialog the answer did not close fails the test, not hangs it.
            if (dialog == answered_ && ++ticksAfterAnswer_ > 200) {
                ADD_FAILURE() << "the dialog stayed open";
                static_cast<QDialog*>(dialog)->reject();
            }
        });
        answerer_.start(10);
    }

    // Finds the box, tells whether it was clear, ticks it as asked.
    static void Tick(QWidget& dialog, bool tick, bool& foundClear) {
        // If the box is missing, the assertion leaves this helper with foundClear still false, and
        // the caller's own check fails too.
        auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("AddLegend"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Добавить легенду");
        foundClear = !box->isChecked();
        box->setChecked(tick);
    }

    QTemporaryDir folder_;
    QTimer answerer_;
    // Has to be set before each call that opens a dialog, since one dialog uses it up.
    std::function<void(QWidget&)> answer_;
    // Becomes null when the dialog is destroyed, so a later dialog at the same address is not
    // taken for this one.
    QPointer<QWidget> answered_;
    int ticksAfterAnswer_ = 0;
    WidgetDialogs dialogs_;
};

TEST_F(LegendChoiceTest, TheSaveDialogOffersTheLegendOnlyWhenAsked) {
    // The second round comes after a ticked one, so it also shows that the box starts clear again
    // and does not remember the last choice.
    for (const bool tick : {true, false}) {
        bool foundClear = false;
        // The lambda refers to locals of the loop body. It runs inside ChooseSaveFile, while they
        // still exist.
        answer_ = [&](QWidget& widget) {
            auto& dialog = static_cast<QFileDialog&>(widget);
            dialog.setDirectory(folder_.path());
            Tick(dialog, tick, foundClear);
            // The name field is found by the object name Qt's own file dialog gives it, so this
            // depends on the dialog not being the system's.
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("picture.png"));
            // Return in the name field accepts the dialog as a user would, with the name taken
            // relative to the temporary folder.
            QTest::keyClick(name, Qt::Key_Return);
        };
        FileDialogRequest request;
        request.filters = PictureFilters();
        request.offerLegend = true;
        const std::optional<FileChoice> choice = dialogs_.ChooseSaveFile(request);
        ASSERT_TRUE(choice);
        EXPECT_TRUE(foundClear);
        EXPECT_EQ(choice->legend, tick);
    }
    // Without offerLegend the dialog has no box. It is rejected, so the call gives back no choice.
    answer_ = [](QWidget& widget) {
        EXPECT_EQ(widget.findChild<QCheckBox*>(QStringLiteral("AddLegend")), nullptr);
        static_cast<QDialog&>(widget).reject();
    };
    FileDialogRequest plain;
    plain.filters = PictureFilters();
    EXPECT_FALSE(dialogs_.ChooseSaveFile(plain));
    EXPECT_FALSE(answer_) << "the dialog was not shown";
}

TEST_F(LegendChoiceTest, ThePrintDialogOffersTheLegendOnAPageOfItsOwn) {
    bool foundClear = false;
    answer_ = [&](QWidget& dialog) {
        Tick(dialog, true, foundClear);
        static_cast<QDialog&>(dialog).accept();
    };
    QPrinter printer;
    // Printing to a PDF file lets the dialog run without a real printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder_.filePath("page.pdf"));
    const std::optional<PrintPort::PrintChoice> choice =
        dialogs_.RunPrintDialogOfferingLegend(printer);
    ASSERT_TRUE(choice);
    EXPECT_TRUE(foundClear);
    EXPECT_TRUE(choice->legend);
}

}  // namespace
}  // namespace kurvana::testing
