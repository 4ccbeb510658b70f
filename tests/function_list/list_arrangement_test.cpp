// Rearranging the table in place: an entry replaced where it stands, moved to
// another place, shown or hidden; and the commands that do it and redraw.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "fakes.h"
#include "function_list/arrangement_commands.h"
#include "function_list/function_file.h"
#include "function_list/list_arrangement.h"
#include "tests/support/case_name.h"
#include "tests/support/file_bytes.h"
#include "text/errors.h"

namespace kurvana::testing {
namespace {

using kurvana::testing::PrintTo;
using ::testing::ElementsAre;

// Marks the bytes no command interprets with a value per slot, so a test
// sees which record ended up where.
void MarkRecord(TFuncRec& record, std::uint8_t mark) {
    std::memset(record.Padding, mark, sizeof record.Padding);
    std::memset(record.Reserved, mark, sizeof record.Reserved);
    // Count 1 followed by the mark keeps Name a well-formed length-prefixed text of one character.
    record.Name[0] = 1;
    record.Name[1] = mark;
}

// Takes the record as raw bytes, so comparisons also cover the padding, the reserved bytes and the
// stale characters behind each text. The size is passed explicitly because the bytes may contain
// zeros, which would end a C string early.
std::string RecordBytes(const TFuncRec& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Four entries a, b, c, d with colours 10..40, widths 1..4 and marked bytes.
class ArrangementTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* exprs[] = {"a", "b", "c", "d"};
        for (int k = 0; k < 4; ++k) {
            window.Add(exprs[k], 10 * (k + 1), k + 1);
            // Marking has to follow Add here: Add writes Name, so it would replace the mark kept
            // there.
            MarkRecord(window.table.Functions[k], static_cast<std::uint8_t>(0xA0 + k));
        }
        // The snapshot takes in the unused slots too, so a stray write beyond FuncCount is noticed
        // as well.
        for (int k = 0; k < kFunctionCapacity; ++k) {
            before.push_back(RecordBytes(window.table.Functions[k]));
        }
        window.log.clear();
    }

    std::vector<std::string> Exprs() const {
        std::vector<std::string> exprs;
        for (int k = 0; k < window.table.FuncCount; ++k) {
            exprs.push_back(Cp1251ToUtf8(GetRecordText(window.table.Functions[k].Expr)));
        }
        return exprs;
    }
    // Stops at FuncCount, so flags left in unused slots are not seen by the tests that compare
    // this result.
    std::vector<bool> Hidden() const {
        return std::vector<bool>(window.table.Hidden.begin(),
                                 window.table.Hidden.begin() + window.table.FuncCount);
    }
    // Every slot but the one given holds the bytes it held at the start.
    void ExpectOtherSlotsUnchanged(int changed) const {
        // An argument of -1 matches no slot, so the whole array is then compared with the
        // snapshot.
        for (int k = 0; k < kFunctionCapacity; ++k) {
            if (k != changed) {
                EXPECT_EQ(RecordBytes(window.table.Functions[k]), before[k]) << "slot " << k;
            }
        }
    }
    // Saves the current entries through the real writer and returns the file's bytes. Each call
    // reuses the same path, so a test that compares two states has to keep the returned string.
    // Only the records are handed over, not the Hidden flags.
    std::string SavedFile() {
        const QString path = folder.filePath(QStringLiteral("list.fif"));
        WriteFunctionFile(
            path, std::span<const TFuncRec>(window.table.Functions.data(), window.table.FuncCount));
        return ReadBytes(FileSystemPath(path));
    }

