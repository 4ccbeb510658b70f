// The window's start-up from its settings file and the file written back on close.
#include <string>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "files/profile_file.h"
#include "main_form_fixture.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

using SettingsFileTest = MainFormTest;

// No settings are written before Start here, so the values checked are the built-in ones. The
// later tests that refuse a file's values expect the same fallbacks: a unit of 20, a ZENA of 1 and
// a canvas of 2000×2000.
TEST_F(SettingsFileTest, StartsWithTheBuiltInSettings) {
    Start();
    EXPECT_EQ(StatusText(), "Готово");
    EXPECT_EQ(form_->windowTitle(), "Kurvana 3.0.1");
    EXPECT_EQ(Find<QLineEdit>("EdinEdit")->text(), "20");
    EXPECT_EQ(Find<QLineEdit>("ZenaEdit")->text(), "1");
    EXPECT_EQ(Find<QLineEdit>("FuncWidth")->text(), "1");
    EXPECT_TRUE(Find<QLineEdit>("InputString")->text().isEmpty());
    EXPECT_TRUE(Find<QRadioButton>("style1")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("SaveOptions")->isChecked());
    EXPECT_TRUE(form_->FormReady());

    auto* gridColor = Find<QComboBox>("GridColor");
    ASSERT_EQ(gridColor->count(), 3);
    EXPECT_EQ(gridColor->itemText(0), "Money Green");
    EXPECT_EQ(gridColor->itemText(1), "Sky Blue");
    EXPECT_EQ(gridColor->itemText(2), "Medium Gray");
    EXPECT_EQ(gridColor->currentIndex(), 2);
    auto* funcColor = Find<QComboBox>("FuncColor");
    EXPECT_EQ(funcColor->count(), 20);
    EXPECT_EQ(funcColor->currentText(), "Black");

    auto* pages = Find<QTabWidget>("MultiPages");
    ASSERT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(pages->tabText(0), "Построение");
    EXPECT_EQ(pages->tabText(1), "Опции осей");
    EXPECT_EQ(pages->tabText(2), "Пересечения");
    EXPECT_EQ(pages->tabText(3), "Исследование");
    EXPECT_EQ(Find<QComboBox>("FirstFunc")->currentText(), "Выберите первую функцию");
    EXPECT_EQ(Find<QComboBox>("SecondFunc")->currentText(), "Выберите вторую функцию");

    // The empty plane: the canvas of the default size with the axes through
    // its middle.
    EXPECT_EQ(form_->Plot().GetCanvas().Width(), 2000);
    EXPECT_EQ(form_->Plot().GetCanvas().Height(), 2000);
    // The axes cross at 2000 / 2 = 1000. With 20 pixels to a unit the grid lines lie at 1000 ±
    // 20k, so at 300 and 320 but not at 310: a black pixel there belongs to the axis and not to a
    // crossing grid line.
    EXPECT_EQ(Pixel(1000, 310), clBlack);
    EXPECT_EQ(Pixel(310, 1000), clBlack);
    EXPECT_TRUE(dialogs_.informations.empty());
}

// The values go the whole way round: file, widgets, picture, file. No function is built, so the
// test queues no exit question before it closes the window.
TEST_F(SettingsFileTest, StartsWithTheSettingsOfTheFileAndWritesThemBackOnClose) {
    WriteSettings("[OPTIONS]\nEDIN=40\nPOLECOLOR=clSkyBlue\nPOLESTYLE=3\n");
    Start();
    EXPECT_EQ(Find<QLineEdit>("EdinEdit")->text(), "40");
    EXPECT_EQ(Find<QComboBox>("GridColor")->currentText(), "Sky Blue");
    EXPECT_FALSE(Find<QRadioButton>("style1")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("style2")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("style4")->isChecked());
    // Style code 3 has no option and draws solid lines: every pixel of a
    // stretch of the grid line at column 1040.
    int gridPixels = 0;
    // EDIN=40 puts the first grid line right of the axis at 1000 + 40 = 1040. Rows 500 to 519 lie
    // between the horizontal grid lines at 480 and 520, so no crossing line can fill a gap in the
    // vertical one.
    for (int y = 500; y < 520; ++y) {
        gridPixels += Pixel(1040, y) == clSkyBlue ? 1 : 0;
    }
    // All 20 of the 20 rows must have the grid colour; a broken line would leave some of them out.
    EXPECT_EQ(gridPixels, 20);
    form_->close();
    const QByteArray written = SettingsText();
    EXPECT_TRUE(written.contains("EDIN=40")) << written.toStdString();
    EXPECT_TRUE(written.contains("POLESTYLE=3")) << written.toStdString();
    EXPECT_TRUE(written.contains("POLECOLOR=clSkyBlue")) << written.toStdString();
}

