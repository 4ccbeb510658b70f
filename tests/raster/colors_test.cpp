/*
 * Checks the colour table and the conversions between colour values, names, texts and Qt colours.
 * A small helper packs red, green and blue into the table's byte order, and expected values are
 * built with it or written as hex literals. The tests go from the table's order and contents,
 * through lookups by name and by value, to text conversion and the RGB finally drawn. They share
 * no state, so their order does not matter. Named colours must survive the trip in both
 * directions, while unnamed values become hex text.
 */
#include "raster/colors.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "tests/support/case_name.h"
#include "text/errors.h"

namespace kurvana {
namespace {

// A colour value from its red, green and blue: 0x00BBGGRR, red lowest.
constexpr Color FromRgb(int red, int green, int blue) {
    // Nothing masks the parts, so each must lie in 0 to 255, or it would run into its neighbour's
    // byte. Red 166, green 202 and blue 240 give 0xF0CAA6.
    return blue << 16 | green << 8 | red;
}

TEST(ColorTableTest, PlainColorsInTheColourBoxOrder) {
    // Each colour as its name means it: the sixteen of the classic palette
    // (dark ones at half intensity 128, light ones at full 255, silver 192),
    // then the four extended colours.
    const struct {
        // Held as std::string so that EXPECT_EQ compares characters; two C strings would be
        // compared by their addresses.
        std::string name;
        std::string displayName;
        int red, green, blue;
    } expected[] = {
        {"clBlack", "Black", 0, 0, 0},
        {"clMaroon", "Maroon", 128, 0, 0},
        {"clGreen", "Green", 0, 128, 0},
        {"clOlive", "Olive", 128, 128, 0},
        {"clNavy", "Navy", 0, 0, 128},
        {"clPurple", "Purple", 128, 0, 128},
        {"clTeal", "Teal", 0, 128, 128},
        {"clGray", "Gray", 128, 128, 128},
        {"clSilver", "Silver", 192, 192, 192},
        {"clRed", "Red", 255, 0, 0},
        {"clLime", "Lime", 0, 255, 0},
        {"clYellow", "Yellow", 255, 255, 0},
        {"clBlue", "Blue", 0, 0, 255},
        {"clFuchsia", "Fuchsia", 255, 0, 255},
        {"clAqua", "Aqua", 0, 255, 255},
        {"clWhite", "White", 255, 255, 255},
        {"clMoneyGreen", "Money Green", 192, 220, 192},  // a pale green
        {"clSkyBlue", "Sky Blue", 166, 202, 240},        // a pale blue
        {"clCream", "Cream", 255, 251, 240},             // an off-white
        {"clMedGray", "Medium Gray", 160, 160, 164},     // a bluish mid grey
    };
    const auto plain = PlainColors();
    // This has to be an ASSERT: the loop indexes expected with plain's positions, and a longer
    // table would read past the array's end.
    ASSERT_EQ(plain.size(), std::size(expected));
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto& colour = expected[i];
        EXPECT_EQ(plain[i].name, colour.name) << i;
        EXPECT_EQ(plain[i].displayName, colour.displayName) << colour.name;
        EXPECT_EQ(plain[i].value, FromRgb(colour.red, colour.green, colour.blue)) << colour.name;
        // QColor takes red first, so this catches red and blue being swapped on the way to Qt,
        // which the packed comparison above cannot see.
        EXPECT_EQ(ToQColor(plain[i].value), QColor(colour.red, colour.green, colour.blue))
            << colour.name;
    }
    // The extended colours are the last four of the list above and keep its order, so index 2 here
    // is entry 18 there, counted from 0.
    const auto extended = ExtendedColors();
    ASSERT_EQ(extended.size(), 4u);
    EXPECT_STREQ(extended[0].name, "clMoneyGreen");
    EXPECT_STREQ(extended[2].displayName, "Cream");
    EXPECT_EQ(extended[3].value, clMedGray);
}

TEST(ColorTableTest, TheNamedConstantsAreTheTablesColours) {
    EXPECT_EQ(ColorFromName("clBlack"), clBlack);
    EXPECT_EQ(ColorFromName("clRed"), clRed);
    EXPECT_EQ(ColorFromName("clBlue"), clBlue);
    EXPECT_EQ(ColorFromName("clWhite"), clWhite);
    EXPECT_EQ(ColorFromName("clMoneyGreen"), clMoneyGreen);
    EXPECT_EQ(ColorFromName("clSkyBlue"), clSkyBlue);
    EXPECT_EQ(ColorFromName("clCream"), clCream);
    EXPECT_EQ(ColorFromName("clMedGray"), clMedGray);
}

struct NameCase {
    const char* name;
    Color value;
};

class ColorNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ColorNameTest, NameAndValueMatchBothWays) {
    // A lookup that finds nothing gives an empty result, which equals no name, so a missing entry
    // fails here as a wrong one does.
    EXPECT_EQ(ColorName(GetParam().value), GetParam().name);
    EXPECT_EQ(ColorFromName(GetParam().name), GetParam().value);
    EXPECT_EQ(ColorToText(GetParam().value), GetParam().name);
}

