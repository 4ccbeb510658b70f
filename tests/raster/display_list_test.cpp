// The canvas's display list: what it keeps of the drawing operations, how
// it joins segments into runs and where it breaks them, when it forgets,
// and its bound.
#include "raster/display_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "raster/canvas.h"
#include "tests/support/case_name.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

// The replayed items, written out so that a test compares them whole.
class ItemLog : public DrawingVisitor {
public:
    // The span holds x and y in turn, so its length must be even for xy[k + 1] to exist. A whole
    // run becomes one item, which lets a test see where runs were joined or broken.
    void Polyline(const Pen& pen, int dotPhase, std::span<const std::int32_t> xy) override {
        std::ostringstream item;
        item << "line " << PenText(pen) << " phase " << dotPhase << ":";
        for (std::size_t k = 0; k < xy.size(); k += 2) {
            item << " " << xy[k] << "," << xy[k + 1];
        }
        items.push_back(item.str());
    }
    // Takes 64-bit ends and logs them as "far", so that a test can tell such a segment from an
    // ordinary run.
    void FarLine(const Pen& pen, int dotPhase, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                 std::int64_t y1) override {
        items.push_back("far " + PenText(pen) + " phase " + std::to_string(dotPhase) + ": " +
                        std::to_string(x0) + "," + std::to_string(y0) + " " + std::to_string(x1) +
                        "," + std::to_string(y1));
    }
    // Writes the corner and the size, not the far corner: QRect's right() and bottom() are one
    // less than left plus width and top plus height.
    void Fill(const QRect& rect) override {
        items.push_back("fill " + std::to_string(rect.left()) + "," + std::to_string(rect.top()) +
                        " " + std::to_string(rect.width()) + "x" + std::to_string(rect.height()));
    }
    // The list hands back the text's code page bytes; turning them into UTF-8 lets expected items
    // be written as ordinary literals.
    void Text(std::int32_t x, std::int32_t y, std::string_view text) override {
        items.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " " +
                        Cp1251ToUtf8(std::string(text)));
    }

    std::vector<std::string> items;

private:
    // The colour appears in decimal, so clRed (0x0000FF) with width 3 reads "255/3/solid". Opaque
    // gaps add a suffix only when set, which keeps the other expectations short.
    static std::string PenText(const Pen& pen) {
        const char* style = pen.style == PenStyle::Solid    ? "solid"
                            : pen.style == PenStyle::Dotted ? "dotted"
                                                            : "none";
        return std::to_string(pen.color) + "/" + std::to_string(pen.width) + "/" + style +
               (pen.opaqueGaps ? "/opaque" : "");
    }
};

// Replays into a fresh log, so two calls on the same list can be compared. An incomplete list
// replays nothing and gives an empty vector.
std::vector<std::string> Replayed(const DisplayList& list) {
    ItemLog log;
    list.Replay(log);
    return log.items;
}

using Items = std::vector<std::string>;

TEST(DisplayListTest, APlottedCurveIsOneRunThroughItsPointsWithItsBreaks) {
    // As the plot draws: a MoveTo to each step's start, then a LineTo to its
    // end, which is the next step's start; a jump leaves a step out.
    Canvas canvas(100, 100);
    canvas.SetPenColor(clRed);
    canvas.SetPenWidth(3);
    const std::vector<std::pair<int, int>> samples = {{10, 50}, {11, 48}, {12, 47},
                                                      {13, 90}, {14, 91}, {15, 93}};
    for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
        // For k = 1 this moves to (11, 48), where the last segment ended, so the run goes on. For
        // k = 3 it moves to (13, 90) while the run ended at (12, 47), so a new one has to start.
        canvas.MoveTo(samples[k].first, samples[k].second);
        if (k != 2) {  // the jump from (12, 47) to (13, 90)
            canvas.LineTo(samples[k + 1].first, samples[k + 1].second);
        }
    }
    EXPECT_EQ(Replayed(canvas.Drawing()), (Items{"line 255/3/solid phase 0: 10,50 11,48 12,47",
                                                 "line 255/3/solid phase 0: 13,90 14,91 15,93"}));
}

