// The window as a screen reader and the keyboard meet it: every control that
// takes the focus has a name of its own, the glyph buttons, the colour boxes
// and the picture a description, the picture's description follows the
// scale and the list, the status line is announced at each change, the tab
// order follows the page from top to bottom, the menus have mnemonics, the
// menu commands answer their keys (F1, Ctrl+Q), the pages turn with
// Ctrl+Tab, and every button and field has a tooltip.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "app/accessibility.h"
#include "app/canvas_widget.h"
#include "app/tooltips.h"
#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString NameOf(QObject* object) {
    QAccessibleInterface* accessible = Accessible(object);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

QString DescriptionOf(QObject* object) {
    QAccessibleInterface* accessible = Accessible(object);
    return accessible != nullptr ? accessible->text(QAccessible::Description) : QString();
}

// What a screen reader says for a control: its name, or where Qt names a
// control by its value (a combo box on Linux) the name of its label.
QString SpokenName(QObject* object) {
    QAccessibleInterface* accessible = Accessible(object);
    if (accessible == nullptr) {
        return QString();
    }
    if (accessible->role() == QAccessible::ComboBox) {
        for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
            if (!label->text(QAccessible::Name).trimmed().isEmpty()) {
                return label->text(QAccessible::Name) + QStringLiteral(": ") +
                       accessible->text(QAccessible::Name);
            }
        }
    }
    return accessible->text(QAccessible::Name);
}

class AccessibilityTest : public MainFormTest {
protected:
    // Every control of each page, and of the window outside the pages, that
    // the focus can reach with Tab, in the order Tab reaches them.
    std::vector<std::vector<QWidget*>> TabStopsByPage() {
        auto* pages = Find<QTabWidget>("MultiPages");
        std::vector<std::vector<QWidget*>> stops;
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QApplication::processEvents();
            std::vector<QWidget*> order;
            QWidget* widget = form_.get();
            for (int guard = 0; guard < 500; ++guard) {
                widget = widget->nextInFocusChain();
                if (widget == form_.get()) {
                    break;
                }
                if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(form_.get()) &&
                    widget->isEnabled()) {
                    order.push_back(widget);
                }
            }
            stops.push_back(order);
        }
        pages->setCurrentIndex(0);
        return stops;
    }
};

TEST_F(AccessibilityTest, EveryControlTheFocusReachesHasANameOfItsOwn) {
    Start();
    Find<QComboBox>("FirstFunc")->setEditText(QString());  // no prompt to be named by
    std::set<QString> names;
    for (const std::vector<QWidget*>& page : TabStopsByPage()) {
        for (QWidget* control : page) {
            const QString name = SpokenName(control).trimmed();
            EXPECT_FALSE(name.isEmpty())
                << control->objectName().toStdString() << " " << control->metaObject()->className();
            names.insert(control->objectName() + QLatin1Char('=') + name);
        }
    }
    // The width field is not named after its group any more, nor the second
    // «Применить» after the first.
    EXPECT_EQ(NameOf(Find<QWidget>("FuncWidth")), "Толщина линии");
    EXPECT_EQ(NameOf(Find<QWidget>("InputString")), "Функция");
    EXPECT_NE(NameOf(Find<QWidget>("EdinRefresh")), NameOf(Find<QWidget>("ZenaRefresh")));
    EXPECT_EQ(SpokenName(Find<QWidget>("FuncColor")), "Цвет : Black");
    EXPECT_EQ(SpokenName(Find<QWidget>("GridColor")), "Цвет вспомогательных линий: Medium Gray");
    EXPECT_GT(names.size(), 25u);
}

