#include "raster/colors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/case_name.h"
#include "text/errors.h"

namespace kurvana {
namespace {

TEST(ColorTableTest, PlainColorsInTheColourBoxOrder) {
    const std::vector<std::tuple<std::string, std::string, Color>> expected = {
        {"clBlack", "Black", 0x000000},
        {"clMaroon", "Maroon", 0x000080},
        {"clGreen", "Green", 0x008000},
        {"clOlive", "Olive", 0x008080},
        {"clNavy", "Navy", 0x800000},
        {"clPurple", "Purple", 0x800080},
        {"clTeal", "Teal", 0x808000},
        {"clGray", "Gray", 0x808080},
        {"clSilver", "Silver", 0xC0C0C0},
        {"clRed", "Red", 0x0000FF},
        {"clLime", "Lime", 0x00FF00},
        {"clYellow", "Yellow", 0x00FFFF},
        {"clBlue", "Blue", 0xFF0000},
        {"clFuchsia", "Fuchsia", 0xFF00FF},
        {"clAqua", "Aqua", 0xFFFF00},
        {"clWhite", "White", 0xFFFFFF},
        {"clMoneyGreen", "Money Green", 0xC0DCC0},
        {"clSkyBlue", "Sky Blue", 0xF0CAA6},
        {"clCream", "Cream", 0xF0FBFF},
        {"clMedGray", "Medium Gray", 0xA4A0A0},
    };
    const auto plain = PlainColors();
    ASSERT_EQ(plain.size(), expected.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(std::tuple(std::string(plain[i].name), std::string(plain[i].displayName),
                             plain[i].value),
                  expected[i])
            << i;
    }
    const auto extended = ExtendedColors();
    ASSERT_EQ(extended.size(), 4u);
    EXPECT_STREQ(extended[0].name, "clMoneyGreen");
    EXPECT_STREQ(extended[2].displayName, "Cream");
    EXPECT_EQ(extended[3].value, clMedGray);
}

struct NameCase {
    const char* name;
    Color value;
};

class ColorNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ColorNameTest, NameAndValueMatchBothWays) {
    EXPECT_EQ(ColorName(GetParam().value), GetParam().name);
    EXPECT_EQ(ColorFromName(GetParam().name), GetParam().value);
    EXPECT_EQ(ColorToText(GetParam().value), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Table, ColorNameTest,
                         ::testing::Values(NameCase{"clMedGray", 0xA4A0A0},
                                           NameCase{"clBlue", 0xFF0000},
                                           NameCase{"clNone", 0x1FFFFFFF},
                                           NameCase{"clDefault", 0x20000000},
                                           NameCase{"clScrollBar", static_cast<Color>(0xFF000000)},
                                           NameCase{"clBtnFace", static_cast<Color>(0xFF00000F)},
                                           NameCase{"clInfoBk", static_cast<Color>(0xFF000018)},
                                           NameCase{"clHotLight", static_cast<Color>(0xFF00001A)},
                                           NameCase{"clMenuBar", static_cast<Color>(0xFF00001E)}),
                         kurvana::testing::CaseName{});

TEST(ColorNameTest, TheWholeTableHasFiftyTwoDistinctNamesAndValues) {
    std::set<std::string> names;
    std::set<Color> values;
    for (const NamedColor& entry : PlainColors()) {
        names.insert(entry.name);
        values.insert(entry.value);
    }
    for (int index = 0; index <= 31; ++index) {
        const Color system = static_cast<Color>(0xFF000000u + static_cast<unsigned>(index));
        if (auto name = ColorName(system)) {
            names.insert(*name);
            values.insert(system);
            EXPECT_EQ(ColorFromName(*name), system);
        }
    }
    names.insert(*ColorName(clNone));
    names.insert(*ColorName(clDefault));
    EXPECT_EQ(names.size(), 52u);
    EXPECT_EQ(values.size(), 50u);  // the thirty system colours and the twenty
    EXPECT_FALSE(ColorName(static_cast<Color>(0xFF000019)));  // index 25 has no name
    EXPECT_FALSE(ColorName(static_cast<Color>(0xFF00001F)));
}

TEST(ColorTextTest, NamesMatchWithoutRegardToAsciiCase) {
    EXPECT_EQ(ColorFromName("clmoneygreen"), 0xC0DCC0);
    EXPECT_EQ(ColorFromName("CLSKYBLUE"), 0xF0CAA6);
    EXPECT_EQ(ColorFromName("cl3ddkshadow"), static_cast<Color>(0xFF000015));
    EXPECT_FALSE(ColorFromName("clMedGrey"));
    EXPECT_FALSE(ColorFromName(" clBlue"));
    EXPECT_FALSE(ColorFromName(""));
}

TEST(ColorTextTest, UnnamedValuesAreWrittenAsEightHexDigits) {
    EXPECT_EQ(ColorToText(0x00ABCDEF), "$00ABCDEF");
    EXPECT_EQ(ColorToText(1), "$00000001");
    EXPECT_EQ(ColorToText(-1), "$FFFFFFFF");
    EXPECT_EQ(ColorToText(static_cast<Color>(0xFF000019)), "$FF000019");
}

TEST(ColorTextTest, TextsAreNamesOrTheIntegerConversion) {
    EXPECT_EQ(TextToColor("clmoneygreen"), 0xC0DCC0);
    EXPECT_EQ(TextToColor("$00FF0000"), clBlue);
    EXPECT_EQ(TextToColor("16711680"), clBlue);
    EXPECT_EQ(TextToColor("0x10"), 16);
    EXPECT_EQ(TextToColor("$FF00000F"), static_cast<Color>(0xFF00000F));
    EXPECT_EQ(TextToColor(ColorToText(0x123456)), 0x123456);
    try {
        TextToColor("greenish");
        FAIL();
    } catch (const ConvertError& error) {
        EXPECT_STREQ(error.what(), "'greenish' is not a valid integer value");
    }
}

TEST(ColorRgbTest, PlainValuesDrawWithTheirLow24BitsAndSystemColoursWithTheScheme) {
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0xF0CAA6), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(ColorToRgb(clNone), clWhite);
    EXPECT_EQ(ColorToRgb(clDefault), clBlack);
    EXPECT_EQ(ColorToRgb(static_cast<Color>(0xFF000005)), clWhite);   // clWindow
    EXPECT_EQ(ColorToRgb(static_cast<Color>(0xFF00000F)), 0xC0C0C0);  // clBtnFace
    EXPECT_EQ(ColorToRgb(static_cast<Color>(0xFF000018)), 0xE1FFFF);  // clInfoBk
    EXPECT_EQ(ColorToRgb(static_cast<Color>(0xFF0000FF)), clBlack);   // no such index
}

}  // namespace
}  // namespace kurvana