TEST(DisplayListTest, APenChangeStartsANewRunWithTheNewPen) {
    Canvas canvas(50, 50);
    canvas.MoveTo(1, 1);
    canvas.LineTo(5, 1);
    canvas.SetPenColor(clBlue);
    canvas.SetPenWidth(1);  // unchanged: no new run for it
    // The new run starts at (5, 1), where the pen stood, because a pen change does not move it.
    canvas.LineTo(5, 9);
    canvas.SetPenStyle(PenStyle::None);
    // The position still advances to (20, 20) although nothing is drawn, which is why the next
    // line has zero length and the last run starts there.
    canvas.LineTo(20, 20);  // draws nothing, keeps nothing
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.LineTo(20, 20);  // zero length: nothing
    canvas.LineTo(30, 20);
    EXPECT_EQ(Replayed(canvas.Drawing()),
              (Items{"line 0/1/solid phase 0: 1,1 5,1", "line 16711680/1/solid phase 0: 5,1 5,9",
                     "line 16711680/1/solid phase 0: 20,20 30,20"}));
}

// A run carries a single dot phase, the one at its first point, so a pattern that restarts midway
// cannot be expressed inside it. The list must break there even though the points meet.
TEST(DisplayListTest, ADottedRunBreaksWhereAMoveToRestartsThePattern) {
    Canvas canvas(50, 50);
    canvas.SetPenStyle(PenStyle::Dotted);
    canvas.SetOpaqueGaps(true);
    canvas.SetPenColor(clRed);
    canvas.MoveTo(2, 2);
    canvas.LineTo(10, 2);  // 8 steps: the pattern stands at 2 after it
    canvas.LineTo(10, 7);
    canvas.MoveTo(10, 7);  // the same point, but the pattern starts afresh
    // Without the restart this would go on from 8 + 5 = 13 steps into the pattern; the expected
    // phase 0 shows that the MoveTo counts.
    canvas.LineTo(2, 7);
    EXPECT_EQ(Replayed(canvas.Drawing()), (Items{"line 255/1/dotted/opaque phase 0: 2,2 10,2 10,7",
                                                 "line 255/1/dotted/opaque phase 0: 10,7 2,7"}));

    // A solid pen joins across the same MoveTo: nothing restarts.
    Canvas solid(50, 50);
    solid.MoveTo(2, 2);
    solid.LineTo(10, 2);
    solid.MoveTo(10, 2);
    solid.LineTo(10, 7);
    EXPECT_EQ(Replayed(solid.Drawing()), (Items{"line 0/1/solid phase 0: 2,2 10,2 10,7"}));
}

// Changing the pen is not a MoveTo, so the count of steps runs on. The first line takes 4 steps,
// and the blue run must therefore start at phase 4 for its dots to fall where the canvas drew
// them.
TEST(DisplayListTest, ADottedRunAfterAPenChangeKeepsThePatternWhereItStands) {
    Canvas canvas(50, 50);
    canvas.SetPenStyle(PenStyle::Dotted);
    canvas.MoveTo(0, 0);
    canvas.LineTo(4, 0);
    canvas.SetPenColor(clBlue);  // the pattern runs on at 4
    canvas.LineTo(4, 10);
    EXPECT_EQ(Replayed(canvas.Drawing()), (Items{"line 0/1/dotted phase 0: 0,0 4,0",
                                                 "line 16711680/1/dotted phase 4: 4,0 4,10"}));
}

// Once the whole raster is covered, nothing drawn earlier can show, so the list can drop it and
// start again from an empty picture. Neither the fill itself nor the line and text before it
// appear in the replay.
TEST(DisplayListTest, FillingTheWholePictureForgetsEverythingBeforeIt) {
    Canvas canvas(40, 30);
    canvas.MoveTo(0, 0);
    canvas.LineTo(39, 29);
    canvas.TextOut(3, 4, ToCp1251("до"));
    canvas.FillRect(0, 0, 40, 30);
    // The arguments are edges, with right and bottom excluded: -5 is cut to 0, leaving columns 0
    // to 19 and rows 10 and 11, hence 20x2.
    canvas.FillRect(-5, 10, 20, 12);  // a part: kept, cut to the raster
    canvas.TextOut(5, 6, ToCp1251("после"));
    canvas.TextOut(500, 6, "far off");  // its box is off the raster
    EXPECT_EQ(Replayed(canvas.Drawing()), (Items{"fill 0,10 20x2", "text 5,6 после"}));
    // Leaving out what cannot be seen does not make the list incomplete.
    EXPECT_TRUE(canvas.Drawing().Complete());
}

