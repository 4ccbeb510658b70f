// The table of values: its steps and limits, the line limit, the refused
// fields, failing points, the three text forms under either separator, and
// a stop through the progress port.
#include "analysis/value_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/solver.h"
#include "tests/support/case_name.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

using Lines = std::vector<std::string>;

// These tests give MakeValueTable a function and the three limits as a user would type them, then
// compare the rows as text, the cut flag and the status message. The decimal separator is set
// through solver, outside the fixture's own state, so it is fixed to a point before each test; a
// test that wants a comma sets it in its body. Limits go in as CP1251 and results come back
// through UTF-8, the encoding of the expected texts.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override { solver::SetDecimalSeparator('.'); }
    // Runs after a failed ASSERT too, so a comma set by one test does not reach the next.
    void TearDown() override { solver::SetDecimalSeparator('\0'); }

    // Only the limits are converted. The formula goes in as it is, so keep it ASCII, which has the
    // same bytes in both encodings.
    static TableOutcome Make(const char* f, const char* from, const char* to, const char* step) {
        return MakeValueTable(f, ToCp1251(from), ToCp1251(to), ToCp1251(step));
    }
    // Precondition: the outcome has a table, as it is dereferenced here without a check.
    static Lines LinesOf(const TableOutcome& outcome) {
        Lines lines;
        for (const TableRow& row : outcome.table->rows) {
            lines.push_back(Cp1251ToUtf8(TableLine(row)));
        }
        return lines;
    }
};

struct StepCase {
    const char* name;
    const char* from;
    const char* to;
    const char* step;
    Lines lines;  // of x^2
};

class TableStepTest : public TableTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TableStepTest, ListsEveryStepUpToTheEnd) {
    const StepCase& c = GetParam();
    const TableOutcome outcome = Make("x^2", c.from, c.to, c.step);
    // Has to be an ASSERT: the checks below dereference the table. The status printed on failure
    // gives the reason for the refusal.
    ASSERT_TRUE(outcome.table) << Cp1251ToUtf8(outcome.status);
    EXPECT_EQ(LinesOf(outcome), c.lines);
    EXPECT_FALSE(outcome.table->cut);
    EXPECT_EQ(Cp1251ToUtf8(outcome.status), "Строк в таблице: " + std::to_string(c.lines.size()));
}

// The end is listed only when a step lands on it: from -1 by 0.75 come -1, -0.25 and 0.5, and the
// next, 1.25, is past 1. The tenths must still reach 0.5 although 0.1 has no exact binary form. A
// comma typed in a limit is understood while the output keeps the point.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableStepTest,
    ::testing::Values(
        StepCase{"tenths reach the end",
                 "0",
                 "0.5",
                 "0.1",
                 {"0 ; 0", "0.1 ; 0.01", "0.2 ; 0.04", "0.3 ; 0.09", "0.4 ; 0.16", "0.5 ; 0.25"}},
        StepCase{
            "end between steps", "-1", "1", "0.75", {"-1 ; 1", "-0.25 ; 0.0625", "0.5 ; 0.25"}},
        StepCase{"one line", "2", "2", "1", {"2 ; 4"}},
        StepCase{"expressions",
                 "-pi",
                 "2^2",
                 "pi",
                 {"-3.14159265358979 ; 9.86960440108934", "0 ; 0",
                  "3.14159265358979 ; 9.86960440108934"}},
        StepCase{"decimal comma", "0,5", "1", "0,5", {"0.5 ; 0.25", "1 ; 1"}}),
    testing::CaseName{});

struct RefusalCase {
    const char* name;
    const char* from;
    const char* to;
    const char* step;
    const char* status;
};

class TableRefusalTest : public TableTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TableRefusalTest, NamesTheField) {
    const RefusalCase& c = GetParam();
    const TableOutcome outcome = Make("x", c.from, c.to, c.step);
    EXPECT_FALSE(outcome.table);
    EXPECT_EQ(Cp1251ToUtf8(outcome.status), c.status);
}