    Window window;
    std::vector<std::string> before;  // each slot's bytes at the start
    QTemporaryDir folder;
};

TEST_F(ArrangementTest, ReplacingAnEntryChangesItsTextColourAndWidthAndNothingElse) {
    // Both sides of the visibility are set by hand: a true flag in the table goes with a cleared
    // tick at the same index in the list.
    window.table.Hidden[2] = true;
    window.list.ticked[2] = false;
    // 120 ones and "+x" make 122 characters; the record keeps the first 100 ones, while the list
    // line shows the whole text.
    const std::string longExpr = std::string(120, '1') + "+x";
    ReplaceFunction(window.table, window.list, 2, ToCp1251(longExpr), 0x123456, 7);

    const TFuncRec& entry = window.table.Functions[2];
    EXPECT_EQ(GetRecordText(entry.Expr), longExpr.substr(0, 100));
    EXPECT_EQ(entry.Color, 0x123456);
    EXPECT_EQ(entry.Width, 7);
    // Name, padding and Reserved bytes of the slot stay.
    TFuncRec expected;
    // Rebuilt from the snapshot so that the untouched fields can be compared one at a time, as
    // Expr, Color and Width are meant to differ.
    std::memcpy(&expected, before[2].data(), sizeof expected);
    EXPECT_EQ(std::memcmp(entry.Name.data(), expected.Name.data(), sizeof entry.Name), 0);
    EXPECT_EQ(std::memcmp(entry.Padding, expected.Padding, sizeof entry.Padding), 0);
    EXPECT_EQ(std::memcmp(entry.Reserved, expected.Reserved, sizeof entry.Reserved), 0);
    ExpectOtherSlotsUnchanged(2);

    EXPECT_THAT(window.list.lines, ElementsAre("y=a", "y=b", "y=" + longExpr, "y=d"));
    EXPECT_THAT(Hidden(), ElementsAre(false, false, true, false)) << "it stays hidden";
    EXPECT_THAT(window.list.ticked, ElementsAre(true, true, false, true));
    EXPECT_EQ(window.table.FuncCount, 4);
    EXPECT_TRUE(window.log.empty()) << "no status, no redraw";
}

TEST_F(ArrangementTest, AnIndexOutsideTheListIsRefusedBeforeAnythingChanges) {
    // With four entries, index 4 is the first one past the end even though the array has a slot
    // there.
    for (int index : {-1, 4, 257}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(ReplaceFunction(window.table, window.list, index, "x", 1, 1),
                     std::out_of_range);
        // The bad index is tried as source and as destination, since either one alone has to stop
        // the move before a record is shifted.
        EXPECT_THROW(MoveFunction(window.table, window.list, index, 0), std::out_of_range);
        EXPECT_THROW(MoveFunction(window.table, window.list, 0, index), std::out_of_range);
        EXPECT_THROW(SetFunctionShown(window.table, window.list, index, false), std::out_of_range);
        // The query does not throw as the commands above do: an index that names no entry simply
        // counts as not shown.
        EXPECT_FALSE(IsFunctionShown(window.table, index));
    }
    ExpectOtherSlotsUnchanged(-1);
    EXPECT_THAT(window.list.lines, ElementsAre("y=a", "y=b", "y=c", "y=d"));
    EXPECT_THAT(Hidden(), ElementsAre(false, false, false, false));
}

// The destination is the index the entry has once the move is done. Moving 0 to 3 turns a, b, c, d
// into b, c, d, a, which is written as order {1, 2, 3, 0}.
struct MoveCase {
    const char* name;
    int from;
    int to;
    std::vector<int> order;  // the original index of each entry afterwards
};

class MoveFunctionTest : public ArrangementTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveFunctionTest, MovesTheWholeRecordAndItsVisibilityAndTheOthersCloseUp) {
    const MoveCase& c = GetParam();
    // As b is the only hidden entry, the flag and the tick expected at each place follow from
    // whether the original index there is 1.
    window.table.Hidden[1] = true;  // b
    window.list.ticked[1] = false;
    const std::string fileBefore = SavedFile();

    MoveFunction(window.table, window.list, c.from, c.to);

    const char* names[] = {"a", "b", "c", "d"};
    std::vector<std::string> lines;
    std::vector<bool> hidden;
    std::vector<bool> ticked;
    std::string file;
    for (std::size_t k = 0; k < c.order.size(); ++k) {
        const int original = c.order[k];
        EXPECT_EQ(RecordBytes(window.table.Functions[k]), before[original]) << "entry " << k;
        lines.push_back(std::string("y=") + names[original]);
        hidden.push_back(original == 1);
        ticked.push_back(original != 1);
        // The file is the records back to back, 232 bytes each, so the expected file can be cut
        // from the old one. For order {1, 2, 3, 0} the first piece starts at byte 232 and the last
        // at byte 0.
        file += fileBefore.substr(static_cast<std::size_t>(original) * 232, 232);
    }
    EXPECT_EQ(window.list.lines, lines);
    EXPECT_EQ(Hidden(), hidden);
    EXPECT_EQ(window.list.ticked, ticked);
    EXPECT_EQ(SavedFile(), file) << "the file holds the same records in the new order";
    // MoveFunction itself draws nothing; the redraw belongs to ReorderFunction.
    EXPECT_TRUE(window.log.empty());
}

// Moving 1 to 2 and 2 to 1 both end with b and c swapped, but the neighbour shifts in opposite
// directions, so each direction is run. The last case moves an entry onto its own place, which
// must leave the order alone.
INSTANTIATE_TEST_SUITE_P(Moves, MoveFunctionTest,
                         ::testing::Values(MoveCase{"first to last", 0, 3, {1, 2, 3, 0}},
                                           MoveCase{"last to first", 3, 0, {3, 0, 1, 2}},
                                           MoveCase{"one down", 1, 2, {0, 2, 1, 3}},
                                           MoveCase{"one up", 2, 1, {0, 2, 1, 3}},
                                           MoveCase{"in place", 2, 2, {0, 1, 2, 3}}),
                         CaseName{});