TEST(DisplayListTest, TextsOfEveryLengthComeBackByteForByte) {
    DisplayList list;
    // Lengths run from 1 to 5 bytes, on both sides of the four that fill a 32-bit word. The text
    // with a zero byte is built with its length 3, since the plain constructor would stop after
    // "a".
    const std::vector<std::string> texts = {
        "1", "-1", "-10", "1000", "12345", std::string("a\0b", 3), ToCp1251("Ёлка")};
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // Each text sits at (k, -k), so the visitor can check both coordinates, including negative
        // ones, without knowing which text it was given.
        list.Text(static_cast<std::int32_t>(k), -static_cast<std::int32_t>(k), texts[k]);
    }
    struct Texts : DrawingVisitor {
        void Polyline(const Pen&, int, std::span<const std::int32_t>) override {}
        void FarLine(const Pen&, int, std::int64_t, std::int64_t, std::int64_t,
                     std::int64_t) override {}
        void Fill(const QRect&) override {}
        void Text(std::int32_t x, std::int32_t y, std::string_view text) override {
            EXPECT_EQ(x, -y);
            // The view is copied into a string here, because it need not outlive the call.
            seen.emplace_back(text);
        }
        std::vector<std::string> seen;
    } replay;
    list.Replay(replay);
    EXPECT_EQ(replay.seen, texts);
}

// One end beyond 32 bits is enough to make a segment far. Of the three joined lines only the first
// fits, so the other two come back one by one with their exact ends instead of as points of a run.
TEST(DisplayListTest, SegmentsBeyondThe32BitRangeAreKeptWhole) {
    DisplayList list;
    const Pen pen{0x008000, 2, PenStyle::Solid, false};  // green
    // The shift is done in 64 bits, since an int cannot hold 1 << 40, which is 1099511627776.
    const std::int64_t far = std::int64_t{1} << 40;
    list.Line(pen, 0, 5, 5, 6, 6);
    list.Line(pen, 0, 6, 6, far, -far);
    list.Line(pen, 0, far, -far, 7, 7);
    EXPECT_EQ(Replayed(list),
              (Items{"line 32768/2/solid phase 0: 5,5 6,6",
                     "far 32768/2/solid phase 0: 6,6 1099511627776,-1099511627776",
                     "far 32768/2/solid phase 0: 1099511627776,-1099511627776 7,7"}));
}

// Runs the same drawing on two canvases that differ only in recording and compares the whole
// images. The drawing mixes a wide solid curve, opaque dots, a text and a partial fill, so that
// each kind of recorded operation is covered.
TEST(DisplayListTest, RecordingLeavesEveryPixelAsItIs) {
    const auto draw = [](Canvas& canvas) {
        canvas.SetPenWidth(4);
        canvas.SetPenColor(clBlue);
        canvas.MoveTo(3, 70);
        for (int x = 4; x < 120; ++x) {
            canvas.LineTo(x, 60 + (x * 7) % 23);
        }
        canvas.SetPenWidth(1);
        canvas.SetPenStyle(PenStyle::Dotted);
        canvas.SetOpaqueGaps(true);
        canvas.MoveTo(10, 10);
        canvas.LineTo(100, 10);
        canvas.LineTo(100, 90);
        canvas.TextOut(20, 20, "-15");
        canvas.FillRect(50, 50, 60, 55);
    };
    Canvas recorded(128, 100);
    Canvas unrecorded(128, 100);
    // Switched off before the first stroke; otherwise the two canvases would not differ for the
    // whole drawing.
    unrecorded.SetRecording(false);
    draw(recorded);
    draw(unrecorded);
    EXPECT_EQ(recorded.Image(), unrecorded.Image());
    EXPECT_TRUE(recorded.Drawing().Complete());
    EXPECT_FALSE(unrecorded.Drawing().Complete());
}

TEST(DisplayListTest, RecordingSwitchedOffIsIncompleteUntilThePictureIsCleared) {
    Canvas canvas(30, 30);
    canvas.SetRecording(false);
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 10);
    canvas.SetRecording(true);
    // Recording is on again here, yet this line is not kept either: a list that missed something
    // stays empty until a fresh start.
    canvas.LineTo(20, 10);
    // The first line is missing from the list, so it must not claim the picture.
    EXPECT_FALSE(canvas.Drawing().Complete());
    EXPECT_TRUE(Replayed(canvas.Drawing()).empty());
    // Covering the whole raster makes the missed line irrelevant, so the list can be complete
    // again. The fill does not move the pen, and the next run starts at (20, 10).
    canvas.FillRect(0, 0, 30, 30);
    canvas.LineTo(20, 20);
    EXPECT_TRUE(canvas.Drawing().Complete());
    EXPECT_EQ(Replayed(canvas.Drawing()), (Items{"line 0/1/solid phase 0: 20,10 20,20"}));
}