TEST_F(AccessibilityTest, GlyphButtonsColourBoxesAndThePictureAreDescribed) {
    Start();
    for (QPushButton* button : form_->findChildren<QPushButton*>()) {
        if (!button->icon().isNull()) {
            EXPECT_FALSE(DescriptionOf(button).isEmpty()) << button->objectName().toStdString();
        }
    }
    for (const char* box : {"FuncColor", "GridColor"}) {
        EXPECT_FALSE(DescriptionOf(Find<QWidget>(box)).isEmpty()) << box;
    }
    QAccessibleInterface* picture = Accessible(Find<CanvasWidget>("Image1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), "График");
    EXPECT_EQ(picture->text(QAccessible::Description),
              "Единичный отрезок: 20, цена деления: 1, функций в списке: 0.");
    EXPECT_TRUE(DescriptionOf(Find<QScrollArea>("ScrollBox1"))
                    .startsWith("Единичный отрезок: 20, цена деления: 1, функций в списке: 0."));
}

// Qt sends the changes to assistive technology only where there is some
// (not offscreen); what the tests see is what those changes carry.
TEST_F(AccessibilityTest, ThePicturesDescriptionFollowsTheScaleAndTheList) {
    Start();
    auto* picture = Find<CanvasWidget>("Image1");
    Build("x");
    EXPECT_EQ(DescriptionOf(picture),
              "Единичный отрезок: 20, цена деления: 1, функций в списке: 1.");
    Build("sin(x)");
    Type("EdinEdit", "40");
    Click("EdinRefresh");
    EXPECT_EQ(DescriptionOf(picture),
              "Единичный отрезок: 40, цена деления: 1, функций в списке: 2.");
    Type("ZenaEdit", "5");
    QTest::keyClick(Find<QLineEdit>("ZenaEdit"), Qt::Key_Return);
    Find<QListWidget>("FunctionList")->setCurrentRow(0);
    Click("DeleteSelected");
    EXPECT_EQ(DescriptionOf(picture),
              "Единичный отрезок: 40, цена деления: 5, функций в списке: 1.");
    EXPECT_TRUE(DescriptionOf(Find<QScrollArea>("ScrollBox1")).startsWith(DescriptionOf(picture)));
}

// The status label is named by its text, which Qt announces as a change of
// its name whenever the text changes; a name of its own would silence it.
TEST_F(AccessibilityTest, TheStatusLineIsNamedByItsNewestText) {
    Start();
    auto* status = Find<QLabel>("Status");
    EXPECT_TRUE(status->accessibleName().isEmpty());
    EXPECT_EQ(NameOf(status), "Готово");
    Build("x");
    Build("");
    EXPECT_EQ(NameOf(status), QString::fromUtf8(kCheckText));
    EXPECT_EQ(NameOf(Find<QWidget>("StatusBar")), "Строка состояния");
}

// The tab order of each page, from the picture on the left down the page;
// controls that other features add may come between these.
TEST_F(AccessibilityTest, TheTabOrderFollowsEachPageFromTopToBottom) {
    Start();
    const std::vector<std::vector<std::string>> expected = {
        {"ScrollBox1", "qt_tabwidget_tabbar", "InputString", "FuncColor", "FuncWidth", "Build",
         "ClearInputLine", "FunctionList", "DeleteSelected", "ReBuildAll", "ClearPoleButton",
         "FindCrossingsButton"},
        {"ScrollBox1", "qt_tabwidget_tabbar", "EdinEdit", "EdinRefresh", "ZenaEdit", "ZenaRefresh",
         "style1", "GridColor", "SaveOptions"},
        {"ScrollBox1", "qt_tabwidget_tabbar", "FirstFunc", "SecondFunc", "Button1", "CrossingsList",
         "EndCrossing"},
        {"ScrollBox1", "qt_tabwidget_tabbar", "StudyFunc", "StudyButton", "StudyList", "TableFrom",
         "TableTo", "TableStep", "TableButton", "TableList", "CopyTable", "SaveTable"},
    };
    const std::vector<std::vector<QWidget*>> stops = TabStopsByPage();
    ASSERT_EQ(stops.size(), expected.size());
    for (std::size_t page = 0; page < stops.size(); ++page) {
        std::vector<std::string> names;
        for (QWidget* stop : stops[page]) {
            // An editable combo box takes the focus in its edit field.
            QWidget* control =
                stop->parentWidget() != nullptr && qobject_cast<QComboBox*>(stop->parentWidget())
                    ? stop->parentWidget()
                    : stop;
            if (names.empty() || names.back() != control->objectName().toStdString()) {
                names.push_back(control->objectName().toStdString());
            }
        }
        // Only the first of a group of options takes the focus by Tab.
        std::erase_if(names,
                      [](const std::string& name) { return name == "style2" || name == "style4"; });
        std::vector<std::string> inOrder;
        std::copy_if(names.begin(), names.end(), std::back_inserter(inOrder),
                     [&](const std::string& name) {
                         return std::find(expected[page].begin(), expected[page].end(), name) !=
                                expected[page].end();
                     });
        EXPECT_EQ(inOrder, expected[page]) << "page " << page;
    }
}

TEST_F(AccessibilityTest, TheMenusHaveMnemonicsOfTheirOwnAndAltOpensThem) {
    Start();
    auto* bar = Find<QMenuBar>("MainMenu1");
    std::set<QKeySequence> titles;
    for (QAction* menuAction : bar->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(menuAction->text());
        EXPECT_FALSE(key.isEmpty()) << menuAction->text().toStdString();
        EXPECT_TRUE(titles.insert(key).second) << menuAction->text().toStdString();
        std::set<QKeySequence> items;
        for (QAction* item : menuAction->menu()->actions()) {
            if (item->isSeparator()) {
                continue;
            }
            const QKeySequence itemKey = QKeySequence::mnemonic(item->text());
            EXPECT_FALSE(itemKey.isEmpty()) << item->text().toStdString();
            EXPECT_TRUE(items.insert(itemKey).second) << item->text().toStdString();
        }
    }
    EXPECT_EQ(Find<QMenu>("MFileMenu")->title(), "&Файл");
    EXPECT_EQ(Find<QAction>("MExit")->iconText(), "Выход") << "the caption is unchanged";

    auto* input = Find<QLineEdit>("InputString");
    input->setFocus();
    // Alt+Ф, the key and its text as a Russian keyboard gives them.
    QTest::sendKeyEvent(QTest::Click, input, static_cast<Qt::Key>(0x0424), QStringLiteral("ф"),
                        Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), Find<QMenu>("MFileMenu"));
    EXPECT_TRUE(input->text().isEmpty());
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
}

TEST_F(AccessibilityTest, KeysReachTheMenuCommands) {
    Start();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_F1);
    ASSERT_NE(form_->Help(), nullptr);
    EXPECT_TRUE(form_->Help()->isVisible());
    form_->Help()->close();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form_->isVisible()) << "Ctrl+Q is \"Выход\"";
}

