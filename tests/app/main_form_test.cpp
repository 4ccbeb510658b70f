// The main window driven through its real widgets, offscreen: start-up, the
// list commands, the options page, "Выход" and the resize rules. Modal
// questions are answered by the scripted dialogs.
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "files/profile_file.h"
#include "main_form_fixture.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

using kurvana::testing::PrintTo;

TEST_F(MainFormTest, KeysReachTheMenuCommands) {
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

TEST_F(MainFormTest, AResizeStretchesTheLayoutAndCentresThePointOfTheDefaultOrigin) {
    Start();
    const QSize frame = form_->frameGeometry().size() - form_->size();
    form_->resize(QSize(900, 700) - frame);
    QTest::qWait(0);
    ASSERT_EQ(form_->frameGeometry().size(), QSize(900, 700));
    // The page control keeps the width its font needs, at least the designed
    // 185 pixels; the viewport takes the rest.
    const QRect pages = Find<QTabWidget>("MultiPages")->geometry();
    const int panel = pages.width();
    EXPECT_GE(panel, 185);
    EXPECT_EQ(pages, QRect(900 - 15 - panel, 16, panel, 599));
    auto* box = Find<QScrollArea>("ScrollBox1");
    EXPECT_EQ(box->geometry(), QRect(8, 16, 900 - 30 - panel, 599));
    const QWidget* viewport = box->viewport();
    // Halves of the visible extent round to even.
    EXPECT_EQ(box->horizontalScrollBar()->value(), 1000 - std::nearbyint(viewport->width() / 2.0));
    EXPECT_EQ(box->verticalScrollBar()->value(), 1000 - std::nearbyint(viewport->height() / 2.0));
}

TEST_F(MainFormTest, ScrollToPointIsHeldWithinTheScrollBounds) {
    Start();
    auto* box = Find<QScrollArea>("ScrollBox1");
    form_->ScrollToPoint(0, 0);
    EXPECT_EQ(box->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    form_->ScrollToPoint(2000, 2000);
    EXPECT_EQ(box->horizontalScrollBar()->value(), 2000 - box->viewport()->width());
    EXPECT_EQ(box->verticalScrollBar()->value(), 2000 - box->viewport()->height());
}

TEST_F(MainFormTest, TheWindowCannotBeMadeSmallerThanItsMinimum) {
    Start();
    form_->resize(300, 300);
    QTest::qWait(0);
    EXPECT_EQ(form_->size(), QSize(480, 558));
    EXPECT_TRUE(dialogs_.informations.empty());
}

// A window manager that ignores the minimum size: the correction is made
// with one message per attempt.
TEST_F(MainFormTest, ATooSmallWindowIsCorrectedWithOneMessage) {
    Start();
    const QSize frame = form_->frameGeometry().size() - form_->size();
    form_->setMinimumSize(0, 0);
    form_->resize(QSize(400, 600) - frame);
    QTest::qWait(0);
    EXPECT_EQ(form_->frameGeometry().width(), 480);
    ASSERT_EQ(dialogs_.informations.size(), 1u);
    EXPECT_EQ(dialogs_.informations[0], "слишком маленький размер формы");
    form_->resize(QSize(500, 400) - frame);
    QTest::qWait(0);
    EXPECT_EQ(form_->frameGeometry().height(), 558);
    EXPECT_EQ(dialogs_.informations.size(), 2u);
}

}  // namespace
}  // namespace kurvana::testing