// System colours carry 0xFF in the top byte and their index in the lowest, so 0xFF00000F is index
// 15. The last argument names each case; gtest needs those names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Table, ColorNameTest,
                         ::testing::Values(NameCase{"clMedGray", FromRgb(160, 160, 164)},
                                           NameCase{"clBlue", FromRgb(0, 0, 255)},
                                           NameCase{"clNone", 0x1FFFFFFF},
                                           NameCase{"clDefault", 0x20000000},
                                           NameCase{"clScrollBar", static_cast<Color>(0xFF000000)},
                                           NameCase{"clBtnFace", static_cast<Color>(0xFF00000F)},
                                           NameCase{"clInfoBk", static_cast<Color>(0xFF000018)},
                                           NameCase{"clHotLight", static_cast<Color>(0xFF00001A)},
                                           NameCase{"clMenuBar", static_cast<Color>(0xFF00001E)}),
                         kurvana::testing::CaseName{});

// Sets drop duplicates, so a repeated name or value shows up as a smaller count. The 32 indices
// tried lose 25 and 31, leaving 30; with the 20 plain colours that makes 50 values, and clNone and
// clDefault bring the names to 52.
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
    // Only the names of these two are added, which is why the count of values stays two below the
    // count of names.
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
    // The match covers the whole name exactly apart from case: another spelling or a leading blank
    // finds nothing.
    EXPECT_FALSE(ColorFromName("clMedGrey"));
    EXPECT_FALSE(ColorFromName(" clBlue"));
    EXPECT_FALSE(ColorFromName(""));
}

TEST(ColorTextTest, UnnamedValuesAreWrittenAsEightHexDigits) {
    EXPECT_EQ(ColorToText(0x00ABCDEF), "$00ABCDEF");
    EXPECT_EQ(ColorToText(1), "$00000001");
    // The digits show the 32-bit pattern, not a signed number, so -1 has no minus sign.
    EXPECT_EQ(ColorToText(-1), "$FFFFFFFF");
    EXPECT_EQ(ColorToText(static_cast<Color>(0xFF000019)), "$FF000019");
}

TEST(ColorTextTest, TextsAreNamesOrTheIntegerConversion) {
    EXPECT_EQ(TextToColor("clmoneygreen"), 0xC0DCC0);
    // The same blue in two notations: 255 in the third byte is 255 * 65536 = 16711680.
    EXPECT_EQ(TextToColor("$00FF0000"), clBlue);
    EXPECT_EQ(TextToColor("16711680"), clBlue);
    EXPECT_EQ(TextToColor("0x10"), 16);
    EXPECT_EQ(TextToColor("$FF00000F"), static_cast<Color>(0xFF00000F));
    EXPECT_EQ(TextToColor(ColorToText(0x123456)), 0x123456);
    try {
        TextToColor("greenish");
        // Reached only if nothing was thrown; without it a text silently accepted would pass the
        // test.
        FAIL();
    } catch (const ConvertError& error) {
        EXPECT_STREQ(error.what(), "'greenish' is not a valid integer value");
    }
}

TEST(ColorRgbTest, PlainValuesDrawWithTheirLow24BitsAndSystemColoursWithTheScheme) {
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0xF0CAA6), QColor(0xA6, 0xCA, 0xF0));
    // Both results agree with the low 24 bits: 0x1FFFFFFF leaves 0xFFFFFF, white, and 0x20000000
    // leaves 0, black.
    EXPECT_EQ(ColorToRgb(clNone), clWhite);
    EXPECT_EQ(ColorToRgb(clDefault), clBlack);
    EXPECT_EQ(ColorToRgb(static_cast<Color>(0xFF000005)), clWhite);   // clWindow
    EXPECT_EQ(ColorToRgb(static_cast<Color>(0xFF00000F)), 0xC0C0C0);  // clBtnFace
    // Read from the lowest byte up this is red 255, green 255 and blue 225, a pale yellow.
    EXPECT_EQ(ColorToRgb(static_cast<Color>(0xFF000018)), 0xE1FFFF);  // clInfoBk
    EXPECT_EQ(ColorToRgb(static_cast<Color>(0xFF0000FF)), clBlack);   // no such index
}

}  // namespace
}  // namespace kurvana
