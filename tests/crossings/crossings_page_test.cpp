/*
 * Drives a CrossingsPage through the steps of a user: show the page, enter two expressions,
 * search, select a result line, leave. The page acts on a FakePagePort, whose SetActivePage calls
 * back into the fixture, and the fixture then calls FillSelectors or ResetPage, so opening and
 * finishing re-enter the page object. Results are read from the port's log and controls, from the
 * recorded status texts and from the CrossingsState shared with the page. Tests that depend on the
 * scale set view.Edin before searching, since pixel positions follow from it.
 */
#include "crossings/crossings_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/solver.h"
#include "tests/crossings/fakes.h"
#include "tests/support/case_name.h"
#include "tests/support/separator_guard.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

using testing::FakePagePort;
using testing::RecordingStatus;
using testing::SeparatorGuard;
using Strings = std::vector<std::string>;

// The window around the page: the page control fills the selectors and
// resets the page when the crossings page appears or disappears.
class PageTest : public ::testing::Test {
protected:
    PageTest() {
        port.first.text = "Выберите первую функцию";
        port.second.text = "Выберите вторую функцию";
        port.onPageChange = [this](CrossingsPageChoice previous, CrossingsPageChoice next) {
            // The port calls this only when the page really changes, after it has updated its
            // current page, so one departure gives one reset from here.
            if (previous == CrossingsPageChoice::PageCrossings) {
                page.ResetPage();
            }
            if (next == CrossingsPageChoice::PageCrossings) {
                page.FillSelectors();
            }
        };
    }
    // Takes the next free record, so the first call fills index 0. Every record gets the same
    // name, which means the selectors can only tell functions apart by expression. The text is
    // converted because the records hold code page 1251 while the test strings are UTF-8.
    void Add(const std::string& expr) {
        TFuncRec& entry = table.Functions[table.FuncCount++];
        SetRecordText(entry.Name, "function");
        SetRecordText(entry.Expr, ToCp1251(expr));
    }
    // What the user does to pick or type the two expressions.
    void Choose(const std::string& first, const std::string& second) {
        // Writes the fields directly instead of through SetText, so nothing is added to port.log.
        port.first.text = first;
        port.second.text = second;
    }

    SeparatorGuard separator_{'.'};
    ViewState view;
    FunctionTable table;
    CrossingsState state;
    RecordingStatus status;
    FakePagePort port;
    // Declared last because it is built from the members above, which must exist before it and
    // outlive it.
    CrossingsPage page{state, view, table, status, port};
};

TEST_F(PageTest, ShowingAgainListsEachFunctionOnce) {
    Add("x");
    Add("sin(x)");
    page.OpenCrossingsPage();
    // No "clear" comes before the adds: filling only appends, and the reset on leaving is what
    // prevents duplicates on the next showing.
    EXPECT_EQ(port.log, (Strings{"page crossings", "first add x", "second add x",
                                 "first add sin(x)", "second add sin(x)"}));
    EXPECT_EQ(status.Utf8Texts().back(), "Выберите функции из списков");

    // Leaving first is essential, as the port runs no handler when the page being set is already
    // current.
    page.FinishCrossings();
    page.OpenCrossingsPage();
    EXPECT_EQ(port.first.items, (Strings{"x", "sin(x)"}));
    EXPECT_EQ(port.second.items, (Strings{"x", "sin(x)"}));
}

TEST_F(PageTest, SelectorsShowTheSnapshotTakenOnShowing) {
    Add("x");
    // An entry beyond the count is copied too, but not listed.
    SetRecordText(table.Functions[200].Expr, "tail");
    page.OpenCrossingsPage();
    EXPECT_EQ(state.CrossingFuncCount, 1);
    EXPECT_EQ(GetRecordText(state.CrossingFuncs[200].Expr), "tail");

    // A function added while the page shows appears only after leaving it.
    Add("x^2");
    EXPECT_EQ(port.first.items, (Strings{"x"}));
    EXPECT_EQ(state.CrossingFuncCount, 1);
    page.FinishCrossings();
    page.OpenCrossingsPage();
    EXPECT_EQ(port.first.items, (Strings{"x", "x^2"}));
    EXPECT_EQ(state.CrossingFuncCount, 2);
}

TEST_F(PageTest, HiddenFunctionsAreNotOffered) {
    Add("x");
    Add("sin(x)");
    Add("cos(x)");
    // Index 1 is sin(x), the middle entry, so the snapshot has to close the gap and count 2
    // instead of 3.
    table.Hidden[1] = true;
    page.OpenCrossingsPage();
    EXPECT_EQ(port.first.items, (Strings{"x", "cos(x)"}));
    EXPECT_EQ(port.second.items, (Strings{"x", "cos(x)"}));
    EXPECT_EQ(state.CrossingFuncCount, 2);
    EXPECT_EQ(table.FuncCount, 3) << "the table keeps the hidden entry";
}