TEST_F(AccessibilityTest, CtrlTabTurnsThePagesFromAnywhereInTheWindow) {
    Start();
    auto* pages = Find<QTabWidget>("MultiPages");
    auto* input = Find<QLineEdit>("InputString");
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 1);
    auto* scroll = Find<QScrollArea>("ScrollBox1");
    scroll->setFocus();
    QTest::keyClick(scroll, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 2);
    QTest::keyClick(scroll, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 3);
    QTest::keyClick(scroll, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 0) << "after the last page the first";
    QTest::keyClick(scroll, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pages->currentIndex(), 3);
    EXPECT_EQ(StatusText(), "Готово") << "turning the pages is no command";
}

// What the picture's box promises in its description.
TEST_F(AccessibilityTest, ThePictureScrollsFromTheKeyboard) {
    Start();
    auto* box = Find<QScrollArea>("ScrollBox1");
    box->setFocus();
    const int column = box->horizontalScrollBar()->value();
    const int row = box->verticalScrollBar()->value();
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_PageDown);
    EXPECT_GT(box->horizontalScrollBar()->value(), column);
    EXPECT_GT(box->verticalScrollBar()->value(), row + 100);
    EXPECT_FALSE(NameOf(box->horizontalScrollBar()).isEmpty());
    EXPECT_FALSE(NameOf(box->verticalScrollBar()).isEmpty());
    EXPECT_EQ(NameOf(Find<QWidget>("SetkaOptions")), "Опции осей");
}

TEST_F(AccessibilityTest, EveryButtonAndFieldHasATooltipWithItsKey) {
    Start();
    for (QWidget* control : form_->findChildren<QWidget*>()) {
        const bool buttonOrField = qobject_cast<QAbstractButton*>(control) ||
                                   (qobject_cast<QLineEdit*>(control) &&
                                    !qobject_cast<QComboBox*>(control->parentWidget())) ||
                                   qobject_cast<QComboBox*>(control) ||
                                   qobject_cast<QListWidget*>(control);
        // The window's own controls, not the parts Qt builds into its
        // widgets (the tab bar's scroll arrows, a combo box's edit field).
        const QString name = control->objectName();
        if (buttonOrField && !name.isEmpty() && !name.startsWith("qt_") &&
            name != "ScrollLeftButton" && name != "ScrollRightButton") {
            EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
        }
    }
    for (const ToolTip& tip : MainWindowToolTips()) {
        EXPECT_NE(form_->findChild<QWidget*>(tip.control), nullptr)
            << tip.control << " has a tooltip but is not in the window";
    }
    EXPECT_TRUE(Find<QWidget>("Build")->toolTip().contains("Enter"));
    EXPECT_TRUE(Find<QWidget>("DeleteSelected")->toolTip().contains("Delete"));
    EXPECT_TRUE(Find<QWidget>("EdinRefresh")->toolTip().contains("Enter"));
}

}  // namespace
}  // namespace kurvana::testing