TEST_F(ArrangementTest, VisibilityFollowsTheEntryThroughDeletesAndIsNotInTheFile) {
    const std::string fileShown = SavedFile();
    SetFunctionShown(window.table, window.list, 1, false);
    SetFunctionShown(window.table, window.list, 3, false);
    EXPECT_THAT(window.list.ticked, ElementsAre(true, false, true, false));
    EXPECT_FALSE(IsFunctionShown(window.table, 1));
    EXPECT_TRUE(IsFunctionShown(window.table, 2));
    EXPECT_EQ(SavedFile(), fileShown) << "every entry saved, byte for byte";

    // Removing a has to shift the flags with the records: false, true, false, true becomes true,
    // false, true. Flags left in place would hide c instead of b.
    DeleteFunction(window.table, window.list, window.status, 0);
    EXPECT_THAT(Exprs(), ElementsAre("b", "c", "d"));
    EXPECT_THAT(Hidden(), ElementsAre(true, false, true));
    EXPECT_THAT(window.list.ticked, ElementsAre(false, true, false));

    // The slot that fell free holds no stale flag for the entry it gets.
    window.Add("e");
    EXPECT_THAT(Hidden(), ElementsAre(true, false, true, false));

    // Loaded over slots whose entries were hidden, every entry is shown.
    SetFunctionShown(window.table, window.list, 1, false);
    // By now b, c and d are hidden and e is shown, so the three records written here all come from
    // hidden entries.
    const QString path = folder.filePath(QStringLiteral("three.fif"));
    WriteFunctionFile(path, std::span<const TFuncRec>(window.table.Functions.data(), 3));
    // Only the count is reset. The old records and their true Hidden flags remain in the slots, so
    // AppendRecords has to clear the flag of each slot it fills. Lines and ticks are emptied
    // together because they share one index.
    window.table.FuncCount = 0;  // as a replacing load leaves the table
    window.list.lines.clear();
    window.list.ticked.clear();
    FunctionFileReader reader(path);
    AppendRecords(window.table, window.list, reader.ReadAll());
    EXPECT_THAT(Hidden(), ElementsAre(false, false, false));
    EXPECT_THAT(window.list.ticked, ElementsAre(true, true, true));
}

TEST_F(ArrangementTest, ShownEntriesAreTheTableAsThePictureShowsIt) {
    const FunctionTable all = ShownEntries(window.table);
    // The comparison spans the whole structure, so the count, the flags and even the unused slots
    // must be equal.
    EXPECT_EQ(std::memcmp(&all, &window.table, sizeof all), 0) << "nothing hidden: the table";

    SetFunctionShown(window.table, window.list, 0, false);
    SetFunctionShown(window.table, window.list, 2, false);
    // Shown entries are packed to the front in their old order: with 0 and 2 hidden, b and d land
    // in slots 0 and 1. Their records are copied whole, marks included, and their flags are false
    // in the new table.
    const auto shown = std::make_unique<FunctionTable>(ShownEntries(window.table));
    ASSERT_EQ(shown->FuncCount, 2);
    EXPECT_EQ(RecordBytes(shown->Functions[0]), before[1]);
    EXPECT_EQ(RecordBytes(shown->Functions[1]), before[3]);
    EXPECT_FALSE(shown->Hidden[0] || shown->Hidden[1]);
}

// The commands: a table of four entries and the fake plot, which logs what
// is drawn and reports success unless told otherwise.
class EditFunctionTest : public ArrangementTest {
protected:
    // The width is passed on as text, because reading and checking it is part of the command under
    // test.
    bool Edit(int index, const char* text, const char* width, Color color) {
        return EditFunction(window.Ports(), window.list, index, ToCp1251(text), ToCp1251(width),
                            color);
    }
};

TEST_F(EditFunctionTest, AnAcceptedEditReplacesExactlyThatEntryAndRedraws) {
    EXPECT_TRUE(Edit(1, "sin(x)", "5", 0xFF));
    // The new text is drawn on its own first, and only a drawing that succeeds leads to the
    // replacement and the full redraw. The colour 0xFF is logged as 255.
    EXPECT_THAT(window.log,
                ElementsAre("draw sin(x) color=255 width=5 report", "axes", "drawall 4"));
    EXPECT_THAT(Exprs(), ElementsAre("a", "sin(x)", "c", "d"));
    EXPECT_EQ(window.table.Functions[1].Color, 0xFF);
    EXPECT_EQ(window.table.Functions[1].Width, 5);
    EXPECT_THAT(window.list.lines, ElementsAre("y=a", "y=sin(x)", "y=c", "y=d"));
    ExpectOtherSlotsUnchanged(1);

    // Saved, only that record differs from the file before the edit.
    const std::string file = SavedFile();
    // The size is asserted first because substr throws when its start lies beyond the end of the
    // string.
    ASSERT_EQ(file.size(), 4u * 232);
    for (int k = 0; k < 4; ++k) {
        // One expectation checks both directions: records 0, 2 and 3 must equal the snapshot, and
        // record 1 must differ from it.
        EXPECT_EQ(file.substr(k * 232, 232) == before[k], k != 1) << "record " << k;
    }
}

