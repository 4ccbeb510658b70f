/*
 * Checks the commands behind plotting a typed function and deleting the selected one, run against
 * fakes that log what is drawn and reported. Plotting validates its input and the free space
 * before it draws, and it adds an entry only after the drawing has succeeded. The log therefore
 * shows how far a call got, while the table and the list show whether it was completed. Deleting
 * changes the table first and then redraws what is left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "fakes.h"
#include "function_list/function_commands.h"
#include "tests/support/case_name.h"
#include "text/errors.h"
#include "view/drawing_progress.h"

namespace kurvana::testing {
namespace {

using ::testing::ElementsAre;

constexpr const char* kCheckData = "status: Введите функцию (Проверьте данные)";

// Each case has one of three outcomes: a conversion error if convertText is set, otherwise a
// refusal by status message if drawnWidth is 0, otherwise a drawing with that width.
struct WidthCase {
    const char* text;
    int drawnWidth;           // 0: not drawn
    const char* convertText;  // the conversion error's message, if it fails
};

class BuildWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(BuildWidthTest, AcceptsOneToTwentyAfterTheIntegerConversion) {
    const WidthCase& c = GetParam();
    Window window;
    const auto build = [&] { PlotTypedFunction(window.Ports(), "x", ToCp1251(c.text), 0xFF); };
    if (c.convertText != nullptr) {
        // The exception is caught by hand because its message is compared too, which EXPECT_THROW
        // alone would not do.
        try {
            build();
            FAIL() << "no conversion error";
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.what(), std::string(c.convertText));
        }
        // A failed conversion is left to the caller: the command itself neither reports nor draws
        // anything.
        EXPECT_TRUE(window.log.empty());
    } else if (c.drawnWidth == 0) {
        build();
        EXPECT_THAT(window.log, ElementsAre(kCheckData));
    } else {
        build();
        EXPECT_THAT(
            window.log,
            ElementsAre("draw x color=255 width=" + std::to_string(c.drawnWidth) + " report"));
        EXPECT_EQ(window.table.Functions[0].Width, c.drawnWidth);
    }
    // A drawnWidth of 0 covers both kinds of failure, the refusal and the conversion error, and
    // neither may leave an entry behind.
    EXPECT_EQ(window.table.FuncCount, c.drawnWidth == 0 ? 0 : 1);
}

// The conversion comes before the range check, so "-1" is a valid integer that is then refused.
// "0x14" is read as hexadecimal, 16 + 4 = 20, and just fits. A blank before the digits is skipped,
// but one after them is an error.
INSTANTIATE_TEST_SUITE_P(WidthTexts, BuildWidthTest,
                         ::testing::Values(WidthCase{"20", 20, nullptr}, WidthCase{"1", 1, nullptr},
                                           WidthCase{"21", 0, nullptr}, WidthCase{"0", 0, nullptr},
                                           WidthCase{"-1", 0, nullptr}, WidthCase{" 5", 5, nullptr},
                                           WidthCase{"0x14", 20, nullptr},
                                           WidthCase{"abc", 0,
                                                     "'abc' is not a valid integer value"},
                                           WidthCase{"", 0, "'' is not a valid integer value"},
                                           WidthCase{"5 ", 0, "'5 ' is not a valid integer value"}),
                         kurvana::testing::CaseNameFromText(&WidthCase::text));

TEST(PlotTypedFunction, AnEmptyInputLineIsReportedBeforeTheWidthIsRead) {
    Window window;
    // The width "abc" would throw a conversion error if it were read first, so the status message
    // proves the order of the checks.
    PlotTypedFunction(window.Ports(), "", "abc", 0);
    EXPECT_THAT(window.log, ElementsAre(kCheckData));
}

// The record keeps 100 characters: a longer text would be redrawn and saved
// as another function, so it is neither drawn nor listed.
TEST(PlotTypedFunction, ATextLongerThanItsRecordIsRefused) {
    Window window;
    // One blank, 148 digits and "+x" make 151 characters. The width is valid, so the length is the
    // only reason for the refusal.
    const std::string text = " " + std::string(148, '2') + "+x";  // blanks are not empty
    PlotTypedFunction(window.Ports(), text, "3", 0x00FF00);
    EXPECT_EQ(window.table.FuncCount, 0);
    EXPECT_TRUE(window.list.lines.empty());
    EXPECT_THAT(window.log, ElementsAre("information: Выражение длиннее 100 символов и не "
                                        "помещается в список функций."));  // nothing drawn
}

struct LengthCase {
    const char* name;
    std::size_t length;
    bool listed;
};

class BuildLengthTest : public ::testing::TestWithParam<LengthCase> {};

// What is listed is what is kept, so a redraw draws what the list shows.
TEST_P(BuildLengthTest, UpToHundredCharactersAreDrawnListedAndKeptWhole) {
    const LengthCase& c = GetParam();
    Window window;
    // x+1+1+..., with a blank at the end where the length is even.
    std::string text = "x";
    // Each round adds two characters to the single x. For 99 that is 49 rounds and an exact fit;
    // for 100 the loop also stops at 99 and resize adds one blank; for 101 it takes 50 rounds.
    while (text.size() + 2 <= c.length) {
        text += "+1";
    }
    text.resize(c.length, ' ');
    PlotTypedFunction(window.Ports(), text, "2", 0x00FF00);
    if (!c.listed) {
        EXPECT_THAT(window.log, ElementsAre("information: Выражение длиннее 100 символов и не "
                                            "помещается в список функций."));
        EXPECT_EQ(window.table.FuncCount, 0);
        return;
    }
    ASSERT_EQ(window.table.FuncCount, 1);
    // At length 100 the text ends in a blank, so this also requires that trailing blanks are kept
    // and not trimmed.
    EXPECT_EQ(GetRecordText(window.table.Functions[0].Expr), text);
    EXPECT_THAT(window.list.lines, ElementsAre("y=" + text));
    // The colour is logged in decimal: 0x00FF00 is 255 * 256 = 65280.
    EXPECT_THAT(window.log, ElementsAre("draw " + text + " color=65280 width=2 report"));
}

INSTANTIATE_TEST_SUITE_P(Lengths, BuildLengthTest,
                         ::testing::Values(LengthCase{"NinetyNine", 99, true},
                                           LengthCase{"Hundred", 100, true},
                                           LengthCase{"HundredAndOne", 101, false}),
                         kurvana::testing::CaseName{});

TEST(PlotTypedFunction, NoPointDrawnShowsTheErrorBoxAndListsNothing) {
    Window window;
    window.plot.drawResult = false;
    PlotTypedFunction(window.Ports(), "ln(0)", "1", 0);
    // The attempt is logged even though it yields no point. The false result then leads to the
    // error box in place of a new entry.
    EXPECT_THAT(window.log, ElementsAre("draw ln(0) color=0 width=1 report",
                                        "error: В области построения нет точек для данной "
                                        "функции. Возможно в ней содержится ошибка."));
    EXPECT_EQ(window.table.FuncCount, 0);
    EXPECT_TRUE(window.list.lines.empty());
}

TEST(PlotTypedFunction, ADrawingStoppedByTheUserListsNothing) {
    Window window;
    // The exception passes through the command to the caller. As the entry is added only after the
    // drawing returns, there is nothing to take back when it is stopped.
    window.plot.onDraw = [] { throw DrawingCancelled(); };
    EXPECT_THROW(PlotTypedFunction(window.Ports(), "sin(x)", "2", 0), DrawingCancelled);
    EXPECT_THAT(window.log, ElementsAre("draw sin(x) color=0 width=2 report"));
    EXPECT_EQ(window.table.FuncCount, 0);
    EXPECT_TRUE(window.list.lines.empty());
}

TEST(PlotTypedFunction, AFullTableIsRefusedBeforeAnythingIsDrawn) {
    auto window = std::make_unique<Window>();
    for (int i = 0; i < kFunctionCapacity; ++i) {
        window->Add("x");
    }
    PlotTypedFunction(window->Ports(), "sin(x)", "2", 5);
    // The missing draw line is the point here: a curve drawn before the check would be in the
    // picture without an entry in the list.
    EXPECT_THAT(window->log, ElementsAre("information: Список функций заполнен: можно построить "
                                         "не более 257 графиков."));
    EXPECT_EQ(window->table.FuncCount, kFunctionCapacity);
    EXPECT_EQ(window->list.lines.size(), static_cast<std::size_t>(kFunctionCapacity));
}

TEST(PlotTypedFunction, TheLastFreeSlotIsStillFilled) {
    auto window = std::make_unique<Window>();
    // Stops one short of the capacity, which leaves exactly one slot free. Together with the test
    // above, this pins the limit from both sides.
    for (int i = 0; i + 1 < kFunctionCapacity; ++i) {
        window->Add("x");
    }
    PlotTypedFunction(window->Ports(), "sin(x)", "2", 5);
    // A new function is just drawn onto the present picture; unlike an edit or a delete, it causes
    // no full redraw.
    EXPECT_THAT(window->log, ElementsAre("draw sin(x) color=5 width=2 report"));
    EXPECT_EQ(window->table.FuncCount, kFunctionCapacity);
    EXPECT_EQ(window->list.lines.back(), "y=sin(x)");
}

TEST(DeleteSelectedFunction, WithoutASelectionOnlyTellsSo) {
    Window window;
    window.Add("a");
    // With a single entry, a selection of 1 points past the end. The command treats it like no
    // selection at all, whereas DeleteFunction would throw std::out_of_range for that index.
    for (std::optional<int> selected : {std::optional<int>{}, std::optional<int>{1}}) {
        window.log.clear();
        window.list.selected = selected;
        DeleteSelectedFunction(window.Ports());
        EXPECT_THAT(window.log, ElementsAre("status: Ничего не выбрано для удаления"));
        EXPECT_EQ(window.table.FuncCount, 1);
        EXPECT_THAT(window.list.lines, ElementsAre("y=a"));
    }
}

TEST(DeleteSelectedFunction, RemovesTheSelectedEntryAndRedrawsTheRest) {
    Window window;
    window.Add("a");
    window.Add("b");
    window.Add("c");
    window.list.selected = 1;
    DeleteSelectedFunction(window.Ports());
    // The entry has to be gone before the redraw starts, so the last line counts 2 entries and not
    // 3.
    EXPECT_THAT(window.log, ElementsAre("status: функция b удалена", "axes", "drawall 2"));
    EXPECT_THAT(window.list.lines, ElementsAre("y=a", "y=c"));
    EXPECT_EQ(GetRecordText(window.table.Functions[1].Expr), "c");
}

}  // namespace
}  // namespace kurvana::testing
