// «Выход» and the window's close: when the exit question is asked, and the box that asks it.
#include <ostream>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "app/widget_dialogs.h"
#include "main_form_fixture.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

using ExitQuestionTest = MainFormTest;

TEST_F(ExitQuestionTest, ExitWithAnEmptyListClosesWithoutAQuestion) {
    Start();
    Trigger("MExit");
    EXPECT_FALSE(form_->isVisible());
    EXPECT_TRUE(dialogs_.asked.empty());
}

// A function typed and in no file: the question offers «Сохранить…» too.
TEST_F(ExitQuestionTest, ExitWithAListedFunctionAsksFirst) {
    Start();
    Build("x");
    // Staying must leave the form and its list untouched, which lets the second attempt below ask
    // the same question again.
    dialogs_.ExpectExitQuestion(ExitAnswer::Stay);
    Trigger("MExit");
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(ListLines(), QStringList{"y=x"});
    dialogs_.ExpectExitQuestion(ExitAnswer::Exit);
    Trigger("MExit");
    EXPECT_FALSE(form_->isVisible());
}

// The window manager's close (the title-bar button, the system menu) asks
// as "Выход" does.
TEST_F(ExitQuestionTest, ClosingByTheTitleBarAsksLikeExit) {
    Start();
    Build("x");
    dialogs_.ExpectExitQuestion(ExitAnswer::Stay);
    // Closing the native window sends the form a close event, the path a window manager's request
    // takes, instead of triggering the menu action.
    form_->windowHandle()->close();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(ListLines(), QStringList{"y=x"});
    EXPECT_EQ(SettingsText(), "<missing>") << "nothing is written while the window stays";
    dialogs_.ExpectExitQuestion(ExitAnswer::Exit);
    form_->windowHandle()->close();
    EXPECT_FALSE(form_->isVisible());
    // The settings file appears only with the close that goes through.
    EXPECT_TRUE(SettingsText().contains("EDIN=20")) << SettingsText().toStdString();
    EXPECT_EQ(dialogs_.asked.size(), 2u);
}

TEST_F(ExitQuestionTest, ClosingByTheTitleBarWithAnEmptyListClosesAtOnce) {
    Start();
    form_->windowHandle()->close();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_TRUE(dialogs_.asked.empty());
    // Settings are written on this path too, although no question came before the close.
    EXPECT_TRUE(SettingsText().contains("EDIN=20")) << SettingsText().toStdString();
}

struct ExitBoxCase {
    const char* name;
    const char* pressed;  // "yes", "no", "save", "escape"
    ExitAnswer answer;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExitBoxCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const ExitBoxCase& c, std::ostream* out) {
    *out << c.name;
}

class ExitBoxTest : public ::testing::TestWithParam<ExitBoxCase> {};

// The real box blocks its caller until it is answered, so a timer running inside the box's own
// event loop reads the buttons and presses one.
TEST_P(ExitBoxTest, OffersYesNoAndSaveFirst) {
    const ExitBoxCase& c = GetParam();
    QStringList buttons;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer may fire before the box is up; returning leaves it running for another try 10
        // ms later.
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        // Stopped before the press, so that no later tick answers a second time.
        answerer.stop();
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
        const std::string pressed = c.pressed;
        if (pressed == "escape") {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (pressed == "save") {
            // Found by object name, because QMessageBox::button() looks up only standard buttons.
            box->findChild<QPushButton*>(QStringLiteral("SaveFirst"))->click();
        } else {
            box->button(pressed == "yes" ? QMessageBox::Yes : QMessageBox::No)->click();
        }
    });
    // Must start before the call below, which doesn't return until the box is closed.
    answerer.start(10);
    WidgetDialogs dialogs;
    EXPECT_EQ(dialogs.AskExitSavingFirst(ToCp1251("Вы действительно хотите выйти?")), c.answer);
    EXPECT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons.contains(QStringLiteral("Сохранить…"))) << buttons.join(", ").toStdString();
}

// Escape has to give the same answer as No, so dismissing the box never closes the program.
INSTANTIATE_TEST_SUITE_P(Answers, ExitBoxTest,
                         ::testing::Values(ExitBoxCase{"Yes", "yes", ExitAnswer::Exit},
                                           ExitBoxCase{"No", "no", ExitAnswer::Stay},
                                           ExitBoxCase{"Save", "save", ExitAnswer::SaveFirst},
                                           ExitBoxCase{"Escape", "escape", ExitAnswer::Stay}),
                         kurvana::testing::CaseName{});

}  // namespace
}  // namespace kurvana::testing
