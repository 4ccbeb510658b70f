#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/solver.h"
#include "tests/support/case_name.h"
#include "text/errors.h"
#include "view/options.h"
#include "view_test_support.h"

namespace kurvana::testing {
namespace {

using kurvana::testing::PrintTo;

using OptionsTest = PlaneTest;

TEST_F(OptionsTest, NewEdinWithAnEmptyListConfirmsThenSaysTheListIsEmpty) {
    SetEdinFromText(plot, dialogs, "40");
    EXPECT_EQ(view.Edin, 40);
    EXPECT_EQ(status.texts,
              (std::vector<std::string>{Cp("значение единичного отрезка изменено на 40 пикселей"),
                                        Cp("Список функций пуст")}));
    EXPECT_EQ(At(1040, 500), clMedGray);  // redrawn at the new scale
    EXPECT_EQ(At(1020, 500), clWhite);
}

TEST_F(OptionsTest, NewZenaRedrawsTheListAndLeavesTheLastEvaluationError) {
    List("5");
    List("1/x");
    SetZenaFromText(plot, dialogs, " 5");
    EXPECT_EQ(view.Zena, 5);
    EXPECT_EQ(status.texts, (std::vector<std::string>{Cp("значение цены деления изменено на 5"),
                                                      "Error!", "Error!"}));
    EXPECT_EQ(At(300, 980), kCurve);  // 5 at Zena 5 is one division up
}

TEST_F(OptionsTest, TextThatIsNoIntegerFailsAndChangesNothing) {
    const QImage before = Picture().copy();
    for (const char* text : {"abc", "", "5 ", "99999999999"}) {
        try {
            SetEdinFromText(plot, dialogs, text);
            FAIL() << "'" << text << "' was accepted";
        } catch (const ConvertError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
        EXPECT_THROW(SetZenaFromText(plot, dialogs, text), ConvertError);
    }
    EXPECT_EQ(view.Edin, 20);
    EXPECT_EQ(view.Zena, 1);
    EXPECT_TRUE(status.texts.empty());
    EXPECT_EQ(Picture(), before);
}

struct ZeroCase {
    const char* name;
    std::function<void(PlotView&, DialogPort&, const std::string&)> click;
    const char* text;
    const char* message;
};

// The case's name, so that the test list reads as text.
class ZeroScaleTest : public PlaneTest, public ::testing::WithParamInterface<ZeroCase> {};

// A zero unit segment or division value would leave no picture: it is
// refused in a box, and the value, the picture and the status line stay.
TEST_P(ZeroScaleTest, IsRefusedAndChangesNothing) {
    const ZeroCase& c = GetParam();
    List("5");
    plot.DrawAllFunctions(false);
    status.texts.clear();
    const QImage before = Picture().copy();
    c.click(plot, dialogs, c.text);
    EXPECT_EQ(dialogs.informations, std::vector<std::string>{c.message});
    EXPECT_EQ(view.Edin, 20);
    EXPECT_EQ(view.Zena, 1);
    EXPECT_TRUE(status.texts.empty());
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(At(300, 900), kCurve);
}

INSTANTIATE_TEST_SUITE_P(Commands, ZeroScaleTest,
                         ::testing::Values(ZeroCase{"Edin", SetEdinFromText, "0",
                                                    "Единичный отрезок не может быть равен нулю."},
                                           ZeroCase{"EdinSignedHex", SetEdinFromText, " -0x0",
                                                    "Единичный отрезок не может быть равен нулю."},
                                           ZeroCase{"Zena", SetZenaFromText, "0",
                                                    "Цена деления не может быть равна нулю."},
                                           ZeroCase{"ZenaDollarHex", SetZenaFromText, "$0",
                                                    "Цена деления не может быть равна нулю."}),
                         kurvana::testing::CaseName{});

TEST_F(OptionsTest, NegativeScaleIsAppliedAndMirrorsTheCurves) {
    List("5");
    SetZenaFromText(plot, dialogs, "-1");
    EXPECT_EQ(view.Zena, -1);
    EXPECT_EQ(status.texts.front(), Cp("значение цены деления изменено на -1"));
    EXPECT_EQ(At(300, 1100), kCurve);  // 5 is drawn five divisions below the axis
    EXPECT_TRUE(dialogs.informations.empty());
}

struct StyleCase {
    const char* name;
    std::int32_t code;
    PenStyle style;
    const char* message;
    int fewestGridPixels, mostGridPixels;  // on the grid line of column 1020
};

class StyleTest : public PlaneTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleTest, SetsTheStyleRedrawsAndReportsLast) {
    const StyleCase& c = GetParam();
    grid.PoleStyle = 3;  // a code without an option
    grid.GridPenStyle = c.style == PenStyle::Solid ? PenStyle::None : PenStyle::Solid;
    List("5");
    SetGridStyle(plot, c.code, true);
    EXPECT_EQ(grid.PoleStyle, c.code);
    EXPECT_EQ(grid.GridPenStyle, c.style);
    EXPECT_EQ(status.texts.back(), Cp(c.message));
    EXPECT_EQ(At(300, 900), kCurve);
    int gridPixels = 0;
    for (int y = 0; y < 2000; ++y) {
        gridPixels += At(1020, y) == clMedGray;
    }
    EXPECT_GE(gridPixels, c.fewestGridPixels);
    EXPECT_LE(gridPixels, c.mostGridPixels);
}

TEST_P(StyleTest, DoesNothingBeforeStartUpHasFinished) {
    const QImage before = Picture().copy();
    List("5");
    SetGridStyle(plot, GetParam().code, false);
    EXPECT_EQ(grid.PoleStyle, 1);
    EXPECT_EQ(grid.GridPenStyle, PenStyle::Solid);
    EXPECT_TRUE(status.texts.empty());
    EXPECT_EQ(Picture(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Options, StyleTest,
    ::testing::Values(StyleCase{"Solid", 1, PenStyle::Solid,
                                "Стиль вспомогательных линий изменен на обычный", 1900, 2000},
                      StyleCase{"Dotted", 2, PenStyle::Dotted,
                                "Стиль вспомогательных линий изменен на Пунктиром", 300, 1700},
                      StyleCase{"NoLines", 4, PenStyle::None,
                                "Стиль вспомогательных линий изменен на Нет", 0, 0}),
    kurvana::testing::CaseName{});

TEST(GridStyleCodeTest, CodesOutsideTheTableKeepThePenStyle) {
    GridSettings grid;
    grid.GridPenStyle = PenStyle::Dotted;
    ApplyGridStyleCode(grid, 3);
    EXPECT_EQ(grid.PoleStyle, 3);
    EXPECT_EQ(grid.GridPenStyle, PenStyle::Dotted);
    ApplyGridStyleCode(grid, 4);
    EXPECT_EQ(grid.GridPenStyle, PenStyle::None);
    ApplyGridStyleCode(grid, -1);
    EXPECT_EQ(grid.PoleStyle, -1);
    EXPECT_EQ(grid.GridPenStyle, PenStyle::None);
}

struct ColorCase {
    Color color;
    const char* name;
};

class GridColorTest : public PlaneTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(GridColorTest, RedrawsInTheColourAndNamesItLast) {
    List("1/x");
    SetGridColor(plot, GetParam().color);
    EXPECT_EQ(grid.PoleColor, GetParam().color);
    EXPECT_EQ(At(1020, 510), GetParam().color);
    EXPECT_EQ(status.texts.back(), Cp("Цвет вспомогательных линий изменен на ") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Colours, GridColorTest,
                         ::testing::Values(ColorCase{0xF0CAA6, "clSkyBlue"},
                                           ColorCase{0xC0DCC0, "clMoneyGreen"},
                                           ColorCase{0xA4A0A0, "clMedGray"},
                                           ColorCase{0x123456, "$00123456"}),
                         kurvana::testing::CaseName{});

}  // namespace
}  // namespace kurvana::testing