TEST_F(PageTest, SearchingTwiceListsTheLinesOnce) {
    page.OpenCrossingsPage();  // an empty table: typed texts are searched
    EXPECT_TRUE(port.first.items.empty());
    Choose("x", "2*x");
    page.SearchTypedTexts();
    page.SearchTypedTexts();
    EXPECT_EQ(port.lines, (Strings{"0 ; 0"}));
}

TEST_F(PageTest, PromptsListNothingAndLeaveError) {
    Add("x");
    page.OpenCrossingsPage();
    Choose("x", "2*x");
    // This search succeeds and leaves a line in the list, so the empty list below shows that it
    // was removed.
    page.SearchTypedTexts();
    page.FinishCrossings();
    page.OpenCrossingsPage();
    page.SearchTypedTexts();  // both selectors hold their prompts again
    EXPECT_TRUE(port.lines.empty());
    EXPECT_EQ(status.Utf8Texts().back(), "Error!");
}

struct ClickCase {
    const char* name;
    std::int32_t edin;
    const char* first;
    const char* second;
    int line;
    std::pair<std::int32_t, std::int32_t> scroll;
};

class ClickTest : public PageTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, ScrollsToThePointOfTheLine) {
    const ClickCase& c = GetParam();
    view.Edin = c.edin;
    page.OpenCrossingsPage();
    Choose(c.first, c.second);
    page.SearchTypedTexts();
    // Stops the test here if the search found too few lines, before an index without a crossing is
    // selected.
    ASSERT_LT(c.line, static_cast<int>(port.lines.size()));
    port.selected = c.line;
    page.ScrollToSelectedCrossing();
    EXPECT_EQ(port.scrolls, (std::vector<std::pair<std::int32_t, std::int32_t>>{c.scroll}));
}

constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickTest,
    ::testing::Values(ClickCase{"First", 40, "x", "0.01", 0, {1000, 1000}},
                      ClickCase{"Second", 40, "x", "0.01", 1, {1001, 999}},
                      ClickCase{"Pole", 20, "1/x", "x", 1, {1020, 980}},
                      // Rows beyond the 32-bit range scroll to the far edge.
                      ClickCase{"FarBelow", 20, "1000000000", "1000000000", 0, {0, kLowest}},
                      ClickCase{
                          "FarAbove", 20, "-1000000000", "-1000000000", 2000, {2000, kHighest}}),
    kurvana::testing::CaseName{});

TEST_F(PageTest, ClickWithoutSelectionDoesNothing) {
    page.OpenCrossingsPage();
    Choose("x", "2*x");
    page.SearchTypedTexts();
    // port.selected was never set, so the page receives an empty optional although the list has a
    // line.
    page.ScrollToSelectedCrossing();
    EXPECT_TRUE(port.scrolls.empty());
}

TEST_F(PageTest, LeavingResetsTwiceAndEmptiesEverything) {
    Add("x");
    view.Edin = 40;
    page.OpenCrossingsPage();
    Choose("x", "0.01");
    page.SearchTypedTexts();
    // Two crossings, at (1000, 1000) and (1001, 999), give the reset non-zero points to wipe.
    ASSERT_EQ(port.lines.size(), 2u);
    port.log.clear();

    page.FinishCrossings();
    const Strings reset{"first clear", "second clear", "list clear",
                        "first text Выберите первую функцию",
                        "second text Выберите вторую функцию"};
    // FinishCrossings resets the page itself and then switches it, and the switch resets once more
    // through the fixture's handler. Hence the same five entries stand on both sides of "page
    // function".
    Strings expected = reset;
    expected.push_back("page function");
    expected.insert(expected.end(), reset.begin(), reset.end());
    EXPECT_EQ(port.log, expected);

    EXPECT_EQ(port.current, CrossingsPageChoice::PageFunction);
    EXPECT_TRUE(port.first.items.empty());
    EXPECT_TRUE(port.second.items.empty());
    EXPECT_TRUE(port.lines.empty());
    EXPECT_EQ(port.first.text, "Выберите первую функцию");
    EXPECT_EQ(port.second.text, "Выберите вторую функцию");
    for (const TCrossingPoint& point : state.CrossingPoints) {
        ASSERT_EQ(point.X, 0);
        ASSERT_EQ(point.Y, 0);
    }
    // The count of the last search and the snapshot stay.
    EXPECT_EQ(state.LastCrossing, 1);
    EXPECT_EQ(state.CrossingFuncCount, 1);
    EXPECT_EQ(GetRecordText(state.CrossingFuncs[0].Expr), "x");
}

}  // namespace
}  // namespace kurvana