TEST_F(SettingsFileTest, AGridColourTheBoxDoesNotOfferIsKeptWithNoEntrySelected) {
    // The number is in the order blue, green, red, so FF in the highest of the three bytes is pure
    // blue. It compares equal to clBlue and goes back to the file under that name, not as the
    // number that was read.
    WriteSettings("[OPTIONS]\nPOLECOLOR=$00FF0000\n");
    Start();
    EXPECT_EQ(Find<QComboBox>("GridColor")->currentIndex(), -1);
    EXPECT_EQ(form_->Grid().PoleColor, clBlue);
    // Column 1020 is the first grid line right of the axis at the built-in 20 pixels to a unit.
    EXPECT_EQ(Pixel(1020, 500), clBlue) << "the grid is drawn in it";
    form_->close();
    EXPECT_TRUE(SettingsText().contains("POLECOLOR=clBlue")) << SettingsText().toStdString();
}

// SAVE=0 works in both directions: EDIN=40 is not taken over at the start, and the file is not
// rewritten on close. A rewrite would have put the window's 20 in place of the 40, so finding
// EDIN=40 afterwards shows that none took place.
TEST_F(SettingsFileTest, SettingsNotToBeSavedKeepTheFileAndStartWithTheDefaults) {
    WriteSettings("[SAVEOPTIONS]\nSAVE=0\n[OPTIONS]\nEDIN=40\n");
    Start();
    EXPECT_FALSE(Find<QCheckBox>("SaveOptions")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("EdinEdit")->text(), "20");
    form_->close();
    EXPECT_TRUE(SettingsText().contains("EDIN=40"));
}

TEST_F(SettingsFileTest, AnUnwritableSettingsFileIsReportedAndTheWindowClosesAnyway) {
    // An ordinary file stands where the path needs a folder, so the settings file cannot be
    // created below it whatever rights the test runs with.
    QFile blocker(directory_.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = directory_.filePath("not-a-folder/Kurvana3options.ini");
    // The window is made here directly, not through Start, because it needs this path for its
    // settings file.
    form_ = std::make_unique<TMainForm>(dialogs_, path);
    form_->show();
    form_->close();
    EXPECT_FALSE(form_->isVisible());
    ASSERT_EQ(dialogs_.reports.size(), 1u);
    EXPECT_EQ(dialogs_.reports[0], "Unable to write to " + path.toStdString() + ".");
    dialogs_.reports.clear();
}

// Read as if absent, as the message says, and left as it is on close.
TEST_F(SettingsFileTest, ASettingsFileTooLargeToReadIsSaidSoAndLeftAsItIsOnClose) {
    // The run of x alone is as long as the limit, and the other 20 bytes take the file over it.
    // EDIN=40 stands in front as a setting that would be valid if read, so the 20 in the edit box
    // below shows that nothing was taken from the file.
    const QByteArray big = "[OPTIONS]\nEDIN=40\n;" +
                           QByteArray(static_cast<qsizetype>(kProfileFileSizeLimit), 'x') + "\n";
    WriteSettings(big);
    Start();
    ASSERT_EQ(dialogs_.informations.size(), 1u);
    EXPECT_EQ(dialogs_.informations[0],
              "Файл настроек " + SettingsPath().toStdString() +
                  " больше 1 МиБ: он не прочитан, используются встроенные значения, и при "
                  "выходе файл не перезаписывается.");
    EXPECT_EQ(Find<QLineEdit>("EdinEdit")->text(), "20");
    form_->close();
    // The whole content is compared, so a rewrite that kept only the known settings would be
    // noticed too.
    EXPECT_EQ(SettingsText(), big);
}

// Height comes before width in both pairs, and swapping them in a row changes the case. The first
// pair is text because it goes unchanged into the settings file and is expected unchanged in the
// message, even where the number is out of range.
struct CanvasSizeCase {
    const char* name;
    const char* height;
    const char* width;
    int canvasHeight, canvasWidth;  // the canvas made
};

// The case's name, so that the test list reads as text.
class CanvasSizeTest : public MainFormTest, public ::testing::WithParamInterface<CanvasSizeCase> {};

// A size from the settings file beyond what the program makes is reported
// once; the built-in size is used and written back on close.
TEST_P(CanvasSizeTest, ASizeOutsideTheLimitsGivesWayToTheBuiltInOne) {
    const CanvasSizeCase& c = GetParam();
    WriteSettings(QByteArray("[OPTIONS]\nHEIGHT=") + c.height + "\nWIDTH=" + c.width + "\n");
    Start();
    // A refusal is recognised by the expected canvas alone. A row for a supported size must
    // therefore not be 2000×2000 itself, or the test would wait for a message that has no cause.
    const bool refused = c.canvasHeight == 2000 && c.canvasWidth == 2000;
    if (refused) {
        ASSERT_EQ(dialogs_.informations.size(), 1u);
        EXPECT_EQ(dialogs_.informations[0],
                  std::string("Размер холста в файле настроек недопустим (") + c.height + "×" +
                      c.width + "); используется 2000×2000.");
    } else {
        EXPECT_TRUE(dialogs_.informations.empty());
    }
    EXPECT_EQ(form_->Plot().GetCanvas().Height(), c.canvasHeight);
    EXPECT_EQ(form_->Plot().GetCanvas().Width(), c.canvasWidth);
    // The origin follows the canvas that was made: a width of 3000 gives 1500, a width of 400
    // gives 200.
    EXPECT_EQ(form_->View().CenterX, c.canvasWidth / 2);
    // Every command works on the canvas that was made.
    Build("x^2", kRed);
    EXPECT_EQ(ListLines(), QStringList{"y=x^2"});
    // The curve passes through (1, 1), one unit of 20 pixels right of the origin and one up. On
    // the canvas 1500 high and 3000 wide that is the pixel (1520, 730).
    EXPECT_EQ(Pixel(form_->View().CenterX + 20, form_->View().CenterY - 20), clRed);
    // With a function in the list, closing asks whether to exit. The answer has to be queued
    // before close, since a question without one fails the test and the window stays.
    dialogs_.ExpectExitQuestion(ExitAnswer::Exit);
    form_->close();
    const QByteArray written = SettingsText();
    EXPECT_TRUE(written.contains("HEIGHT=" + QByteArray::number(c.canvasHeight)))
        << written.toStdString();
    EXPECT_TRUE(written.contains("WIDTH=" + QByteArray::number(c.canvasWidth)))
        << written.toStdString();
}

// 2147483647 is the largest 32-bit signed integer, and 46341 × 46341 = 2147488281 is just beyond
// it, so a product taken in int would overflow. 20001 and 20000 stand on the two sides of the
// longest side allowed.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CanvasSizeTest,
    ::testing::Values(CanvasSizeCase{"TallAndThin", "2147483647", "1", 2000, 2000},
                      CanvasSizeCase{"AreaTooLarge", "46341", "46341", 2000, 2000},
                      CanvasSizeCase{"SideTooLong", "20001", "100", 2000, 2000},
                      CanvasSizeCase{"ZeroHeight", "0", "2000", 2000, 2000},
                      CanvasSizeCase{"NegativeWidth", "2000", "-5", 2000, 2000},
                      CanvasSizeCase{"Supported", "1500", "3000", 1500, 3000},
                      CanvasSizeCase{"LongestSide", "20000", "400", 20000, 400}),
    kurvana::testing::CaseName{});

