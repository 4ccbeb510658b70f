// The page «Пересечения»: its two fields, the search and its result list, and the chosen point.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <QComboBox>
#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "app/canvas_widget.h"
#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

// Fills the two function fields, runs the search with Button1 and checks the result list, the
// status line and the messages collected in dialogs_. A field takes either a row of its drop-down
// list, which holds the built functions, or typed text, so a search also works on formulas that
// were never built. Making a result row current scrolls the picture to the point and marks it
// there. Leaving the page empties the fields and the results, so a test has to open the page
// before it fills them. Points convert at 20 pixels a unit around canvas (1000, 1000).
class CrossingsPageTest : public MainFormTest {
protected:
    QComboBox* ShowCrossings() {
        Find<QTabWidget>("MultiPages")->setCurrentIndex(2);
        return Find<QComboBox>("FirstFunc");
    }
};

TEST_F(CrossingsPageTest, TheCrossingsPageListsTheFunctionsOnceAndEmptiesWhenLeft) {
    Start();
    Build("x");
    Build("2*x");
    auto* pages = Find<QTabWidget>("MultiPages");
    auto* first = Find<QComboBox>("FirstFunc");
    auto* second = Find<QComboBox>("SecondFunc");
    // This opens the page for the first time and the tab change below for the second, so a fill
    // that added to the old entries would give 4 rows instead of 2.
    Click("FindCrossingsButton");
    EXPECT_EQ(pages->currentWidget()->objectName(), "PageCrossings");
    EXPECT_EQ(StatusText(), "Выберите функции из списков");
    pages->setCurrentIndex(0);
    pages->setCurrentIndex(2);
    ASSERT_EQ(first->count(), 2);
    EXPECT_EQ(second->count(), 2);
    EXPECT_EQ(first->itemText(1), "2*x");
    EXPECT_EQ(first->currentText(), "Выберите первую функцию") << "the prompt stays";

    first->setCurrentIndex(0);
    second->setCurrentIndex(1);
    Click("Button1");
    // x and 2*x meet only at 0, so each search yields one line; a second search that appended
    // would leave two.
    Click("Button1");
    auto* lines = Find<QListWidget>("CrossingsList");
    ASSERT_EQ(lines->count(), 1) << "a search empties the list first";
    EXPECT_EQ(lines->item(0)->text(), "0 ; 0");

    // Ending goes back to the first page and clears the page in the same step: both the choices
    // and the results go, and the prompt returns.
    Click("EndCrossing");
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(first->count(), 0);
    EXPECT_EQ(lines->count(), 0);
    EXPECT_EQ(second->currentText(), "Выберите вторую функцию");
}

TEST_F(CrossingsPageTest, ClickingACrossingLineCentresItsPointAsFarAsTheBoundsAllow) {
    Start();
    Find<QTabWidget>("MultiPages")->setCurrentIndex(2);
    // Nothing has been built here: the typed texts alone feed the search, and the constant 40
    // meets x at (40, 40).
    Find<QComboBox>("FirstFunc")->setEditText("x");
    Find<QComboBox>("SecondFunc")->setEditText("40");
    Click("Button1");
    auto* lines = Find<QListWidget>("CrossingsList");
    ASSERT_EQ(lines->count(), 1);
    EXPECT_EQ(lines->item(0)->text(), "40 ; 40");
    // The row is made current from code, with no mouse click, so the scrolling follows the change
    // of row.
    lines->setCurrentRow(0);
    // The point (1800, 200) lies near the top right corner.
    auto* box = Find<QScrollArea>("ScrollBox1");
    // Centring wants 1800 minus half the viewport's width, but the bar stops at its maximum. With
    // a viewport 600 wide that is 1500 against 2000 - 600 = 1400, so 1400 is expected.
    EXPECT_EQ(box->horizontalScrollBar()->value(),
              std::min(box->horizontalScrollBar()->maximum(),
                       static_cast<int>(1800 - std::nearbyint(box->viewport()->width() / 2.0))));
    // The point's row is 200, so centring it in a viewport more than 400 high would need a
    // negative position, and the bar stays at 0.
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
}

