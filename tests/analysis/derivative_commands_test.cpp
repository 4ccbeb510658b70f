// The derivative commands: «Производная» into the input line, the colour a
// derivative gets, and «Построить производную» of the chosen listed
// function, which plots and lists it as a build would.
#include "analysis/derivative_commands.h"

#include <gtest/gtest.h>

#include "engine/solver.h"
#include "tests/function_list/fakes.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

using testing::Log;

TEST(InputDerivativeTest, PutsTheDerivativeOrSaysWhyNot) {
    // There is no fixture here, so the separator is set by hand and '\0' is handed over in the
    // last line, which is reached even after a failed EXPECT.
    solver::SetDecimalSeparator('.');
    const InputDerivative cubic = DerivativeOfInputLine("x^3-2*x");
    EXPECT_EQ(cubic.text, "3*x^2-2");
    EXPECT_EQ(Cp1251ToUtf8(cubic.status), "Производная функции y=x^3-2*x в строке ввода");

    const InputDerivative empty = DerivativeOfInputLine("");
    EXPECT_FALSE(empty.text);
    EXPECT_EQ(Cp1251ToUtf8(empty.status), "Введите функцию (Проверьте данные)");

    // A digit glued to x has no derivative; the status then carries Error! and the text stays
    // unset, as it does for an empty line.
    const InputDerivative glued = DerivativeOfInputLine("2x+1");
    EXPECT_FALSE(glued.text);
    EXPECT_EQ(Cp1251ToUtf8(glued.status), "Производная функции y=2x+1 не найдена: Error!");
    solver::SetDecimalSeparator('\0');
}

TEST(DerivativeColorTest, TheNextColourNoListedFunctionHas) {
    const Color round[] = {clBlack,  clRed,    clBlue,   0x008000, 0x800080,
                           0x808000, 0x000080, 0x800000, 0x008080, 0xFF00FF};
    // With no function listed, each colour gives the one after it, and the last, 0xFF00FF, wraps
    // round to Black.
    FunctionTable table;
    for (std::size_t k = 0; k < std::size(round); ++k) {
        EXPECT_EQ(DerivativeColor(round[k], table), round[(k + 1) % std::size(round)]) << k;
    }
    // White is not in the round and is answered as Black would be: Red comes first, although Black
    // is free too.
    EXPECT_EQ(DerivativeColor(clWhite, table), clRed) << "from Red on";
    table.Functions[0].Color = clRed;
    table.Functions[1].Color = clBlue;
    table.FuncCount = 2;
    EXPECT_EQ(DerivativeColor(clBlack, table), 0x008000) << "Red and Blue are taken";
    EXPECT_EQ(DerivativeColor(0xFF00FF, table), clBlack) << "round the end";
    // Only the first FuncCount records count: record 1 still holds Blue but is no longer listed,
    // so Blue is free again.
    table.FuncCount = 1;
    EXPECT_EQ(DerivativeColor(clBlack, table), clBlue);
    // Every colour of the round taken: the next one all the same.
    for (std::size_t k = 0; k < std::size(round); ++k) {
        table.Functions[k].Color = round[k];
    }
    table.FuncCount = static_cast<std::int32_t>(std::size(round));
    EXPECT_EQ(DerivativeColor(clBlue, table), 0x008000);
}

class PlotDerivativeTest : public ::testing::Test {
protected:
    void SetUp() override { solver::SetDecimalSeparator('.'); }
    void TearDown() override { solver::SetDecimalSeparator('\0'); }

    // A failed ASSERT returns from Add alone, so the test that called it runs on.
    void Add(const std::string& expr, Color color, std::int32_t width) {
        ASSERT_TRUE(AddFunction(window.table, window.list, "function", expr, color, width));
    }

    testing::Window window;
};

TEST_F(PlotDerivativeTest, PlotsAndListsTheDerivativeOfTheChosenFunction) {
    Add("x", clBlack, 1);
    Add("sin(x)", clBlue, 3);
    // The chosen function is Blue, and the next colour of the round, 0x008000, is free, so the
    // derivative gets it; the width 3 is carried over. The new record comes third, at index 2.
    window.list.selected = 1;
    PlotDerivativeOfSelected(window.Ports());
    EXPECT_EQ(window.log,
              (Log{"draw cos(x) color=" + std::to_string(0x008000) + " width=3 report"}));
    ASSERT_EQ(window.table.FuncCount, 3);
    EXPECT_EQ(window.list.lines.back(), "y=cos(x)");
    EXPECT_EQ(window.table.Functions[2].Color, 0x008000);
    EXPECT_EQ(window.table.Functions[2].Width, 3);
}

TEST_F(PlotDerivativeTest, WithoutAChoiceOrADerivativeNothingChanges) {
    Add("2x", clBlack, 1);
    PlotDerivativeOfSelected(window.Ports());
    window.list.selected = 0;
    PlotDerivativeOfSelected(window.Ports());
    std::string product = "x";
    // One x and ten factors of seven characters make 71, within the list's 100, but the product
    // rule gives a sum of eleven products, too long to list.
    for (int k = 0; k < 10; ++k) {
        product += "*sin(x)";
    }
    ASSERT_LE(product.size(), 100u);
    Add(product, clBlack, 1);
    window.list.selected = 1;
    PlotDerivativeOfSelected(window.Ports());
    // The log holds the three refusals in the order of the calls and no draw entry, so a
    // derivative that cannot be listed is not plotted either.
    EXPECT_EQ(window.log,
              (Log{"status: Выберите функцию в списке",
                   "status: Производная функции y=2x не найдена: Error!",
                   "status: Производная функции y=" + product +
                       " не найдена: она длиннее 100 символов, которые вмещает список"}));
    EXPECT_EQ(window.table.FuncCount, 2);
}

}  // namespace
}  // namespace kurvana
