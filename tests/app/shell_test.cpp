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

// The events of the picture as one readable sequence.
class CanvasWidgetTest : public ::testing::Test {
protected:
    // The picture has one coloured pixel in each column, on a diagonal that starts again at the
    // top from column 200, so a shifted or scaled display differs from it. The scroll area,
    // 200×150, is smaller than the picture, which leaves a part out of view for the right-button
    // test.
    void SetUp() override {
        picture_ = QImage(300, 200, QImage::Format_RGB32);
        picture_.fill(Qt::white);
        for (int x = 0; x < 300; ++x) {
            picture_.setPixel(x, x % 200, qRgb(x % 256, 40, 200));
        }
        area_.resize(200, 150);
        widget_ = new CanvasWidget;
        widget_->SetPicture(&picture_);
        // The scroll area takes ownership of the widget here, so widget_ is a plain pointer that
        // is never deleted by the fixture.
        area_.setWidget(widget_);
        area_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area_));
        connect();
    }

    // Signals of all three kinds go into one list, so a test checks their order as well as their
    // number. The button is not recorded: a right press reads "down" just like a left one.
    void connect() {
        QObject::connect(widget_, &CanvasWidget::pressed, [this](Qt::MouseButton, int x, int y) {
            events_.push_back("down " + std::to_string(x) + "," + std::to_string(y));
        });
        QObject::connect(widget_, &CanvasWidget::clicked, [this] { events_.push_back("click"); });
        QObject::connect(widget_, &CanvasWidget::released, [this](Qt::MouseButton, int x, int y) {
            events_.push_back("up " + std::to_string(x) + "," + std::to_string(y));
        });
    }

    // Declared before area_ and so destroyed after it: the widget, which was given this picture's
    // address, goes first.
    QImage picture_;
    QScrollArea area_;
    CanvasWidget* widget_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(CanvasWidgetTest, ShowsThePictureOneToOne) {
    EXPECT_EQ(widget_->size(), QSize(300, 200));
    // A grabbed pixmap may come in another format, and images of different formats do not compare
    // equal, hence the conversion.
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
    // Column 310 is beyond the picture's 300 columns. The release is still reported, with its
    // coordinates not clipped; only the click is missing.
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(310, 60));
    EXPECT_EQ(events_, (std::vector<std::string>{"down 10,20", "up 310,60"}));
}

TEST_F(CanvasWidgetTest, TheSecondReleaseOfADoubleClickIsNoClick) {
    // What a double click delivers: press, release, double-click press, release.
    QTest::mousePress(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    // This sends the double-click press alone, which the widget reports as a second "down". The
    // release after it has to be sent separately.
    QTest::mouseDClick(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(events_, (std::vector<std::string>{"down 10,20", "click", "up 10,20", "down 10,20",
                                                 "up 10,20"}));
}

TEST_F(CanvasWidgetTest, ARightReleaseCountsOnlyOverTheVisiblePicture) {
    QTest::mousePress(widget_, Qt::RightButton, {}, QPoint(10, 20));
    // Column 250 is on the 300-pixel picture but outside the 200-pixel scroll area. The release is
    // dropped entirely, where a left one is reported even off the canvas.
    QTest::mouseRelease(widget_, Qt::RightButton, {}, QPoint(250, 20));  // scrolled out of view
    QTest::mousePress(widget_, Qt::RightButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::RightButton, {}, QPoint(30, 40));
    EXPECT_EQ(events_, (std::vector<std::string>{"down 10,20", "down 10,20", "up 30,40"}));
}

}  // namespace
}  // namespace kurvana
