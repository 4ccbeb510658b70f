// What the window does with a typed formula before it plots it: a text too
// long for its record and digits glued to x are refused in a box with the
// list, the picture and the file as they were; «y=» typed as the list shows
// it is dropped; a crossing search refuses glued digits; and a click into a
// crossing field that shows its prompt lets typing replace the prompt.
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

class CrossingsFieldTest : public MainFormTest {
protected:
    QComboBox* ShowCrossings() {
        Find<QTabWidget>("MultiPages")->setCurrentIndex(2);
        return Find<QComboBox>("FirstFunc");
    }
};

TEST_F(CrossingsFieldTest, ASearchOfGluedDigitsIsRefusedAndTheResultsStay) {
    Start();
    Build(QStringLiteral("x"));
    Build(QStringLiteral("-x"));
    QComboBox* first = ShowCrossings();
    auto* second = Find<QComboBox>("SecondFunc");
    first->setEditText(QStringLiteral("x"));
    second->setEditText(QStringLiteral("-x"));
    Click("Button1");
    const QString found = StatusText();
    ASSERT_EQ(Find<QListWidget>("CrossingsList")->count(), 1);

    second->setEditText(QStringLiteral("3x"));
    Click("Button1");
    EXPECT_EQ(dialogs_.informations,
              std::vector<std::string>{"Пропущен знак умножения: «3x». Запишите 3*x."});
    EXPECT_EQ(Find<QListWidget>("CrossingsList")->count(), 1) << "nothing searched or emptied";
    EXPECT_EQ(StatusText(), found);
}

// The prompt stays the field's text, yet a click into the field and typing
// replace it, as they would replace a selection.
TEST_F(CrossingsFieldTest, TypingIntoAFieldThatShowsItsPromptReplacesThePrompt) {
    Start();
    QComboBox* first = ShowCrossings();
    auto* second = Find<QComboBox>("SecondFunc");
    for (QComboBox* field : {first, second}) {
        QTest::mouseClick(field->lineEdit(), Qt::LeftButton, {},
                          field->lineEdit()->rect().center());
        QTest::qWait(0);
        QTest::keyClicks(field->lineEdit(), "x");
        EXPECT_EQ(field->currentText(), "x");
    }
    // A text of the user's own is not selected: a click places the cursor.
    QTest::mouseClick(first->lineEdit(), Qt::LeftButton, {}, first->lineEdit()->rect().center());
    QTest::qWait(0);
    first->lineEdit()->end(false);
    QTest::keyClicks(first->lineEdit(), "+1");
    EXPECT_EQ(first->currentText(), "x+1");
    Click("Button1");
    EXPECT_TRUE(dialogs_.informations.empty());
}

}  // namespace
}  // namespace kurvana::testing
