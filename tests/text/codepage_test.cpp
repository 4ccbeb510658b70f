/*
 * Checks conversions between UTF-8, QString and Windows-1251 in both directions, byte for byte.
 * Known texts fix the mapping, a string of all 256 byte values must come back unchanged, and the
 * last two tests fix how many question marks replace input that cannot be converted.
 */
#include "text/codepage.h"

#include <gtest/gtest.h>

namespace kurvana {
namespace {

TEST(CodePageTest, ConvertsTheProgramsTexts) {
    // "Готово" and "Ёё№" in Windows-1251.
    EXPECT_EQ(ToCp1251("Готово"), "\xC3\xEE\xF2\xEE\xE2\xEE");
    EXPECT_EQ(ToCp1251("Ёё№ €"), "\xA8\xB8\xB9\x20\x88");
    EXPECT_EQ(ToCp1251("y=sin(x)"), "y=sin(x)");
    EXPECT_EQ(Cp1251ToUtf8("\xC0\xFF\xA8\xB9\x96"), "АяЁ№–");
    EXPECT_EQ(FromCp1251("\xCF\xF3\xED\xEA\xF2\xE8\xF0\xEE\xEC"), QStringLiteral("Пунктиром"));
}

TEST(CodePageTest, EveryByteSurvivesARoundTrip) {
    // Built by appending, so byte 0 is part of the string; a conversion that stopped at a zero
    // byte would return nothing.
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    EXPECT_EQ(QStringToCp1251(FromCp1251(all)), all);
    EXPECT_EQ(ToCp1251(Cp1251ToUtf8(all)), all);
    EXPECT_EQ(QString::fromUtf8(Cp1251ToUtf8(all)), FromCp1251(all));
}

TEST(CodePageTest, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(ToCp1251("a→b"), "a?b");
    EXPECT_EQ(ToCp1251("日本"), "??");
    EXPECT_EQ(ToCp1251("\xF0\x9F\x98\x80!"), "?!");  // one character beyond 16 bits
    EXPECT_EQ(QStringToCp1251(QString::fromUtf8("\xF0\x9F\x98\x80!")), "?!");
    EXPECT_EQ(QStringToCp1251(QStringLiteral("Ωж")), "?\xE6");
}

TEST(CodePageTest, MalformedUtf8BecomesQuestionMarksWithoutLosingTheRest) {
    // The literal is split because the escape would otherwise take the b as a further hexadecimal
    // digit.
    EXPECT_EQ(ToCp1251("a\xFF"
                       "b"),
              "a?b");
    EXPECT_EQ(ToCp1251("\xD0"), "?");  // cut short at the end
    EXPECT_EQ(ToCp1251("\xC0\xAF"
                       "z"),
              "??z");                            // overlong form of "/"
    EXPECT_EQ(ToCp1251("\xED\xA0\x80"), "???");  // an encoded surrogate
}

}  // namespace
}  // namespace kurvana