// The worst a full table of 257 curves can do on a cleared picture: every
// step of every curve a run of its own.
TEST(DisplayListBoundTest, AFullTableOfBrokenCurvesFitsWithinTheBound) {
    Canvas canvas(2000, 2000);
    for (int curve = 0; curve < 257; ++curve) {
        canvas.SetPenColor(curve);
        canvas.SetPenWidth(1 + curve % 20);
        // Steps -1000 to 1000 are 2001 segments per curve. Comparing the remainder with 0 is right
        // for negative steps too, where an odd one gives -1.
        for (int step = -1000; step <= 1000; ++step) {
            const int column = 1000 + step;
            // Keeps neighbours apart: step -1000 runs from (0, 10) to (1, 20), and the next starts
            // at (1, 1990), so no two segments can join.
            canvas.MoveTo(column, (step % 2 == 0) ? 10 : 1990);
            canvas.LineTo(column + 1, (step % 2 == 0) ? 20 : 1980);
        }
    }
    // Must hold before the rest means anything, because a list that gave up uses no memory and
    // would pass the bound check.
    ASSERT_TRUE(canvas.Drawing().Complete());
    EXPECT_LE(canvas.Drawing().MemoryBytes(), DisplayList::kWordLimit * sizeof(std::int32_t));
    ItemLog log;
    canvas.Drawing().Replay(log);
    // That is 514257 items, one for each segment. The last step of each curve lies right of the
    // 2000 columns and is counted too, so lines are not cut to the raster as fills are.
    EXPECT_EQ(log.items.size(), 257u * 2001u);
}

TEST(DisplayListBoundTest, BeyondTheBoundTheListGivesUpAndFreesItsMemory) {
    DisplayList list;
    const Pen pen;
    // Two-point runs of 5 words each, until the bound is passed.
    const std::size_t runs = DisplayList::kWordLimit / 5 + 1;
    for (std::size_t k = 0; k < runs; ++k) {
        const auto x = static_cast<std::int64_t>(k % 1000);
        // The two segments share a column but not an end, (x, 1) against (x, 3), so they stay
        // separate runs and use up the words as fast as lines can.
        list.Line(pen, 0, x, 0, x, 1);
        list.Line(pen, 0, x, 3, x, 4);
        // Checked after each turn, so that the memory may not pass the limit even just before the
        // list gives up.
        EXPECT_LE(list.MemoryBytes(), DisplayList::kWordLimit * sizeof(std::int32_t));
        if (!list.Complete()) {
            break;
        }
    }
    EXPECT_FALSE(list.Complete());
    EXPECT_EQ(list.MemoryBytes(), 0u);
    EXPECT_TRUE(Replayed(list).empty());
    // Clearing is the way back: the list is complete again and records the next line as usual.
    list.Clear();
    EXPECT_TRUE(list.Complete());
    list.Line(pen, 0, 1, 1, 2, 2);
    EXPECT_EQ(Replayed(list), (Items{"line 0/1/solid phase 0: 1,1 2,2"}));
}

// Every change of what a replay gives changes the revision, so that pictures
// made from the list (the screen's tiles) know when they are out of date;
// a replay alone changes nothing.
TEST(DisplayListTest, TheRevisionChangesWithEveryChangeOfTheReplay) {
    DisplayList list;
    const Pen pen;
    std::vector<std::uint64_t> seen = {list.Revision()};
    // Compares with the revision seen last, then remembers the current one, so each call answers
    // only for what happened since the call before. It must therefore be called exactly once after
    // each step.
    const auto changed = [&] {
        const bool fresh = list.Revision() != seen.back();
        seen.push_back(list.Revision());
        return fresh;
    };
    list.Line(pen, 0, 0, 0, 5, 5);
    EXPECT_TRUE(changed()) << "a new run";
    // Starts where the first line ended with the same pen, so it lengthens the run. A revision
    // tied to the number of runs would miss this.
    list.Line(pen, 0, 5, 5, 9, 7);
    EXPECT_TRUE(changed()) << "a point more on the run";
    list.Line(pen, 0, 0, 0, std::int64_t{1} << 40, 3);
    EXPECT_TRUE(changed()) << "a far line";
    list.Fill(QRect(1, 1, 2, 2));
    EXPECT_TRUE(changed()) << "a fill";
    list.Text(3, 3, "7");
    EXPECT_TRUE(changed()) << "a text";
    // The result is dropped on purpose: only the effect of replaying on the revision matters.
    Replayed(list);
    EXPECT_FALSE(changed()) << "a replay";
    list.Clear();
    EXPECT_TRUE(changed()) << "a clear";
    // The list was just cleared, so the replay is empty before and after; the revision must change
    // all the same, as the list no longer stands for the picture.
    list.SetRecording(false);
    EXPECT_TRUE(changed()) << "given up";
}

