// The page «Исследование» through the real widgets: a listed function is
// studied, a chosen line scrolls the picture to its point and rings it on
// the widget only, leaving the page empties it, the table is shown, copied
// and saved, and a long study shows its progress and stops at «Отмена».
#include <QApplication>
#include <QClipboard>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include "app/canvas_widget.h"
#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

// Builds on the main window's fixture and fixes the decimal separator to a comma, since the tests
// both type numbers such as 0,5 and compare result texts in that form.
class StudyPageTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        solver::SetDecimalSeparator(',');
    }
    void OpenStudyPage() {
        auto* pages = Find<QTabWidget>("MultiPages");
        pages->setCurrentWidget(Find<QWidget>("PageStudy"));
    }
    QStringList Lines(const char* list) {
        QStringList lines;
        auto* widget = Find<QListWidget>(list);
        for (int row = 0; row < widget->count(); ++row) {
            lines << widget->item(row)->text();
        }
        return lines;
    }
    CanvasWidget* Picture() { return Find<CanvasWidget>("Image1"); }
    // This is the live canvas, not a snapshot; a test that compares it before and after an action
    // has to copy it first.
    const QImage& Canvas() { return form_->Plot().GetCanvas().Image(); }
};

TEST_F(StudyPageTest, AListedFunctionIsStudiedAndAChosenExtremumRinged) {
    Start();
    Build("sin(x)");
    Build("x^3-3*x");
    OpenStudyPage();
    auto* selector = Find<QComboBox>("StudyFunc");
    ASSERT_EQ(selector->count(), 2);
    EXPECT_EQ(selector->currentText(), "Выберите функцию");
    // Index 1 is the second function built, x^3-3*x. The prompt shown until then is not an entry,
    // which is why the count above is 2.
    selector->setCurrentIndex(1);
    Click("StudyButton");
    // The derivative 3x²-3 vanishes at -1 and 1, the second derivative 6x at 0, and the zeros are
    // 0 and ±√3. The lines go by rising x, and at x = 0 the zero comes before the inflection.
    EXPECT_EQ(Lines("StudyList"),
              (QStringList{"Нуль: x = -1,73205080756888", "Максимум: x = -1; y = 2", "Нуль: x = 0",
                           "Перегиб: x = 0; y = 0", "Минимум: x = 1; y = -2",
                           "Нуль: x = 1,73205080756888"}));
    EXPECT_EQ(StatusText(), "Нулей: 3, экстремумов: 2, перегибов: 1");

    const QImage before = Canvas().copy();
    auto* points = Find<QListWidget>("StudyList");
    // The mouse event goes to the viewport, because visualItemRect gives its coordinates there.
    // Item 1 is the maximum, the second line.
    QTest::mouseClick(points->viewport(), Qt::LeftButton, {},
                      points->visualItemRect(points->item(1)).center());
    // The point (-1, 2) at 20 pixels to a unit: 1000 - 20 = 980 across and 1000 - 2·20 = 960 down.
    const QPoint maximum(980, 960);
    ASSERT_EQ(Picture()->Mark(), maximum);
    auto* box = Find<QScrollArea>("ScrollBox1");
    // The picture is shown one to one, so the scroll bar values are the canvas pixel at the
    // viewport's top left corner.
    const QRect visible(box->horizontalScrollBar()->value(), box->verticalScrollBar()->value(),
                        box->viewport()->width(), box->viewport()->height());
    EXPECT_TRUE(visible.contains(maximum));
    const QRect ring = CanvasWidget::MarkArea(maximum);
    EXPECT_NE(Picture()->grab(ring).toImage().convertToFormat(QImage::Format_RGB32),
              Canvas().copy(ring))
        << "the ring shows on the widget";
    EXPECT_EQ(Canvas(), before) << "and never on the canvas";

    Find<QTabWidget>("MultiPages")->setCurrentIndex(0);
    EXPECT_FALSE(Picture()->Mark()) << "leaving the page takes the ring off";
    EXPECT_TRUE(Lines("StudyList").isEmpty());
    OpenStudyPage();
    // Coming back to the page must fill the selector anew; adding to the old entries would give 4.
    EXPECT_EQ(selector->count(), 2) << "each function once";
}

