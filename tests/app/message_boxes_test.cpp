// The program's message boxes: title, icon, buttons and text, and the report of an escaped error.
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "app/application_title.h"
#include "app/error_guard.h"
#include "app/widget_dialogs.h"
#include "tests/support/case_name.h"
#include "text/codepage.h"

namespace kurvana::testing {
namespace {

// Keeps the reports in the order they arrive, so one comparison checks their number, order and
// wording.
class RecordingReporter : public ErrorReporter {
public:
    void ReportError(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Four runs give three reports, because the one that ends normally returns true and reports
// nothing. "Disk full" gains a full stop, "File not found." does not get a second one, and a
// thrown int, which carries no message, becomes "Unknown error.".
TEST(ErrorGuardTest, AnEscapedExceptionBecomesTheReportWithAFullStop) {
    RecordingReporter reporter;
    EXPECT_TRUE(RunGuarded(reporter, [] {}));
    EXPECT_FALSE(RunGuarded(reporter, [] { throw std::runtime_error("Disk full"); }));
    EXPECT_FALSE(RunGuarded(reporter, [] { throw std::runtime_error("File not found."); }));
    EXPECT_FALSE(RunGuarded(reporter, [] { throw 42; }));
    EXPECT_EQ(reporter.texts,
              (std::vector<std::string>{"Disk full.", "File not found.", "Unknown error."}));
}

TEST(ApplicationTitleTest, IsTheNameButNoDisplayNameAppendedToEveryCaption) {
    // The application name belongs to the whole process, so it is put back at the end; otherwise
    // later tests would run under the name "probe".
    const QString before = QGuiApplication::applicationName();
    SetApplicationTitle();
    EXPECT_EQ(QGuiApplication::applicationName(), "Kurvana3");
    // A display name of its own would make the window system show the main
    // window as "Kurvana 3.0.1 — Kurvana3"; without one it follows the name.
    QGuiApplication::setApplicationName(QStringLiteral("probe"));
    // Qt returns the application name here only while no display name is set. Comparing with
    // "Kurvana3" could not tell an unset display name from one set to the same text, hence the
    // change to "probe" first.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
    QGuiApplication::setApplicationName(before);
}

// The real message boxes, answered by a timer inside their own event loop.
struct BoxCase {
    const char* name;
    // Compared as text in the test body; anything but the four kinds named there goes to
    // AskYesNoCancel.
    const char* kind;  // which call of the dialogs
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    // Must be one of the buttons above, or the box is dismissed without an answer.
    QMessageBox::StandardButton pressed;
    // The one-button rows hold Answer::Yes merely to fill the field; it is not read for them.
    Answer answer;  // for the questions
};

// GoogleTest finds this by argument-dependent lookup and prints the kind instead of the raw bytes
// of the struct.
void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.kind;
}

// A text with what would be markup: a width typed as "<b>5</b>" gives the
// report "'<b>5</b>' is not a valid integer value.".
constexpr const char* kBoxText = "'<b>5</b>' is not a valid integer value.";

class WidgetDialogsTest : public ::testing::TestWithParam<BoxCase> {};

// The dialog call blocks in its own event loop until the box closes. The timer fires inside that
// loop, copies what the box shows into the locals and presses the button; the checks after the
// call then read those copies.
TEST_P(WidgetDialogsTest, ShowTheTitleTheIconTheButtonsAndTheTextAsItIs) {
    const BoxCase& c = GetParam();
    QString caption;
    QString text;
    // No case expects NoIcon, so a box that was never seen cannot pass the icon check.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    int shownWidth = 0;
    int textWidth = -1;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        // The test has no pointer to the box, so it is looked for among the visible top-level
        // windows.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box != nullptr && box->isVisible()) {
                caption = box->windowTitle();
                text = box->text();
                // The text is shown as it is, never as markup.
                if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
                    // text() returns the source string however it is drawn, so only the width
                    // reveals the format. Read as markup, the <b> tags would vanish and the label
                    // would ask for less room than the full string needs in the same font.
                    shownWidth = label->sizeHint().width();
                    textWidth = label->fontMetrics().horizontalAdvance(text);
                }
                icon = box->icon();
                buttons = box->standardButtons();
                // button() returns null when the box lacks the expected button; rejecting then
                // closes the box, so the blocked call returns and the checks can fail instead of
                // hanging.
                if (QAbstractButton* button = box->button(c.pressed)) {
                    button->click();
                } else {
                    box->reject();  // never left open
                }
            }
        }
    });
    // The timer must start before the dialog call, which does not return by itself. It repeats
    // every 10 ms, so a tick that finds no visible box yet does no harm.
    answerer.start(10);

    WidgetDialogs dialogs;
    const std::string message = ToCp1251(kBoxText);
    const std::string kind = c.kind;
    if (kind == "report") {
        dialogs.ReportError(message);
    } else if (kind == "error") {
        dialogs.ShowError(message);
    } else if (kind == "information") {
        dialogs.ShowInformation(message);
    } else if (kind == "yes/no") {
        EXPECT_EQ(dialogs.AskYesNo(message), c.answer);
    } else {
        EXPECT_EQ(dialogs.AskYesNoCancel(message), c.answer);
    }
    EXPECT_EQ(caption, "Kurvana3");
    EXPECT_EQ(text, kBoxText);
    EXPECT_GE(shownWidth, textWidth);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(buttons, c.buttons);
}

// The three-button question is answered in two ways, so an implementation that returned a fixed
// answer would fail one of the rows.
INSTANTIATE_TEST_SUITE_P(
    Boxes, WidgetDialogsTest,
    ::testing::Values(BoxCase{"ReportError", "report", QMessageBox::Critical, QMessageBox::Ok,
                              QMessageBox::Ok, Answer::Yes},
                      BoxCase{"ShowError", "error", QMessageBox::Critical, QMessageBox::Ok,
                              QMessageBox::Ok, Answer::Yes},
                      BoxCase{"ShowInformation", "information", QMessageBox::Information,
                              QMessageBox::Ok, QMessageBox::Ok, Answer::Yes},
                      BoxCase{"AskYesNoAnsweredNo", "yes/no", QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No, Answer::No},
                      BoxCase{"AskYesNoCancelAnsweredCancel", "yes/no/cancel",
                              QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                              QMessageBox::Cancel, Answer::Cancel},
                      BoxCase{"AskYesNoCancelAnsweredYes", "yes/no/cancel", QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                              QMessageBox::Yes, Answer::Yes}),
    kurvana::testing::CaseName{});

}  // namespace
}  // namespace kurvana::testing