// Every segment a replay hands on, with its pen and the dot pattern's
// position at its start; texts and fills as they come.
class SegmentLog : public DrawingVisitor {
public:
    // Cuts a run into its segments, so that a run replayed in two pieces gives the same items as
    // in one. The phase is carried along from segment to segment, since the run only states it for
    // its first point.
    void Polyline(const Pen& pen, int dotPhase, std::span<const std::int32_t> xy) override {
        // Neighbouring segments share a point, so the index moves on by one point while four
        // numbers are read; n points give n - 1 items.
        for (std::size_t k = 0; k + 3 < xy.size(); k += 2) {
            items.push_back(std::to_string(pen.color) + "/" + std::to_string(pen.width) + "/" +
                            std::to_string(static_cast<int>(pen.style)) + " phase " +
                            std::to_string(DrawsDots(pen) ? dotPhase : 0) + ": " +
                            std::to_string(xy[k]) + "," + std::to_string(xy[k + 1]) + " " +
                            std::to_string(xy[k + 2]) + "," + std::to_string(xy[k + 3]));
            // A segment takes as many steps as its longer side: from (4, 7) to (9, 9) that is 5,
            // not 2 or 7.
            const auto steps =
                std::max(std::abs(xy[k + 2] - xy[k]), std::abs(xy[k + 3] - xy[k + 1]));
            dotPhase = DotPhaseAfter(dotPhase, static_cast<std::uint64_t>(steps));
        }
    }
    void FarLine(const Pen&, int, std::int64_t x0, std::int64_t, std::int64_t x1,
                 std::int64_t) override {
        items.push_back("far " + std::to_string(x0) + " " + std::to_string(x1));
    }
    void Fill(const QRect& rect) override {
        items.push_back("fill " + std::to_string(rect.left()));
    }
    void Text(std::int32_t x, std::int32_t, std::string_view text) override {
        items.push_back("text " + std::to_string(x) + " " + std::string(text));
    }
    std::vector<std::string> items;
};

using kurvana::testing::PrintTo;

// A case draws in two halves through one function. The lambdas below capture nothing, which is
// what lets them convert to this plain function pointer.
struct SinceCase {
    const char* name;
    // Draws on the list; `after` tells the part after the mark.
    void (*draw)(DisplayList& list, bool after);
};

class ReplaySinceTest : public ::testing::TestWithParam<SinceCase> {};

// A replay up to the mark and then what followed it hands on every segment,
// text and fill that a whole replay does, in the same order.
TEST_P(ReplaySinceTest, UpToTheMarkAndSinceIsTheWhole) {
    DisplayList list;
    GetParam().draw(list, false);
    // The copy has to be taken before the second half is drawn, as it stands for what a reader had
    // seen at the mark.
    const DisplayList atMark = list;
    // The mark is taken from the list that goes on growing, not from the copy, since it is that
    // list that is asked what followed.
    const DisplayList::Mark mark = list.End();
    GetParam().draw(list, true);
    SegmentLog parts;
    atMark.Replay(parts);
    const std::size_t before = parts.items.size();
    ASSERT_TRUE(list.ReplaySince(mark, parts));
    // Guards against a case that draws nothing after the mark, for which the comparison below
    // would prove little.
    EXPECT_GT(parts.items.size(), before) << "something followed the mark";
    SegmentLog whole;
    list.Replay(whole);
    // Segments are compared, not runs: the whole replay may give one run where the two parts give
    // two that meet at the mark.
    EXPECT_EQ(parts.items, whole.items);
    EXPECT_GT(list.WordsSince(mark).value_or(0), 0u);
}

