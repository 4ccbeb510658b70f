// The page «Опции осей»: the unit segment, the division value, the grid's style and colour.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>

#include "main_form_fixture.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

using kurvana::testing::PrintTo;

using AxesOptionsTest = MainFormTest;

// The tests of this page type into a field or pick an option, then check the view or grid
// settings, the status line and single pixels of the picture. Here the status depends on the
// function list: with no functions the new segment of 40 is still stored, but the message says
// that the list is empty. Once a function is built, the same button reports the new value.
TEST_F(AxesOptionsTest, ANewUnitSegmentRedrawsAndReportsOrSaysTheListIsEmpty) {
    Start();
    Find<QTabWidget>("MultiPages")->setCurrentIndex(1);
    Type("EdinEdit", "40");
    Click("EdinRefresh");
    EXPECT_EQ(form_->View().Edin, 40);
    EXPECT_EQ(StatusText(), "Список функций пуст");

    Find<QTabWidget>("MultiPages")->setCurrentIndex(0);
    Build("x^2", kRed);
    Find<QTabWidget>("MultiPages")->setCurrentIndex(1);
    Type("EdinEdit", "20");
    Click("EdinRefresh");
    EXPECT_EQ(StatusText(), "значение единичного отрезка изменено на 20 пикселей");
    // With 20 pixels to a unit and the origin at (1000, 1000), the point x = 1, y = 1 of x^2 falls
    // on column 1020, row 980.
    EXPECT_EQ(Pixel(1020, 980), clRed);

    Type("ZenaEdit", "2");
    Click("ZenaRefresh");
    EXPECT_EQ(StatusText(), "значение цены деления изменено на 2");
    EXPECT_EQ(Pixel(1020, 960), clRed) << "x = 2 at column 1020 gives y = 4, 2 divisions up";

    // Text that is no integer ends as a reported error, and the division value keeps the 2 set
    // before.
    Type("ZenaEdit", "two");
    Click("ZenaRefresh");
    ASSERT_EQ(dialogs_.reports.size(), 1u);
    EXPECT_EQ(dialogs_.reports[0], "'two' is not a valid integer value.");
    dialogs_.reports.clear();
    EXPECT_EQ(form_->View().Zena, 2);
}

TEST_F(AxesOptionsTest, ZeroInEitherScaleFieldIsRefusedAndChangesNothing) {
    Start();
    Build("x^2", kRed);
    Find<QTabWidget>("MultiPages")->setCurrentIndex(1);
    const QString status = StatusText();
    // A deep copy, so that a later redraw cannot change the picture it is compared with.
    const QImage before = form_->Plot().GetCanvas().Image().copy();
    Type("EdinEdit", "0");
    Click("EdinRefresh");
    Type("ZenaEdit", "0");
    Click("ZenaRefresh");
    // Zero is answered by an information box, unlike text that is no number, which goes to
    // reports. The messages stand in the order of the clicks.
    EXPECT_EQ(dialogs_.informations,
              (std::vector<std::string>{"Единичный отрезок не может быть равен нулю.",
                                        "Цена деления не может быть равна нулю."}));
    EXPECT_EQ(form_->View().Edin, 20);
    EXPECT_EQ(form_->View().Zena, 1);
    EXPECT_EQ(StatusText(), status);
    EXPECT_EQ(form_->Plot().GetCanvas().Image(), before);
    EXPECT_TRUE(dialogs_.reports.empty());
}

struct ScaleFieldCase {
    const char* field;
    // A pointer to member, so that one test body can read either Edin or Zena from the view.
    std::int32_t ViewState::*value;
    const char* status;
};

// GoogleTest finds this through the argument's namespace and prints the field's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ScaleFieldCase& c, std::ostream* out) {
    *out << c.field;
}

class ScaleFieldTest : public AxesOptionsTest,
                       public ::testing::WithParamInterface<ScaleFieldCase> {};

