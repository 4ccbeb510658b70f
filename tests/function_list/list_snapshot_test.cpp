// The list's snapshot puts the table back byte for byte (stale slots and the
// bytes that carry no meaning included), with its lines and selection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "fakes.h"
#include "function_list/list_snapshot.h"

namespace kurvana::testing {
namespace {

// A list in memory whose RemoveLine drops the selection, so a restore has to bring the selected
// row back itself. SetLines ignores the flags passed as its second argument.
class RestorableList : public RestorableListMirror {
public:
    void AppendLine(const std::string& line) override { lines.push_back(line); }
    void RemoveLine(int index) override {
        lines.erase(lines.begin() + index);
        selected.reset();
    }
    std::optional<int> SelectedIndex() const override { return selected; }
    std::vector<std::string> Lines() const override { return lines; }
    void SetLines(const std::vector<std::string>& newLines, const std::vector<bool>&,
                  std::optional<int> row) override {
        lines = newLines;
        selected = row;
    }

    std::vector<std::string> lines;
    std::optional<int> selected;
};

// Compares the whole array, not just the first FuncCount records, so stale slots count. memcmp
// also sees the padding and Reserved bytes, which a comparison by fields could miss.
bool SameTable(const FunctionTable& first, const FunctionTable& second) {
    return first.FuncCount == second.FuncCount &&
           std::memcmp(first.Functions.data(), second.Functions.data(),
                       sizeof(TFuncRec) * first.Functions.size()) == 0;
}

// Three entries, each slot's meaningless bytes marked with its own value,
// and a long typed text whose line is longer than its record.
struct ListFixture : ::testing::Test {
    void SetUp() override {
        // The middle expression has 121 characters. Its record keeps 100 of them while its line
        // shows them all, so the lines cannot be rebuilt from the records and the snapshot has to
        // carry them.
        for (int k = 0; k < 3; ++k) {
            std::memset(table->Functions[k].Padding, 0x10 + k, 2);
            std::memset(table->Functions[k].Reserved, 0x20 + k, 20);
            const std::string expr =
                k == 1 ? std::string(120, '1') + "x" : "x+" + std::to_string(k);
            ASSERT_TRUE(AddFunction(*table, list, "function", expr, 0x100 * (k + 1), k + 1));
        }
        // Selects the row that the first test deletes, so that the selection is lost and has to be
        // restored.
        list.selected = 1;
    }

    std::unique_ptr<FunctionTable> table = std::make_unique<FunctionTable>();
    RestorableList list;
    Log log;
    FakeStatus status{log};
};

TEST_F(ListFixture, ADeleteIsTakenBackToTheByte) {
    const auto before = std::make_unique<FunctionTable>(*table);
    const std::vector<std::string> linesBefore = list.lines;
    const ListSnapshot snapshot = CaptureList(*table, list);
    EXPECT_EQ(snapshot.Slots.size(), 3u) << "the zero slots after the last are left out";

    // Deleting the middle entry moves the last one down, so the restore has to repair more than
    // one slot.
    DeleteFunction(*table, list, status, 1);
    ASSERT_FALSE(SameTable(*table, *before));
    RestoreList(snapshot, *table, list);

    EXPECT_TRUE(SameTable(*table, *before));
    EXPECT_EQ(list.lines, linesBefore);
    EXPECT_EQ(list.selected, 1);
}

TEST_F(ListFixture, TheStaleSlotADeleteLeavesComesBackWithTheStepAfterIt) {
    DeleteFunction(*table, list, status, 2);  // slot 2: empty texts, old colour and width
    const auto after = std::make_unique<FunctionTable>(*table);
    const ListSnapshot deleted = CaptureList(*table, list);
    // Three slots for two functions: how many are kept depends on the last slot that is not zero,
    // not on FuncCount.
    EXPECT_EQ(deleted.Slots.size(), 3u) << "the stale slot is kept";

    // Anything else in between, then the state after the delete again.
    ASSERT_TRUE(AddFunction(*table, list, "function", "y", 7, 7));
    ASSERT_TRUE(AddFunction(*table, list, "function", "z", 8, 8));
    RestoreList(deleted, *table, list);
    EXPECT_TRUE(SameTable(*table, *after));
    EXPECT_EQ(table->Functions[3].Color, 0) << "a slot beyond the snapshot is zero again";
    // Width 3 is what SetUp gave the third entry (k + 1 for k = 2); y had overwritten it with 7.
    EXPECT_EQ(table->Functions[2].Width, 3);
    EXPECT_EQ(list.lines.size(), 2u);
}

TEST_F(ListFixture, OnlyRecordsCountAndLinesMakeADifferentList) {
    const ListSnapshot base = CaptureList(*table, list);

    list.selected = 0;
    EXPECT_TRUE(SameList(base, CaptureList(*table, list))) << "a selection is no change";

    table->Functions[2].Reserved[19] ^= 1;
    EXPECT_FALSE(SameList(base, CaptureList(*table, list))) << "a byte without meaning";
    // Flipping the same bit again restores the byte, so the next check sees a difference in the
    // line alone.
    table->Functions[2].Reserved[19] ^= 1;

    // The record is untouched, but the line now shows the 100 characters kept instead of the 121
    // typed.
    list.lines[1] = "y=" + GetRecordText(table->Functions[1].Expr);
    EXPECT_FALSE(SameList(base, CaptureList(*table, list))) << "the line cut as a file gives it";
}

}  // namespace
}  // namespace kurvana::testing