// The options are whole lines placed under [OPTIONS]. The edin and zena texts are each expected
// twice, in the edit box after the start and in the file after the close.
struct ZeroScaleSettingsCase {
    const char* name;
    const char* options;
    const char* edin;
    const char* zena;
};

// The case's name, so that the test list reads as text.
class ZeroScaleSettingsTest : public MainFormTest,
                              public ::testing::WithParamInterface<ZeroScaleSettingsCase> {};

TEST_P(ZeroScaleSettingsTest, StartsWithTheBuiltInScaleAndWritesItBack) {
    const ZeroScaleSettingsCase& c = GetParam();
    WriteSettings(QByteArray("[OPTIONS]\n") + c.options);
    Start();
    EXPECT_EQ(Find<QLineEdit>("EdinEdit")->text(), c.edin);
    EXPECT_EQ(Find<QLineEdit>("ZenaEdit")->text(), c.zena);
    // Unlike a canvas size that is refused, a zero scale is replaced without a message.
    EXPECT_TRUE(dialogs_.informations.empty());
    EXPECT_TRUE(dialogs_.reports.empty()) << "the empty plane is drawn";
    form_->close();
    const QByteArray written = SettingsText();
    EXPECT_TRUE(written.contains(QByteArray("EDIN=") + c.edin)) << written.toStdString();
    EXPECT_TRUE(written.contains(QByteArray("ZENA=") + c.zena)) << written.toStdString();
}

// The two keys are judged separately: in the last row the zero ZENA becomes 1 while EDIN stays
// -20. The 0x0 shows that a zero written in hexadecimal counts as zero as well.
INSTANTIATE_TEST_SUITE_P(
    Files, ZeroScaleSettingsTest,
    ::testing::Values(ZeroScaleSettingsCase{"EdinZero", "EDIN=0\n", "20", "1"},
                      ZeroScaleSettingsCase{"ZenaZero", "ZENA=0\n", "20", "1"},
                      ZeroScaleSettingsCase{"BothZero", "EDIN=0\nZENA=0x0\n", "20", "1"},
                      // A negative scale mirrors the view and is kept.
                      ZeroScaleSettingsCase{"NegativeKept", "EDIN=-20\nZENA=0\n", "-20", "1"}),
    kurvana::testing::CaseName{});

}  // namespace
}  // namespace kurvana::testing
