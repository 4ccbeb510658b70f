// A value refused in «Единичный отрезок», «Цена деления» or «Толщина» does not
// stay in its field: once the box is closed the field shows the value in
// force again.
#include <QTabWidget>

#include "main_form_fixture.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

struct RefusedCase {
    const char* name;
    const char* field;
    const char* button;
    const char* typed;
    const char* shown;   // the field's text afterwards
    const char* box;     // the information box, or nullptr
    const char* report;  // the error report, or nullptr
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedValueTest : public MainFormTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedValueTest, TheFieldShowsTheValueInForceOnceTheBoxIsClosed) {
    const RefusedCase& c = GetParam();
    Start();
    Build(QStringLiteral("x"), 0, QStringLiteral("3"));
    Find<QTabWidget>("MultiPages")->setCurrentIndex(QString(c.field) == "FuncWidth" ? 0 : 1);
    // What the field holds while the box is up: what was typed.
    QStringList whileShown;
    dialogs_.whileShowing = [&] { whileShown << Find<QLineEdit>(c.field)->text(); };
    Type(c.field, QString::fromUtf8(c.typed));
    if (QString(c.field) == "FuncWidth") {
        Type("InputString", QStringLiteral("x^2"));
    }
    Click(c.button);
    dialogs_.whileShowing = nullptr;
    EXPECT_EQ(Find<QLineEdit>(c.field)->text(), QString::fromUtf8(c.shown));
    const bool boxed = c.box != nullptr || c.report != nullptr;
    EXPECT_EQ(whileShown, boxed ? QStringList{QString::fromUtf8(c.typed)} : QStringList{});
    if (c.box != nullptr) {
        EXPECT_EQ(dialogs_.informations, std::vector<std::string>{c.box});
    } else {
        EXPECT_TRUE(dialogs_.informations.empty());
    }
    if (c.report != nullptr) {
        EXPECT_EQ(dialogs_.reports, std::vector<std::string>{c.report});
        dialogs_.reports.clear();
    }
    EXPECT_EQ(form_->View().Edin, 20);
    EXPECT_EQ(form_->View().Zena, 1);
    EXPECT_EQ(ListLines().size(), 1) << "a refused width builds nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedValueTest,
    ::testing::Values(RefusedCase{"EdinZero", "EdinEdit", "EdinRefresh", "0", "20",
                                  "Единичный отрезок не может быть равен нулю.", nullptr},
                      RefusedCase{"EdinNoNumber", "EdinEdit", "EdinRefresh", "abc", "20", nullptr,
                                  "'abc' is not a valid integer value."},
                      RefusedCase{"ZenaZero", "ZenaEdit", "ZenaRefresh", "0", "1",
                                  "Цена деления не может быть равна нулю.", nullptr},
                      RefusedCase{"ZenaNoNumber", "ZenaEdit", "ZenaRefresh", "abc", "1", nullptr,
                                  "'abc' is not a valid integer value."},
                      RefusedCase{"WidthZero", "FuncWidth", "Build", "0", "3", nullptr, nullptr},
                      RefusedCase{"WidthTooLarge", "FuncWidth", "Build", "21", "3", nullptr,
                                  nullptr},
                      RefusedCase{"WidthNoNumber", "FuncWidth", "Build", "abc", "3", nullptr,
                                  "'abc' is not a valid integer value."}),
    kurvana::testing::CaseName{});

TEST_F(RefusedValueTest, AnAcceptedValueStaysAsTyped) {
    Start();
    Find<QTabWidget>("MultiPages")->setCurrentIndex(1);
    Type("EdinEdit", QStringLiteral("0x28"));
    Click("EdinRefresh");
    EXPECT_EQ(form_->View().Edin, 40);
    EXPECT_EQ(Find<QLineEdit>("EdinEdit")->text(), "0x28");

    Find<QTabWidget>("MultiPages")->setCurrentIndex(0);
    Build(QStringLiteral("x"), 0, QStringLiteral(" 5"));
    EXPECT_EQ(Find<QLineEdit>("FuncWidth")->text(), " 5");
    // The width in force is the one the last build took.
    Build(QStringLiteral("x^2"), 0, QStringLiteral("0"));
    EXPECT_EQ(Find<QLineEdit>("FuncWidth")->text(), "5");
    // An empty line reads no width, so none is refused.
    Build(QString(), 0, QStringLiteral("abc"));
    EXPECT_EQ(Find<QLineEdit>("FuncWidth")->text(), "abc");
}

}  // namespace
}  // namespace kurvana::testing