const Pen kSolid{};
const Pen kRed{0x0000FF, 3, PenStyle::Solid, false};
const Pen kDots{0x808080, 1, PenStyle::Dotted, false};

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaySinceTest,
    ::testing::Values(SinceCase{"TheOpenRunGrows",
                                [](DisplayList& list, bool after) {
                                    if (!after) {
                                        list.Line(kSolid, 0, 0, 0, 1, 1);
                                        list.Line(kSolid, 0, 1, 1, 2, 3);
                                    } else {
                                        // Starts at (2, 3), the end of the run before the mark, so
                                        // the replay since the mark has to begin in the middle of
                                        // a run and still supply its starting point.
                                        list.Line(kSolid, 0, 2, 3, 3, 4);
                                        list.Line(kSolid, 0, 3, 4, 5, 5);
                                    }
                                }},
                      SinceCase{"TheRunGrowsThenAnotherPenDraws",
                                [](DisplayList& list, bool after) {
                                    if (!after) {
                                        list.Line(kSolid, 0, 0, 0, 1, 1);
                                    } else {
                                        // Lengthens the old run before other items follow it, so
                                        // both the rest of that run and the new items must come
                                        // back, in this order.
                                        list.Line(kSolid, 0, 1, 1, 2, 2);
                                        list.Line(kRed, 0, 9, 9, 7, 7);
                                        list.Text(4, 4, "12");
                                    }
                                }},
                      SinceCase{"ADottedRunGrowsWithItsPattern",
                                [](DisplayList& list, bool after) {
                                    if (!after) {
                                        list.Line(kSolid, 0, 0, 0, 1, 1);
                                        list.Line(kDots, 2, 0, 0, 4, 0);
                                    } else {
                                        // The phase handed in must fit the steps drawn: 4 steps
                                        // from phase 2 for this line, then 7 more, so 11, for the
                                        // next. A replay from the mark has to work out the same
                                        // phase itself for the point where it starts.
                                        list.Line(kDots, DotPhaseAfter(2, 4), 4, 0, 4, 7);
                                        list.Line(kDots, DotPhaseAfter(2, 11), 4, 7, 9, 9);
                                    }
                                }},
                      SinceCase{"ANewPenAfterATextAndAFill",
                                [](DisplayList& list, bool after) {
                                    if (!after) {
                                        list.Line(kRed, 0, 0, 0, 1, 1);
                                        list.Fill(QRect(1, 1, 3, 3));
                                        list.Text(2, 2, "x");
                                    } else {
                                        // Uses the pen last drawn with before the mark, with a
                                        // fill and a text in between, so the part after the mark
                                        // must still come with the right pen.
                                        list.Line(kRed, 0, 5, 5, 6, 6);
                                        list.Line(kSolid, 0, 0, 0, std::int64_t{1} << 40, 0);
                                        list.Fill(QRect(2, 2, 3, 3));
                                    }
                                }}),
    kurvana::testing::CaseName{});

TEST(DisplayListTest, NothingFollowsAMarkOnceTheListIsClearedOrGivesUp) {
    DisplayList list;
    list.Line(kSolid, 0, 0, 0, 1, 1);
    const DisplayList::Mark mark = list.End();
    // Zero words is a valid answer, meaning nothing new yet; an empty optional means the mark no
    // longer holds.
    EXPECT_EQ(list.WordsSince(mark), std::optional<std::size_t>(0));
    list.Clear();
    // Refills the list beyond its length at the mark. A check of the length alone would take the
    // old mark for valid and replay the wrong part.
    list.Line(kSolid, 0, 0, 0, 1, 1);
    list.Line(kSolid, 0, 1, 1, 2, 2);
    SegmentLog log;
    EXPECT_FALSE(list.WordsSince(mark));
    EXPECT_FALSE(list.ReplaySince(mark, log));
    // A refused replay must not have called the visitor at all, so the caller can fall back on a
    // whole replay without drawing twice.
    EXPECT_TRUE(log.items.empty());
    const DisplayList::Mark again = list.End();
    // Giving up ends a mark just as clearing does, even one taken a moment before.
    list.SetRecording(false);
    EXPECT_FALSE(list.ReplaySince(again, log));
    EXPECT_TRUE(log.items.empty());
}

}  // namespace
}  // namespace kurvana
