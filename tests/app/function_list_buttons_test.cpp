// The function list's buttons and keys: delete the selected function, redraw all, clear the field.
#include <QListWidget>

#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

using FunctionListButtonsTest = MainFormTest;

TEST_F(FunctionListButtonsTest, DeletingTheMiddleOfThreeRedrawsTheOtherTwo) {
    Start();
    Build("x", kBlue);
    Build("x^2", kRed);
    Build("-x", kGreen);
    Find<QListWidget>("FunctionList")->setCurrentRow(1);
    Click("DeleteSelected");
    EXPECT_EQ(ListLines(), (QStringList{"y=x", "y=-x"}));
    EXPECT_EQ(StatusText(), "функция x^2 удалена");
    // At x=2 the three curves lie apart: y=x on row 960, x^2 on row 920 and -x on row 1040. One
    // column therefore shows which of them are drawn.
    EXPECT_EQ(Pixel(1040, 960), clBlue);
    EXPECT_EQ(Pixel(1040, 1040), kGreenValue);
    EXPECT_NE(Pixel(1040, 920), clRed) << "the deleted curve is gone";
}

TEST_F(FunctionListButtonsTest, DeleteKeyInTheListDeletesTheSelectedFunction) {
    Start();
    Build("x");
    auto* list = Find<QListWidget>("FunctionList");
    list->setCurrentRow(0);
    // The key press is handled by the list itself, not by the button.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_TRUE(ListLines().isEmpty());
    EXPECT_EQ(StatusText(), "Список функций пуст");
}

TEST_F(FunctionListButtonsTest, DeleteWithoutASelectionOnlySaysSo) {
    Start();
    Build("x");
    // clearSelection() does not change the current row, so the lack of a selection is what has to
    // stop the command.
    Find<QListWidget>("FunctionList")->clearSelection();
    Click("DeleteSelected");
    EXPECT_EQ(StatusText(), "Ничего не выбрано для удаления");
    EXPECT_EQ(ListLines(), QStringList{"y=x"});
}

TEST_F(FunctionListButtonsTest, RebuildAndClearFieldRedrawThePicture) {
    Start();
    Build("x^2", kRed);
    // Clearing wipes the picture but leaves the table alone, which is why ReBuildAll can bring the
    // curve back at (2, 4).
    Click("ClearPoleButton");
    EXPECT_NE(Pixel(1040, 920), clRed);
    EXPECT_EQ(ListLines(), QStringList{"y=x^2"});
    Click("ReBuildAll");
    EXPECT_EQ(Pixel(1040, 920), clRed);
}

}  // namespace
}  // namespace kurvana::testing
