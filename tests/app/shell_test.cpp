// The shell's parts apart from the main window: the size rules, the scroll
// positions, the error report's guard, the application title and the real
// message boxes, the picture widget's event rules, the About box and the
// help pages.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "app/about_box.h"
#include "app/application_title.h"
#include "app/canvas_widget.h"
#include "app/error_guard.h"
#include "app/file_version.h"
#include "app/form_geometry.h"
#include "app/help_window.h"
#include "app/widget_dialogs.h"
#include "tests/support/case_name.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

class RecordingReporter : public ErrorReporter {
public:
    void ReportError(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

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
    const QString before = QGuiApplication::applicationName();
    SetApplicationTitle();
    EXPECT_EQ(QGuiApplication::applicationName(), "Kurvana3");
    // A display name of its own would make the window system show the main
    // window as "Kurvana 3.0.1 — Kurvana3"; without one it follows the name.
    QGuiApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
    QGuiApplication::setApplicationName(before);
}

// The real message boxes, answered by a timer inside their own event loop.
struct BoxCase {
    const char* name;
    const char* kind;  // which call of the dialogs
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton pressed;
    Answer answer;  // for the questions
};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.kind;
}

// A text with what would be markup: a width typed as "<b>5</b>" gives the
// report "'<b>5</b>' is not a valid integer value.".
constexpr const char* kBoxText = "'<b>5</b>' is not a valid integer value.";

class WidgetDialogsTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(WidgetDialogsTest, ShowTheTitleTheIconTheButtonsAndTheTextAsItIs) {
    const BoxCase& c = GetParam();
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    int shownWidth = 0;
    int textWidth = -1;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box != nullptr && box->isVisible()) {
                caption = box->windowTitle();
                text = box->text();
                // The text is shown as it is, never as markup.
                if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
                    shownWidth = label->sizeHint().width();
                    textWidth = label->fontMetrics().horizontalAdvance(text);
                }
                icon = box->icon();
                buttons = box->standardButtons();
                if (QAbstractButton* button = box->button(c.pressed)) {
                    button->click();
                } else {
                    box->reject();  // never left open
                }
            }
        }
    });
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

// The events of the picture as one readable sequence.
class CanvasWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture_ = QImage(300, 200, QImage::Format_RGB32);
        picture_.fill(Qt::white);
        for (int x = 0; x < 300; ++x) {
            picture_.setPixel(x, x % 200, qRgb(x % 256, 40, 200));
        }
        area_.resize(200, 150);
        widget_ = new CanvasWidget;
        widget_->SetPicture(&picture_);
        area_.setWidget(widget_);
        area_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area_));
        connect();
    }

    void connect() {
        QObject::connect(widget_, &CanvasWidget::pressed, [this](Qt::MouseButton, int x, int y) {
            events_.push_back("down " + std::to_string(x) + "," + std::to_string(y));
        });
        QObject::connect(widget_, &CanvasWidget::clicked, [this] { events_.push_back("click"); });
        QObject::connect(widget_, &CanvasWidget::released, [this](Qt::MouseButton, int x, int y) {
            events_.push_back("up " + std::to_string(x) + "," + std::to_string(y));
        });
    }

    QImage picture_;
    QScrollArea area_;
    CanvasWidget* widget_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(CanvasWidgetTest, ShowsThePictureOneToOne) {
    EXPECT_EQ(widget_->size(), QSize(300, 200));
    const QImage shown =
        widget_->grab(QRect(20, 30, 60, 50)).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, picture_.copy(20, 30, 60, 50));
}

TEST_F(CanvasWidgetTest, ALeftReleaseOnThePictureIsAClickBeforeTheRelease) {
    QTest::mousePress(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(50, 60));
    EXPECT_EQ(events_, (std::vector<std::string>{"down 10,20", "click", "up 50,60"}));
}

TEST_F(CanvasWidgetTest, ALeftReleaseOffTheCanvasIsNoClick) {
    QTest::mousePress(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(310, 60));
    EXPECT_EQ(events_, (std::vector<std::string>{"down 10,20", "up 310,60"}));
}

TEST_F(CanvasWidgetTest, TheSecondReleaseOfADoubleClickIsNoClick) {
    // What a double click delivers: press, release, double-click press, release.
    QTest::mousePress(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseDClick(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(events_, (std::vector<std::string>{"down 10,20", "click", "up 10,20", "down 10,20",
                                                 "up 10,20"}));
}

TEST_F(CanvasWidgetTest, ARightReleaseCountsOnlyOverTheVisiblePicture) {
    QTest::mousePress(widget_, Qt::RightButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::RightButton, {}, QPoint(250, 20));  // scrolled out of view
    QTest::mousePress(widget_, Qt::RightButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::RightButton, {}, QPoint(30, 40));
    EXPECT_EQ(events_, (std::vector<std::string>{"down 10,20", "down 10,20", "up 30,40"}));
}

}  // namespace
}  // namespace kurvana