TEST_F(CrossingsPageTest, ASearchOfGluedDigitsIsRefusedAndTheResultsStay) {
    Start();
    Build(QStringLiteral("x"));
    Build(QStringLiteral("-x"));
    QComboBox* first = ShowCrossings();
    auto* second = Find<QComboBox>("SecondFunc");
    first->setEditText(QStringLiteral("x"));
    second->setEditText(QStringLiteral("-x"));
    Click("Button1");
    // Kept so that the refusal below can be shown to leave the status line of the successful
    // search untouched.
    const QString found = StatusText();
    ASSERT_EQ(Find<QListWidget>("CrossingsList")->count(), 1);

    second->setEditText(QStringLiteral("3x"));
    Click("Button1");
    EXPECT_EQ(dialogs_.informations,
              std::vector<std::string>{"Пропущен знак умножения: «3x». Запишите 3*x."});
    EXPECT_EQ(Find<QListWidget>("CrossingsList")->count(), 1) << "nothing searched or emptied";
    EXPECT_EQ(StatusText(), found);
}

// The prompt stays the field's text, yet a click into the field and typing
// replace it, as they would replace a selection.
TEST_F(CrossingsPageTest, TypingIntoAFieldThatShowsItsPromptReplacesThePrompt) {
    Start();
    QComboBox* first = ShowCrossings();
    auto* second = Find<QComboBox>("SecondFunc");
    for (QComboBox* field : {first, second}) {
        QTest::mouseClick(field->lineEdit(), Qt::LeftButton, {},
                          field->lineEdit()->rect().center());
        // Lets the events queued by the click run before the keys arrive; typing too early could
        // meet the prompt not yet selected.
        QTest::qWait(0);
        QTest::keyClicks(field->lineEdit(), "x");
        EXPECT_EQ(field->currentText(), "x");
    }
    // A text of the user's own is not selected: a click places the cursor.
    QTest::mouseClick(first->lineEdit(), Qt::LeftButton, {}, first->lineEdit()->rect().center());
    QTest::qWait(0);
    // Puts the cursor behind the x without marking anything, so that +1 is appended wherever in
    // the field the click landed.
    first->lineEdit()->end(false);
    QTest::keyClicks(first->lineEdit(), "+1");
    EXPECT_EQ(first->currentText(), "x+1");
    // x+1 and x are parallel, so there is nothing to find, and even that must not raise a message.
    Click("Button1");
    EXPECT_TRUE(dialogs_.informations.empty());
}