// The drawable flag is what the fake plot returns. It matters only where the input passes the
// checks, as the other cases never reach the plot.
struct RefusedEditCase {
    const char* name;
    const char* text;
    const char* width;
    bool drawable;
    std::vector<std::string> log;  // UTF-8
};

class RefusedEditTest : public EditFunctionTest,
                        public ::testing::WithParamInterface<RefusedEditCase> {};

TEST_P(RefusedEditTest, LeavesEveryEntryAsItWas) {
    const RefusedEditCase& c = GetParam();
    window.plot.drawResult = c.drawable;
    EXPECT_FALSE(Edit(2, c.text, c.width, 0xFF));
    EXPECT_EQ(window.log, c.log);
    ExpectOtherSlotsUnchanged(-1);
    EXPECT_THAT(window.list.lines, ElementsAre("y=a", "y=b", "y=c", "y=d"));
}

// Widths 21 and 0 lie just outside the accepted range of 1 to 20 and get the same message as an
// empty text. The last case does reach the plot, so the record may be written only after the
// drawing has succeeded.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedEditTest,
    ::testing::Values(
        RefusedEditCase{
            "empty text", "", "1", true, {"status: Введите функцию (Проверьте данные)"}},
        RefusedEditCase{
            "width 21", "x", "21", true, {"status: Введите функцию (Проверьте данные)"}},
        RefusedEditCase{"width 0", "x", "0", true, {"status: Введите функцию (Проверьте данные)"}},
        RefusedEditCase{"nothing drawable",
                        "ln(0)",
                        "1",
                        false,
                        {"draw ln(0) color=255 width=1 report",
                         "error: В области построения нет точек для данной функции. Возможно в "
                         "ней содержится ошибка."}}),
    CaseName{});

TEST_F(EditFunctionTest, AWidthThatIsNoNumberFailsAndChangesNothing) {
    // Unlike a number out of range, which gives a status message, a text that is no number leaves
    // the command as an exception.
    EXPECT_THROW(Edit(0, "x", "abc", 0xFF), ConvertError);
    EXPECT_TRUE(window.log.empty());
    ExpectOtherSlotsUnchanged(-1);
}

TEST_F(EditFunctionTest, AFullTableCanStillBeEdited) {
    while (window.table.FuncCount < kFunctionCapacity) {
        window.Add("x");
    }
    window.log.clear();
    // An edit reuses its slot, so the capacity check made when plotting a new function must not
    // apply here.
    EXPECT_TRUE(Edit(kFunctionCapacity - 1, "cos(x)", "2", 0));
    EXPECT_EQ(GetRecordText(window.table.Functions[kFunctionCapacity - 1].Expr), "cos(x)");
    EXPECT_EQ(window.table.FuncCount, kFunctionCapacity);
    EXPECT_TRUE(window.dialogs.informations.empty()) << "no table-full box";
}

TEST_F(EditFunctionTest, AnEntryOutsideTheListIsRefusedBeforeAnythingIsDrawn) {
    // The command has to check the index itself: left to ReplaceFunction, the exception would come
    // only after the trial drawing had been logged.
    EXPECT_THROW(Edit(4, "x", "1", 0), std::out_of_range);
    EXPECT_TRUE(window.log.empty());
}

TEST_F(ArrangementTest, ShowingHidingAndMovingRedrawOnlyWhenSomethingChanges) {
    // Neither call changes anything, as entry 1 is already shown and entry 2 is moved to where it
    // stands, so a redraw would be wasted.
    ShowFunction(window.Ports(), window.list, 1, true);  // already shown
    ReorderFunction(window.Ports(), window.list, 2, 2);
    EXPECT_TRUE(window.log.empty());

    ShowFunction(window.Ports(), window.list, 1, false);
    // The logged count stays 4 although b is now hidden: it counts the entries, not the shown
    // ones.
    EXPECT_THAT(window.log, ElementsAre("axes", "drawall 4"));
    EXPECT_THAT(window.list.ticked, ElementsAre(true, false, true, true));
    window.log.clear();
    ReorderFunction(window.Ports(), window.list, 0, 3);
    EXPECT_THAT(window.log, ElementsAre("axes", "drawall 4"));
    EXPECT_THAT(Exprs(), ElementsAre("b", "c", "d", "a"));
    // Moving a from 0 to 3 shifts b from index 1 to 0, and its hidden flag goes with it.
    EXPECT_THAT(Hidden(), ElementsAre(true, false, false, false));
}

}  // namespace
}  // namespace kurvana::testing
