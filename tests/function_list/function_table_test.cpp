/*
 * Exercises the function table at record level: storing length-prefixed text, appending an entry
 * and deleting one. Appends and deletes are checked on both sides, the fixed array of records and
 * the displayed "y=..." lines, which have to stay in step index by index. Slots are stamped with
 * marker bytes before entries go in, so the tests can tell bytes that belong to a slot from values
 * that travel with an entry. The window's log records visible side effects, so an empty log means
 * that a call neither reported nor drew anything.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "fakes.h"
#include "function_list/function_table.h"

namespace kurvana::testing {
namespace {

using ::testing::ElementsAre;

// Fills the bytes that carry no meaning with a value per slot, so that a
// test sees which slot's bytes ended up where.
void MarkSlot(TFuncRec& record, std::uint8_t mark) {
    std::memset(record.Padding, mark, sizeof record.Padding);
    std::memset(record.Reserved, mark, sizeof record.Reserved);
}

TEST(RecordText, KeepsAtMostHundredCharactersAndLeavesTheTail) {
    RecordText field;
    field.fill(0xEE);
    SetRecordText(field, std::string(150, 'x'));
    EXPECT_EQ(field[0], 100);
    EXPECT_EQ(GetRecordText(field), std::string(100, 'x'));

    // Byte 0 is the count and the characters start at byte 1, so "ab" writes bytes 0 to 2 and byte
    // 3 still holds the third 'x' of the earlier text.
    SetRecordText(field, "ab");
    EXPECT_EQ(field[0], 2);
    EXPECT_EQ(GetRecordText(field), "ab");
    EXPECT_EQ(field[3], 'x');  // the old characters after the text stay

    // The reader has to cap the count at 100; taken at face value, 255 would run past the
    // characters the field keeps.
    field[0] = 255;  // a count no writer of ours makes
    EXPECT_EQ(GetRecordText(field).size(), 100u);
}

TEST(AddFunction, StoresTheFirstHundredCharactersButListsTheWholeText) {
    Window window;
    MarkSlot(window.table.Functions[0], 0x5A);
    // 149 ones and an x make 150 characters: the record keeps 100 ones and loses the x, while the
    // list line keeps it.
    const std::string longExpr = std::string(149, '1') + "x";
    ASSERT_TRUE(AddFunction(window.table, window.list, "function", longExpr, 0x00332211, 7));

    const TFuncRec& entry = window.table.Functions[0];
    EXPECT_EQ(window.table.FuncCount, 1);
    EXPECT_EQ(GetRecordText(entry.Name), "function");
    EXPECT_EQ(GetRecordText(entry.Expr), longExpr.substr(0, 100));
    EXPECT_EQ(entry.Color, 0x00332211);
    EXPECT_EQ(entry.Width, 7);
    // The surviving marks show that an append sets single fields and does not overwrite the whole
    // record.
    EXPECT_EQ(entry.Padding[0], 0x5A);
    EXPECT_EQ(entry.Reserved[19], 0x5A);
    EXPECT_THAT(window.list.lines, ElementsAre("y=" + longExpr));
    EXPECT_TRUE(window.log.empty());  // no status, no redraw
}

TEST(AddFunction, RefusesTheEntryAfterTheLast) {
    auto window = std::make_unique<Window>();
    for (int i = 0; i < kFunctionCapacity; ++i) {
        ASSERT_TRUE(AddFunction(window->table, window->list, "function", "x", i, 1));
    }
    // Copied once the table is full, so the byte comparison below catches a refused append that
    // still wrote into the last slot.
    const TFuncRec lastBefore = window->table.Functions[kFunctionCapacity - 1];
    EXPECT_FALSE(AddFunction(window->table, window->list, "function", "sin(x)", 99, 2));
    EXPECT_EQ(window->table.FuncCount, kFunctionCapacity);
    EXPECT_EQ(window->list.lines.size(), static_cast<std::size_t>(kFunctionCapacity));
    EXPECT_EQ(
        std::memcmp(&lastBefore, &window->table.Functions[kFunctionCapacity - 1], sizeof(TFuncRec)),
        0);
    EXPECT_EQ(Cp1251ToUtf8(TableFullMessage()),
              "Список функций заполнен: можно построить не более 257 графиков.");
}

class DeleteFunctionTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            // Marking before Add works because an append leaves Padding and Reserved alone.
            MarkSlot(window.table.Functions[i], static_cast<std::uint8_t>(0xA0 + i));
        }
        window.Add("a", 10, 1);
        window.Add("b", 20, 2);
        window.Add("c", 30, 3);
    }
    Window window;
};

TEST_F(DeleteFunctionTest, MovesTextsColourAndWidthButNotTheSlotBytes) {
    const TFuncRec first = window.table.Functions[0];
    DeleteFunction(window.table, window.list, window.status, 1);

    EXPECT_EQ(window.table.FuncCount, 2);
    EXPECT_THAT(window.list.lines, ElementsAre("y=a", "y=c"));
    // The message names b, so its text has to be read before c is copied over slot 1.
    EXPECT_THAT(window.log, ElementsAre("status: функция b удалена"));
    EXPECT_EQ(std::memcmp(&first, &window.table.Functions[0], sizeof(TFuncRec)), 0);

    // Slot 1 now holds c with colour 30 and width 3, but its marks are still 0xA1 and not the 0xA2
    // of the slot c came from.
    const TFuncRec& moved = window.table.Functions[1];
    EXPECT_EQ(GetRecordText(moved.Name), "function");
    EXPECT_EQ(GetRecordText(moved.Expr), "c");
    EXPECT_EQ(moved.Color, 30);
    EXPECT_EQ(moved.Width, 3);
    EXPECT_EQ(moved.Padding[1], 0xA1);
    EXPECT_EQ(moved.Reserved[0], 0xA1);

    // Only the two text counts are zeroed here. The colour and width of the former last entry stay
    // behind, so a slot at or beyond FuncCount must not be read as an entry.
    const TFuncRec& vacated = window.table.Functions[2];
    EXPECT_EQ(vacated.Name[0], 0);
    EXPECT_EQ(vacated.Expr[0], 0);
    EXPECT_EQ(vacated.Color, 30);
    EXPECT_EQ(vacated.Width, 3);
    EXPECT_EQ(vacated.Padding[0], 0xA2);
    EXPECT_EQ(vacated.Reserved[19], 0xA2);
}

TEST_F(DeleteFunctionTest, KeepsTheOrderOfTheRest) {
    struct Case {
        int index;
        std::vector<std::string> lines;
        std::vector<std::string> exprs;
    };
    // Deleting index 0 shifts two entries, index 1 shifts one and index 2 shifts none.
    const Case cases[] = {
        {0, {"y=b", "y=c"}, {"b", "c"}},
        {1, {"y=a", "y=c"}, {"a", "c"}},
        {2, {"y=a", "y=b"}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Window fresh;
        fresh.Add("a");
        fresh.Add("b");
        fresh.Add("c");
        DeleteFunction(fresh.table, fresh.list, fresh.status, c.index);
        EXPECT_EQ(fresh.list.lines, c.lines);
        std::vector<std::string> exprs;
        for (int i = 0; i < fresh.table.FuncCount; ++i) {
            exprs.push_back(GetRecordText(fresh.table.Functions[i].Expr));
        }
        EXPECT_EQ(exprs, c.exprs);
    }
}

TEST_F(DeleteFunctionTest, TheOnlyEntryLeavesAnEmptyList) {
    Window single;
    single.Add("sin(x)");
    DeleteFunction(single.table, single.list, single.status, 0);
    EXPECT_EQ(single.table.FuncCount, 0);
    EXPECT_TRUE(single.list.lines.empty());
    EXPECT_THAT(single.log, ElementsAre("status: функция sin(x) удалена"));
}

TEST_F(DeleteFunctionTest, AnIndexOutsideTheListChangesNothing) {
    // With three entries, 3 is a real slot of the array but not an entry, so the bound is
    // FuncCount and not the capacity.
    for (int index : {-1, 3, 257}) {
        EXPECT_THROW(DeleteFunction(window.table, window.list, window.status, index),
                     std::out_of_range);
    }
    EXPECT_EQ(window.table.FuncCount, 3);
    EXPECT_EQ(window.list.lines.size(), 3u);
    EXPECT_TRUE(window.log.empty());
}

}  // namespace
}  // namespace kurvana::testing