TEST_F(StudyPageTest, ATypedFunctionIsStudiedWithEnter) {
    Start();
    OpenStudyPage();
    auto* selector = Find<QComboBox>("StudyFunc");
    // Without this the typed keys would join whatever text the box already holds.
    selector->lineEdit()->clear();
    QTest::keyClicks(selector->lineEdit(), "x^2-2");
    QTest::keyClick(selector->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Lines("StudyList"),
              (QStringList{"Нуль: x = -1,4142135623731", "Минимум: x = 0; y = -2",
                           "Нуль: x = 1,4142135623731"}));
}

TEST_F(StudyPageTest, TheTableIsListedCopiedAndSaved) {
    Start();
    OpenStudyPage();
    Find<QComboBox>("StudyFunc")->setEditText("1/x");
    Type("TableFrom", "-1");
    Type("TableTo", "1");
    Type("TableStep", "0,5");
    Click("TableButton");
    // From -1 to 1 by 0,5 makes five rows. 1/x has no value at 0, yet that row is kept with Error!
    // in place of the number and counts among the five.
    EXPECT_EQ(Lines("TableList"),
              (QStringList{"-1 ; -1", "-0,5 ; -2", "0 ; Error!", "0,5 ; 2", "1 ; 1"}));
    EXPECT_EQ(StatusText(), "Строк в таблице: 5");
    Click("CopyTable");
    // The clipboard gets a tab between the columns and the file below a semicolon, both without
    // the spaces of the list.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "-1\t-1\n-0,5\t-2\n0\tError!\n0,5\t2\n1\t1\n");

    // The name is chosen without an extension, and the file is then looked for with .csv added.
    const QString path = directory_.filePath("table");
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{path, 0});
    Click("SaveTable");
    QFile file(path + ".csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "-1;-1\n-0,5;-2\n0;Error!\n0,5;2\n1;1\n");

    // A step of zero could never reach the end of the range. It is refused in the status line, and
    // the earlier table is cleared so that it cannot pass for the answer.
    Type("TableStep", "0");
    QTest::keyClick(Find<QLineEdit>("TableStep"), Qt::Key_Return);
    EXPECT_TRUE(Lines("TableList").isEmpty());
    EXPECT_EQ(StatusText(), "Шаг таблицы должен быть больше нуля");
}

// Presses «Отмена» of the first progress dialog that comes up.
class CancelWhenShown : public QObject {
public:
    // The click that starts a study returns only when the study ends, so the test cannot press the
    // button itself. A timer looks for the dialog every 20 ms while events are handled, and the
    // object has to exist before that click.
    CancelWhenShown() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible() || pressed) {
                return;
            }
            // Set before the click, so that a timer event arriving while the click is handled does
            // not press again.
            pressed = true;
            label = dialog->labelText();
            QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        });
        timer_.start(20);
    }
    bool pressed = false;
    QString label;

private:
    QTimer timer_;
};

TEST_F(StudyPageTest, ALongStudyShowsItsProgressAndStopsAtCancel) {
    Start();
    OpenStudyPage();
    QString slow;
    // The 4000 sine factors make each evaluation costly, so that the study lasts long enough for
    // the dialog to appear.
    for (int k = 0; k < 4000; ++k) {
        slow += QStringLiteral("sin(x)*");
    }
    Find<QComboBox>("StudyFunc")->setEditText(slow + "1");
    CancelWhenShown watch;
    Click("StudyButton");
    EXPECT_TRUE(watch.pressed);
    EXPECT_EQ(watch.label, "Исследование функции");
    EXPECT_EQ(StatusText(), "Исследование прервано");
    // A cancelled study leaves no partial results in the list.
    EXPECT_TRUE(Lines("StudyList").isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog is gone";
}

TEST_F(StudyPageTest, AShortStudyShowsNoDialog) {
    Start();
    OpenStudyPage();
    Find<QComboBox>("StudyFunc")->setEditText("sin(x)");
    CancelWhenShown watch;
    Click("StudyButton");
    EXPECT_FALSE(watch.pressed);
    // The canvas spans x from -50 to 50, as 2000 pixels at 20 to a unit. The multiples of π from
    // -15π to 15π give 31 zeros and 31 inflections, and the odd multiples of π/2 give 32 extrema:
    // 94 lines.
    EXPECT_EQ(Lines("StudyList").size(), 94);
}

}  // namespace
}  // namespace kurvana::testing
