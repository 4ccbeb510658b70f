#include "text/locale_separator.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace kurvana {
namespace {

struct LocaleCase {
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
    char separator;
};

class LocaleSeparatorTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleSeparatorTest, ACommaStaysAndEveryOtherPointIsAFullStop) {
    const LocaleCase& c = GetParam();
    EXPECT_EQ(DecimalSeparatorOf(QLocale(c.language, c.territory)), c.separator);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleSeparatorTest,
    ::testing::Values(LocaleCase{"C", QLocale::C, QLocale::AnyTerritory, '.'},
                      LocaleCase{"Russian", QLocale::Russian, QLocale::Russia, ','},
                      LocaleCase{"German", QLocale::German, QLocale::Germany, ','},
                      LocaleCase{"English", QLocale::English, QLocale::UnitedStates, '.'},
                      // The Arabic decimal separator U+066B, which number texts cannot hold.
                      LocaleCase{"Arabic", QLocale::Arabic, QLocale::Egypt, '.'}),
    kurvana::testing::CaseName{});

// The Arabic case above tests the rule only while Qt gives that locale its own point.
TEST(LocaleData, ArabicHasADecimalPointOfItsOwn) {
    const QString point = QLocale(QLocale::Arabic, QLocale::Egypt).decimalPoint();
    EXPECT_NE(point, QStringLiteral("."));
    EXPECT_NE(point, QStringLiteral(","));
}

}  // namespace
}  // namespace kurvana