TEST_P(ScaleFieldTest, EnterInTheFieldAppliesItsValue) {
    const ScaleFieldCase& c = GetParam();
    Start();
    // With an empty list the status would say so instead of naming the new value.
    Build("x");
    ShowPage(1);
    Type(c.field, "4");
    // No button is clicked, so the change can only come from Enter.
    PressEnter(c.field);
    EXPECT_EQ(form_->View().*c.value, 4);
    EXPECT_EQ(StatusText(), QString::fromUtf8(c.status));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ScaleFieldTest,
    ::testing::Values(ScaleFieldCase{"EdinEdit", &ViewState::Edin,
                                     "значение единичного отрезка изменено на 4 пикселей"},
                      ScaleFieldCase{"ZenaEdit", &ViewState::Zena,
                                     "значение цены деления изменено на 4"}),
    kurvana::testing::CaseName{&ScaleFieldCase::field});

struct StyleCase {
    const char* option;
    std::int32_t code;
    const char* message;
    // Whether the pixel on the grid line has the grid's colour; false for style4, which draws no
    // lines.
    bool gridLines;
};

class GridStyleTest : public MainFormTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(GridStyleTest, MarkingAnOptionRedrawsTheGridAndReports) {
    const StyleCase& c = GetParam();
    Start();
    Find<QTabWidget>("MultiPages")->setCurrentIndex(1);
    // From another option, so that the option under test changes.
    Click(c.code == 4 ? "style2" : "style4");
    Click(c.option);
    EXPECT_EQ(form_->Grid().PoleStyle, c.code);
    EXPECT_EQ(StatusText(), QString::fromUtf8(c.message));
    // Column 1020 carries a vertical grid line; row 500 is far from labels.
    EXPECT_EQ(Pixel(1020, 500) == clMedGray, c.gridLines);
}

// The dotted style2 is not among these cases, because a single pixel may fall in a gap of the
// line. The next test counts pixels instead.
INSTANTIATE_TEST_SUITE_P(
    Styles, GridStyleTest,
    ::testing::Values(StyleCase{"style1", 1, "Стиль вспомогательных линий изменен на обычный",
                                true},
                      StyleCase{"style4", 4, "Стиль вспомогательных линий изменен на Нет", false}),
    kurvana::testing::CaseName{&StyleCase::option});

TEST_F(AxesOptionsTest, DottedGridDrawsSomeOfTheLinePixels) {
    Start();
    Find<QTabWidget>("MultiPages")->setCurrentIndex(1);
    Click("style2");
    EXPECT_EQ(form_->Grid().PoleStyle, 2);
    EXPECT_EQ(StatusText(), "Стиль вспомогательных линий изменен на Пунктиром");
    int gridPixels = 0;
    for (int y = 500; y < 520; ++y) {
        gridPixels += Pixel(1020, y) == clMedGray ? 1 : 0;
    }
    EXPECT_GT(gridPixels, 0);
    EXPECT_LT(gridPixels, 20);
}

TEST_F(AxesOptionsTest, PickingAGridColourRedrawsAndNamesTheColour) {
    Start();
    Find<QTabWidget>("MultiPages")->setCurrentIndex(1);
    auto* gridColor = Find<QComboBox>("GridColor");
    gridColor->setFocus();
    // A key press counts as the user's choice and makes the combo box emit activated;
    // setCurrentIndex alone would not.
    QTest::keyClick(gridColor, Qt::Key_Up);
    EXPECT_EQ(gridColor->currentText(), "Sky Blue");
    EXPECT_EQ(form_->Grid().PoleColor, 0xF0CAA6);
    // The status gives the colour's constant name, while the list shows it as separate words.
    EXPECT_EQ(StatusText(), "Цвет вспомогательных линий изменен на clSkyBlue");
    EXPECT_EQ(Pixel(1020, 500), 0xF0CAA6);
}

}  // namespace
}  // namespace kurvana::testing