// A limit that cannot be evaluated is reported with its field and the solver's message, so 10^5000
// gives the overflow text and not "Error!". The sign of the step and the order of the limits have
// messages of their own. Equal limits are not refused: they give the one-line table above.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableRefusalTest,
    ::testing::Values(
        RefusalCase{"empty from", "", "1", "1", "Неверное значение поля «от»: Error!"},
        RefusalCase{"typed exponent", "0", "1e5", "1", "Неверное значение поля «до»: Error!"},
        RefusalCase{"x in a limit", "0", "1", "x", "Неверное значение поля «шаг»: Error!"},
        RefusalCase{"overflow", "0", "10^5000", "1",
                    "Неверное значение поля «до»: Floating point overflow"},
        RefusalCase{"zero step", "0", "1", "0", "Шаг таблицы должен быть больше нуля"},
        RefusalCase{"negative step", "0", "1", "-1", "Шаг таблицы должен быть больше нуля"},
        RefusalCase{"from above to", "2", "1", "1", "Значение «от» больше значения «до»"}),
    testing::CaseName{});

TEST_F(TableTest, AtMostOneHundredThousandLinesAndAMessagePastThat) {
    // Counting from 0, the first 100000 lines end at 99999. The second limit gives a number of
    // steps that fits no built-in integer type, and must be cut in the same way.
    for (const char* to : {"1000000", "10^4000"}) {
        const TableOutcome outcome = Make("x", "0", to, "1");
        ASSERT_TRUE(outcome.table) << to;
        EXPECT_TRUE(outcome.table->cut);
        ASSERT_EQ(outcome.table->rows.size(), kTableLineLimit);
        EXPECT_EQ(Cp1251ToUtf8(TableLine(outcome.table->rows.back())), "99999 ; 99999");
        EXPECT_EQ(Cp1251ToUtf8(outcome.status), "Таблица ограничена первыми 100000 строками");
    }
    // From 1 to 100000 there are exactly 100000 lines, so nothing is left out and cut stays false.
    const TableOutcome exact = Make("x", "1", "100000", "1");
    EXPECT_FALSE(exact.table->cut) << "exactly the limit";
    EXPECT_EQ(exact.table->rows.size(), kTableLineLimit);
}

TEST_F(TableTest, FailingPointsShowTheirFailure) {
    // A failing point keeps its row, with the message in place of the value, and the points after
    // it are still computed.
    EXPECT_EQ(LinesOf(Make("1/x", "-1", "1", "1")), (Lines{"-1 ; -1", "0 ; Error!", "1 ; 1"}));
    EXPECT_EQ(LinesOf(Make("10^x", "4999", "5000", "1")).back(), "5000 ; Floating point overflow");
}

TEST_F(TableTest, CopiedAsTabsAndSavedAsCsvWithTheOtherSeparator) {
    const TableOutcome dots = Make("1/x", "0", "0.5", "0.5");
    EXPECT_EQ(TableTabSeparated(*dots.table), "0\tError!\n0.5\t2\n");
    EXPECT_EQ(TableCsv(*dots.table), "0,Error!\n0.5,2\n");
    // With a decimal comma the CSV fields are parted by a semicolon, otherwise 0,5 would read as
    // two fields.
    solver::SetDecimalSeparator(',');
    const TableOutcome commas = Make("x/2", "0", "1", "1");
    EXPECT_EQ(TableTabSeparated(*commas.table), "0\t0\n1\t0,5\n");
    EXPECT_EQ(TableCsv(*commas.table), "0;0\n1;0,5\n");
    EXPECT_EQ(Cp1251ToUtf8(TableLine(commas.table->rows[1])), "1 ; 0,5");
}

class StoppingProgress : public StudyProgress {
public:
    void Begin() override {}
    // Lets the first two calls go on and asks for a stop at the third.
    bool Advance(int) override { return ++asked < 3; }
    void End() override { ended = true; }
    int asked = 0;
    bool ended = false;
};

TEST_F(TableTest, AStoppedTableShowsNothing) {
    StoppingProgress progress;
    // The 10001 points must be enough for three Advance calls, or the table would be finished
    // before the stop.
    const TableOutcome outcome = MakeValueTable("x", "0", "10000", "1", &progress);
    EXPECT_FALSE(outcome.table);
    // Exactly 3 also shows that Advance is not called again once it has returned false.
    EXPECT_EQ(progress.asked, 3);
    EXPECT_TRUE(progress.ended);
    EXPECT_EQ(Cp1251ToUtf8(outcome.status), "Вычисление таблицы прервано");
}

}  // namespace
}  // namespace kurvana