// Qt's editable combo box completes inline by default: typing "sin(x)" with
// "sin(x)^2+1" listed would read "sin(x)^2+1", and Tab would accept it.
TEST_F(CrossingsPageTest, ACrossingFieldKeepsWhatIsTypedAndStillOffersTheList) {
    Start();
    Build("sin(x)^2+1");
    ShowPage(2);
    auto* first = Find<QComboBox>("FirstFunc");
    ASSERT_EQ(first->count(), 1);
    first->setFocus();
    // The prompt is ordinary text in the field and would otherwise be mixed with the typed
    // formula.
    first->lineEdit()->clear();
    QTest::keyClicks(first->lineEdit(), "sin(x)");
    EXPECT_EQ(first->currentText(), "sin(x)");
    QTest::keyClick(first->lineEdit(), Qt::Key_Tab);
    // By default an editable combo box adds its text to the list on Return, so this key tests the
    // row count below as well as the text.
    QTest::keyClick(first->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(first->currentText(), "sin(x)");
    EXPECT_EQ(first->count(), 1) << "the drop-down list stays as it was";
    EXPECT_EQ(first->itemText(0), "sin(x)^2+1");
}

TEST_F(CrossingsPageTest, TheCrossingFieldsShowTheStartOfTheirText) {
    Start();
    const QString formula = "x^2+2*x+1-sin(x)*cos(x)+arctg(x/3)-ln(|x|+1)*exp(-x^2)";
    Build(formula);
    ShowPage(2);
    auto* first = Find<QComboBox>("FirstFunc");
    auto* second = Find<QComboBox>("SecondFunc");
    // A line edit scrolls to keep its cursor in view, and setting a text leaves the cursor at the
    // end. Position 0 is therefore what makes a long text show its beginning.
    EXPECT_EQ(first->lineEdit()->cursorPosition(), 0) << "the prompt from its start";
    EXPECT_EQ(second->lineEdit()->cursorPosition(), 0);

    // A formula chosen from the drop-down list, with the keys.
    first->showPopup();
    // Return is pressed in the open list, which takes the path of a user's choice rather than that
    // of a setCurrentIndex() call on the box.
    first->view()->setCurrentIndex(first->model()->index(0, 0));
    QTest::keyClick(first->view(), Qt::Key_Return);
    EXPECT_EQ(first->currentText(), formula);
    EXPECT_EQ(first->lineEdit()->cursorPosition(), 0);

    ShowPage(0);
    ShowPage(2);
    EXPECT_EQ(first->currentText(), "Выберите первую функцию");
    EXPECT_EQ(first->lineEdit()->cursorPosition(), 0) << "the prompt put back";
}

TEST_F(CrossingsPageTest, TheLinesOfASearchOfTwoListedFunctionsFitTheResultList) {
    Start();
    Build("sin(x)");
    // The two curves cross once every pi, mostly at coordinates with long fractions, which gives
    // many wide lines to measure.
    Build("cos(x)");
    ShowPage(2);
    Find<QComboBox>("FirstFunc")->setCurrentIndex(0);
    Find<QComboBox>("SecondFunc")->setCurrentIndex(1);
    Click("Button1");
    auto* lines = Find<QListWidget>("CrossingsList");
    ASSERT_GT(lines->count(), 10);
    // The list lays out its rows when events are processed, so heights and scroll bars are read
    // after that.
    QTest::qWait(0);
    EXPECT_FALSE(lines->horizontalScrollBar()->isVisible());
    // The first row serves as the measure of one line; a wrapped row would be taller.
    const int lineHeight = lines->visualItemRect(lines->item(0)).height();
    for (int row = 0; row < lines->count(); ++row) {
        const QString text = lines->item(row)->text();
        EXPECT_LE(lines->fontMetrics().horizontalAdvance(text), lines->viewport()->width())
            << text.toStdString();
        EXPECT_EQ(lines->visualItemRect(lines->item(row)).height(), lineHeight)
            << text.toStdString() << " takes one line";
    }

    // A line longer than any of those wraps at its blank instead.
    lines->addItem("-1234.56789012345 ; -0.000123456789012345678901234567890123456789");
    QTest::qWait(0);
    EXPECT_FALSE(lines->horizontalScrollBar()->isVisible());
    EXPECT_GT(lines->visualItemRect(lines->item(lines->count() - 1)).height(), lineHeight);
}

TEST_F(CrossingsPageTest, AChosenCrossingPointIsRingedOnTheWidgetUntilTheNextClickOrSearch) {
    Start();
    Build("x");
    Find<QTabWidget>("MultiPages")->setCurrentIndex(2);
    Find<QComboBox>("FirstFunc")->setEditText("x");
    Find<QComboBox>("SecondFunc")->setEditText("40");
    Click("Button1");
    auto* lines = Find<QListWidget>("CrossingsList");
    ASSERT_EQ(lines->count(), 1);
    // A deep copy, so that later drawing on the canvas could not change the picture it is compared
    // with.
    const QImage before = Canvas().copy();
    lines->setCurrentRow(0);
    const QPoint point(1800, 200);
    ASSERT_EQ(Picture()->Mark(), point);
    const QRect ring = CanvasWidget::MarkArea(point);
    // Shown() is what the widget displays and Canvas() is the raster beneath it; the ring may
    // appear in the first and not in the second.
    EXPECT_NE(Shown(ring), Canvas().copy(ring));
    EXPECT_EQ(Shown(QRect(point, QSize(1, 1))), Canvas().copy(point.x(), point.y(), 1, 1))
        << "the point itself stays visible inside the ring";
    EXPECT_EQ(Canvas(), before);

    const QString path = directory_.filePath("marked");
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{path, 1});  // PNG
    Trigger("SaveImage");
    EXPECT_EQ(QImage(path + ".png").convertToFormat(QImage::Format_RGB32), before)
        << "the file holds the canvas without the ring";

    // The same two functions are searched again, so the mark must go even though the result is the
    // same point.
    Click("Button1");
    EXPECT_FALSE(Picture()->Mark()) << "a new search";
    EXPECT_EQ(Shown(ring), Canvas().copy(ring));

    // The search rebuilt the list, so row 0 becomes current anew and sets the mark again.
    lines->setCurrentRow(0);
    ASSERT_TRUE(Picture()->Mark());
    // The click lands 300 columns and 300 rows away from the marked point, so it need not touch
    // the ring to remove it.
    QTest::mouseClick(Picture(), Qt::LeftButton, {}, QPoint(1500, 500));
    EXPECT_FALSE(Picture()->Mark()) << "a click on the picture";
    EXPECT_EQ(Shown(ring), Canvas().copy(ring));
}

}  // namespace
}  // namespace kurvana::testing
