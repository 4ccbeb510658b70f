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

}  // namespace
}  // namespace kurvana::testing
