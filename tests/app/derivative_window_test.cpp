// The derivative in the window: «Производная» puts y' of the input line into
// it in a colour of its own, so that «Построить график» plots it beside its
// function; the list's context menu «Построить производную» plots and lists
// the derivative of the chosen function at once.
#include <QAction>

#include "main_form_fixture.h"

namespace kurvana::testing {
namespace {

using DerivativeWindowTest = MainFormTest;

TEST_F(DerivativeWindowTest, TheButtonPutsTheDerivativeIntoTheInputLine) {
    Start();
    Build("x^3-3*x");
    Click("DerivativeButton");
    EXPECT_EQ(Find<QLineEdit>("InputString")->text(), "3*x^2-3");
    EXPECT_EQ(Find<QComboBox>("FuncColor")->currentText(), "Red") << "after Black";
    EXPECT_EQ(StatusText(), "Производная функции y=x^3-3*x в строке ввода");
    Click("Build");
    EXPECT_EQ(ListLines(), (QStringList{"y=x^3-3*x", "y=3*x^2-3"}));
    EXPECT_EQ(Pixel(1000, 1060), clRed) << "y' = -3 at 0";
    EXPECT_EQ(Pixel(1020, 1040), clBlack) << "the function's minimum (1, -2) stays";

    Find<QLineEdit>("InputString")->setText("2x");
    Click("DerivativeButton");
    EXPECT_EQ(Find<QLineEdit>("InputString")->text(), "2x") << "a refused text stays";
    EXPECT_EQ(StatusText(), "Производная функции y=2x не найдена: Error!");
}

TEST_F(DerivativeWindowTest, TheContextMenuPlotsTheDerivativeOfTheChosenFunction) {
    Start();
    Build("sin(x)", kBlue, "2");
    auto* list = Find<QListWidget>("FunctionList");
    auto* action = Find<QAction>("PlotDerivative");
    EXPECT_EQ(action->text(), "Построить производную");
    EXPECT_TRUE(list->actions().contains(action)) << "the list's context menu";
    EXPECT_EQ(list->contextMenuPolicy(), Qt::ActionsContextMenu);

    action->trigger();
    EXPECT_EQ(StatusText(), "Выберите функцию в списке");
    list->setCurrentRow(0);
    action->trigger();
    EXPECT_EQ(ListLines(), (QStringList{"y=sin(x)", "y=cos(x)"}));
    EXPECT_EQ(form_->Table().Functions[1].Color, kGreenValue) << "the colour after Blue";
    EXPECT_EQ(form_->Table().Functions[1].Width, 2);
    EXPECT_EQ(Pixel(1000, 980), kGreenValue) << "cos(0) = 1";
}

}  // namespace
}  // namespace kurvana::testing
