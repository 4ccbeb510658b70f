// Building a function from the typed text: «Построить график» and Enter in
// the input line or the width field list the formula and draw it in the
// chosen colour and width; a width outside 1 to 20, an empty line and a
// formula with no point on the canvas are refused; a text too long for its
// record and digits glued to x are refused in a box with the list, the
// picture and the file as they were; «y=» typed as the list shows it is
// dropped; curves far off the canvas are drawn; «Очистить» empties the line.
#include <QFileInfo>
#include <QListWidget>
#include <QTabWidget>

#include "main_form_fixture.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

constexpr const char* kTooLong = "Выражение длиннее 100 символов и не помещается в список функций.";

// head, then term after term up to the length, a blank at the end where a
// whole term does not fit.
QString FormulaOf(int length, const QString& head, const QString& term) {
    QString text = head;
    while (text.size() + term.size() <= length) {
        text += term;
    }
    return text.leftJustified(length, QLatin1Char(' '));
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TypedFormulaTest : public MainFormTest {};

TEST_F(TypedFormulaTest, BuildListsTheFunctionAndDrawsItInTheChosenColour) {
    Start();
    Build("x^2", kRed, "3");
    EXPECT_EQ(ListLines(), QStringList{"y=x^2"});
    ASSERT_EQ(form_->Table().FuncCount, 1);
    EXPECT_EQ(form_->Table().Functions[0].Width, 3);
    // (1, 1), (2, 4) and (-3, 9) at 20 pixels a unit around (1000, 1000).
    EXPECT_EQ(Pixel(1020, 980), clRed);
    EXPECT_EQ(Pixel(1040, 920), clRed);
    EXPECT_EQ(Pixel(940, 820), clRed);
    EXPECT_EQ(Pixel(1021, 981), clRed) << "a width of 3 draws beside the curve";
    EXPECT_NE(Pixel(1020, 1010), clRed);
    EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(TypedFormulaTest, EnterInTheInputLinePressesBuild) {
    Start();
    Type("InputString", "x");
    QTest::keyClick(Find<QLineEdit>("InputString"), Qt::Key_Return);
    EXPECT_EQ(ListLines(), QStringList{"y=x"});
}

struct WidthCase {
    const char* width;
    bool listed;
    const char* report;  // the error report, or nullptr
};

class WidthTest : public MainFormTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(WidthTest, WidthIsAnIntegerFromOneToTwenty) {
    const WidthCase& c = GetParam();
    Start();
    Build("x", 0, QString::fromUtf8(c.width));
    EXPECT_EQ(ListLines().size(), c.listed ? 1 : 0);
    if (c.report != nullptr) {
        ASSERT_EQ(dialogs_.reports.size(), 1u);
        EXPECT_EQ(dialogs_.reports[0], c.report);
        dialogs_.reports.clear();
    } else if (!c.listed) {
        EXPECT_EQ(StatusText(), kCheckText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, WidthTest,
    ::testing::Values(WidthCase{"20", true, nullptr}, WidthCase{" 5", true, nullptr},
                      WidthCase{"21", false, nullptr}, WidthCase{"0", false, nullptr},
                      WidthCase{"-1", false, nullptr},
                      WidthCase{"abc", false, "'abc' is not a valid integer value."},
                      WidthCase{"5 ", false, "'5 ' is not a valid integer value."},
                      WidthCase{"", false, "'' is not a valid integer value."}),
    kurvana::testing::CaseNameFromText(&WidthCase::width));

TEST_F(TypedFormulaTest, AnEmptyInputLineIsNotBuilt) {
    Start();
    Build("", 0, "abc");
    EXPECT_EQ(StatusText(), kCheckText);
    EXPECT_TRUE(ListLines().isEmpty());
}

TEST_F(TypedFormulaTest, AnExpressionWithoutAnyPointShowsTheErrorBoxAndIsNotListed) {
    Start();
    Build("ln(0)");
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_EQ(dialogs_.errors[0],
              "В области построения нет точек для данной функции. Возможно в ней содержится "
              "ошибка.");
    EXPECT_TRUE(ListLines().isEmpty());
    EXPECT_EQ(form_->Table().FuncCount, 0);
}

TEST_F(TypedFormulaTest, ClearInputLineEmptiesTheLineAndFocusesIt) {
    Start();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    Type("InputString", "sin(x)");
    Find<QAbstractButton>("ClearInputLine")->setFocus();
    Click("ClearInputLine");
    EXPECT_TRUE(Find<QLineEdit>("InputString")->text().isEmpty());
    EXPECT_TRUE(Find<QLineEdit>("InputString")->hasFocus());
}

TEST_F(TypedFormulaTest, EnterInTheWidthFieldBuildsAsInTheInputLine) {
    Start();
    Type("InputString", "x");
    Type("FuncWidth", "3");
    PressEnter("FuncWidth");
    EXPECT_EQ(ListLines(), QStringList{"y=x"});
    EXPECT_EQ(form_->Table().Functions[0].Width, 3);
}

// Curves that leave the canvas far above it, or whose evaluation overflows
// there, are drawn and listed, and the pointer moves over them without a box.
TEST_F(TypedFormulaTest, FarCurvesPlotAndThePointerMovesOverThemWithoutABox) {
    Start();
    Build("exp(x)", kRed);
    Build("x^12", kBlue);
    Build("exp(exp(x))", kGreen);
    EXPECT_EQ(ListLines(), (QStringList{"y=exp(x)", "y=x^12", "y=exp(exp(x))"}));
    EXPECT_EQ(StatusText(), "Готово");
    EXPECT_EQ(Pixel(1040, 852), clRed);
    EXPECT_EQ(Pixel(1020, 980), clBlue);
    EXPECT_EQ(Pixel(1000, 946), kGreenValue);
    for (const QPoint point :
         {QPoint(1900, 0), QPoint(0, 0), QPoint(1990, 1990), QPoint(1000, 980)}) {
        SendMove(Picture(), point);
    }
    EXPECT_EQ(StatusText(), "0;1 ; y=exp(x)");
    Click("ReBuildAll");
    EXPECT_EQ(StatusText(), "Все графики из списка построены");
    EXPECT_TRUE(dialogs_.errors.empty());
    EXPECT_TRUE(dialogs_.reports.empty());
    EXPECT_TRUE(dialogs_.informations.empty());
}

TEST_F(TypedFormulaTest, AFormulaLongerThanItsRecordLeavesListPictureAndFileAsTheyWere) {
    Start();
    Build(QStringLiteral("x^2"));
    const QString path = directory_.filePath(QStringLiteral("list"));
    dialogs_.ExpectFile(ScriptedDialogs::Kind::SaveFile, FileChoice{path, 0});
    Trigger("MSave");
    const QByteArray file = ReadAll(path + ".fif");
    const QImage picture = form_->Plot().GetCanvas().Image().copy();
    const QString status = StatusText();

    Build(FormulaOf(101, QStringLiteral("3"), QStringLiteral("+1")), kRed);
    EXPECT_EQ(dialogs_.informations, std::vector<std::string>{kTooLong});
    EXPECT_EQ(ListLines(), QStringList{"y=x^2"});
    EXPECT_EQ(form_->Plot().GetCanvas().Image(), picture);
    EXPECT_EQ(StatusText(), status);
    EXPECT_EQ(ReadAll(path + ".fif"), file);
    EXPECT_FALSE(form_->HasChangesNotInFile());
}

// A redraw draws what the list shows: the whole formula is kept.
TEST_F(TypedFormulaTest, AHundredCharacterFormulaIsRedrawnAsItWasDrawn) {
    Start();
    const QString formula = FormulaOf(100, QStringLiteral("x/4"), QStringLiteral("+0"));
    Build(formula, kRed);
    ASSERT_EQ(ListLines(), QStringList{"y=" + formula});
    const QImage drawn = form_->Plot().GetCanvas().Image().copy();
    Click("ReBuildAll");
    EXPECT_EQ(form_->Plot().GetCanvas().Image(), drawn);
    EXPECT_TRUE(dialogs_.informations.empty());
}

struct GluedCase {
    const char* typed;
    const char* box;
};

class GluedDigitsTest : public MainFormTest, public ::testing::WithParamInterface<GluedCase> {};

TEST_P(GluedDigitsTest, DigitsGluedToXAreRefusedAndNothingIsDrawn) {
    const GluedCase& c = GetParam();
    Start();
    const QImage empty = form_->Plot().GetCanvas().Image().copy();
    Build(QString::fromUtf8(c.typed), kRed);
    EXPECT_EQ(dialogs_.informations, std::vector<std::string>{c.box});
    EXPECT_TRUE(ListLines().isEmpty());
    EXPECT_EQ(form_->Plot().GetCanvas().Image(), empty);
    EXPECT_EQ(StatusText(), "Готово");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GluedDigitsTest,
    ::testing::Values(GluedCase{"2x", "Пропущен знак умножения: «2x». Запишите 2*x."},
                      GluedCase{"sin(x)+x2", "Пропущен знак умножения: «x2». Запишите x*2."},
                      GluedCase{"y=2pi", "Пропущен знак умножения: «2pi». Запишите 2*pi."}),
    CaseNameFromText(&GluedCase::typed));

struct PrefixCase {
    const char* typed;
    const char* line;
};

class ListPrefixTest : public MainFormTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(ListPrefixTest, YEqualsTypedAsTheListShowsItIsDropped) {
    const PrefixCase& c = GetParam();
    Start();
    Build(QString::fromUtf8(c.typed), kRed);
    EXPECT_EQ(ListLines(), QStringList{QString::fromUtf8(c.line)});
    EXPECT_EQ(Pixel(1020, 980), clRed) << "(1, 1) lies on the curve";
    EXPECT_TRUE(dialogs_.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, ListPrefixTest,
                         ::testing::Values(PrefixCase{"y=x^2", "y=x^2"},
                                           PrefixCase{" Y = x", "y=x"}, PrefixCase{"x^3", "y=x^3"}),
                         CaseNameFromText(&PrefixCase::typed));

}  // namespace
}  // namespace kurvana::testing
