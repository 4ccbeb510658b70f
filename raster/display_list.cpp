/*
 * Encodes lines, fills and texts as items in one word vector and decodes them again for a visitor.
 * Each addition reserves its room first, then pushes a head and its payload; a line is preceded by
 * whichever parts of the pen have changed. Points are appended at the vector's end, so an open run
 * must be the last item, and whatever writes another item closes the run first. Replay walks from
 * the front, while ReplaySince continues from a Mark taken with End. Once the list has given up,
 * additions are dropped until a Clear with recording on.
 */
#include "raster/display_list.h"

#include <algorithm>
#include <cstring>

namespace kurvana {

// The list is one vector of 32-bit words. Every item starts with a head word,
// its kind in the low 8 bits and an argument in the 24 above them:
//   colour   head, the colour value
//   width    head, the width
//   style    head (argument: style | opaque gaps << 2)
//   run      head (argument: point count << 3 | dot phase), count x, y pairs
//   far line head (argument: dot phase), x0, y0, x1, y1 as 64-bit halves
//   fill     head, left, top, right, bottom
//   text     head, x, y, byte count, the bytes in whole words
namespace {

std::uint32_t Head(std::int32_t word) {
    return static_cast<std::uint32_t>(word) & 0xFFu;
}
// The shift must be unsigned: a long run's point count reaches the top bit of the head, and
// shifting a negative word would smear its sign into the argument.
std::uint32_t Argument(std::int32_t word) {
    return static_cast<std::uint32_t>(word) >> 8;
}

std::int64_t Magnitude(std::int64_t value) {
    return value < 0 ? -value : value;
}

// The dot pattern's position after a segment: the canvas advances it by one
// for every pixel step along the major axis.
int PhaseAfter(int phase, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    // A segment from (0, 0) to (7, -3) advances the pattern by 7. The caller passes only ends that
    // fit 32 bits, so the differences cannot overflow.
    const std::int64_t steps = std::max(Magnitude(x1 - x0), Magnitude(y1 - y0));
    return DotPhaseAfter(phase, static_cast<std::uint64_t>(steps));
}

// The low half goes through the unsigned type first; otherwise a low word of -1 would sign-extend
// and overwrite the high half.
std::int64_t Join64(std::int32_t low, std::int32_t high) {
    return static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
        static_cast<std::uint32_t>(low));
}

}  // namespace

// Raising clears_ invalidates marks taken earlier, and forgetting the pen makes the next line
// record it in full. The vector keeps its capacity for the next picture.
void DisplayList::Clear() {
    ++revision_;
    ++clears_;
    words_.clear();
    complete_ = recording_;
    penRecorded_ = false;
    EndRun();
}

// Switching on leaves complete_ alone, because the list lacks whatever was drawn while recording
// was off.
void DisplayList::SetRecording(bool recording) {
    if (!recording) {
        GiveUp();
    }
    recording_ = recording;
}

// Swapping with an empty vector releases the memory, which clear() would keep.
void DisplayList::GiveUp() {
    std::vector<std::int32_t>().swap(words_);
    ++revision_;
    ++clears_;
    complete_ = false;
    penRecorded_ = false;
    EndRun();
}

// The listener must run before GiveUp, while the words can still be replayed.
void DisplayList::GiveUpAtLimit() {
    if (listener_.listener != nullptr) {
        listener_.listener->BeforeGivingUp();
    }
    GiveUp();
}

// Makes room for the words, growing the reserve so that it never passes the
// limit; gives up when the limit would be passed.
bool DisplayList::Reserve(std::size_t words) {
    if (!complete_) {
        return false;
    }
    // Capacity is kept within the limit, so the inline path of Line, which tests only capacity,
    // cannot pass it either. Doubling is capped: from 3 Mi words the next reserve is 4 Mi, not 6
    // Mi. The cap never cuts below what is needed, since that was checked just before.
    const std::size_t needed = words_.size() + words;
    if (needed <= words_.capacity()) {
        return true;
    }
    if (needed > kWordLimit) {
        GiveUpAtLimit();
        return false;
    }
    words_.reserve(
        std::min(kWordLimit, std::max({needed, 2 * words_.capacity(), std::size_t{4096}})));
    return true;
}

void DisplayList::PushHead(Kind kind, std::uint32_t argument) {
    Push(static_cast<std::int32_t>((argument << 8) | kind));
}

// May give up instead of recording, so the caller has to look at complete_ again afterwards. The
// revision stays as it is, because a pen change alone draws nothing.
void DisplayList::SyncPen(const Pen& pen) {
    if (penRecorded_ && pen == pen_) {
        return;
    }
    EndRun();
    if (!Reserve(6)) {
        return;
    }
    if (!penRecorded_ || pen.color != pen_.color) {
        PushHead(kColor, 0);
        Push(static_cast<std::int32_t>(pen.color));
    }
    if (!penRecorded_ || pen.width != pen_.width) {
        PushHead(kWidth, 0);
        Push(pen.width);
    }
    if (!penRecorded_ || pen.style != pen_.style || pen.opaqueGaps != pen_.opaqueGaps) {
        PushHead(kStyle, static_cast<std::uint32_t>(pen.style) | (pen.opaqueGaps ? 4u : 0u));
    }
    pen_ = pen;
    penRecorded_ = true;
}

// Leaves a run of one point, which is not yet drawable; the caller must append the second point
// straight away, and its reserve of 5 words covers both.
void DisplayList::StartRun(int dotPhase, std::int32_t x0, std::int32_t y0) {
    runHead_ = words_.size();
    PushHead(kRun, (1u << 3) | static_cast<std::uint32_t>(dotPhase));
    Push(x0);
    Push(y0);
    runX_ = x0;
    runY_ = y0;
    runCount_ = 1;
    runStartPhase_ = dotPhase;
    runPhase_ = dotPhase;
}

// The dot phase is wrapped into one period, negative values included, so that it fits the three
// low bits of a run's argument. Pens without dots store 0.
void DisplayList::StartLine(const Pen& pen, int dotPhase, std::int64_t x0, std::int64_t y0,
                            std::int64_t x1, std::int64_t y1) {
    if (!complete_) {
        return;
    }
    SyncPen(pen);
    if (!complete_) {
        return;
    }
    // The pattern's position matters only to a pen that has one.
    dotPhase = DrawsDots(pen) ? ((dotPhase % kDotPeriod) + kDotPeriod) % kDotPeriod : 0;
    if (!Fits32(x0) || !Fits32(y0) || !Fits32(x1) || !Fits32(y1)) {
        EndRun();
        if (!Reserve(9)) {
            return;
        }
        ++revision_;
        // Nine words: the head and four coordinates, each as its low half followed by its high
        // half, the order in which Join64 takes them.
        PushHead(kFarLine, static_cast<std::uint32_t>(dotPhase));
        for (const std::int64_t value : {x0, y0, x1, y1}) {
            Push(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
            Push(static_cast<std::int32_t>(static_cast<std::uint32_t>(value >> 32)));
        }
        return;
    }
    // Joining costs 2 words instead of 5. A run at its point limit is followed by a new one
    // starting at the same point, since a larger count would not fit the head. A dotted pen whose
    // pattern restarts also needs a new run, as a run stores only its starting phase.
    const bool joins = runHead_ != kNoRun && runX_ == x0 && runY_ == y0 &&
                       runCount_ < kMaxRunPoints && (!DrawsDots(pen) || runPhase_ == dotPhase);
    if (!joins) {
        EndRun();
        if (!Reserve(5)) {
            return;
        }
        StartRun(dotPhase, static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0));
    } else if (!Reserve(2)) {
        return;
    }
    AppendToRun(static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1));
    runPhase_ = DrawsDots(pen) ? PhaseAfter(dotPhase, x0, y0, x1, y1) : 0;
}

void DisplayList::Fill(const QRect& rect) {
    EndRun();
    if (rect.isEmpty() || !Reserve(5)) {
        return;
    }
    ++revision_;
    PushHead(kFill, 0);
    Push(rect.left());
    Push(rect.top());
    // QRect's right and bottom are inclusive, the stored ones exclusive: a 5 x 4 rectangle at (10,
    // 20) is kept as 10, 20, 15, 24.
    Push(rect.right() + 1);
    Push(rect.bottom() + 1);
}

void DisplayList::Text(std::int32_t x, std::int32_t y, std::string_view text) {
    EndRun();
    if (!complete_) {
        return;
    }
    if (text.size() > kWordLimit * 4) {
        GiveUpAtLimit();  // never held: a replay without it would miss it
        return;
    }
    const std::size_t textWords = (text.size() + 3) / 4;
    if (!Reserve(4 + textWords)) {
        return;
    }
    ++revision_;
    PushHead(kText, 0);
    Push(x);
    Push(y);
    Push(static_cast<std::int32_t>(text.size()));
    const std::size_t start = words_.size();
    // The length is rounded up to whole words, so 5 bytes take 2 words, and the zero fill gives
    // the 3 spare bytes a defined value.
    words_.resize(start + textWords, 0);
    std::memcpy(words_.data() + start, text.data(), text.size());
}

void DisplayList::Replay(DrawingVisitor& visitor) const {
    if (!complete_) {
        return;
    }
    ReplayItems(visitor, 0, Pen{});
}

// The mark holds indices rather than pointers, so it stays usable when the vector reallocates.
DisplayList::Mark DisplayList::End() const {
    return Mark{clears_, words_.size(), runHead_, runCount_, runPhase_};
}

std::optional<std::size_t> DisplayList::WordsSince(const Mark& mark) const {
    if (!complete_ || mark.clears != clears_ || mark.words > words_.size()) {
        return std::nullopt;
    }
    return words_.size() - mark.words;
}

// Walks the items from the front, because the mark does not carry the pen and a payload word
// cannot be told from a head by its value. The cost grows with the length of the list up to the
// mark.
Pen DisplayList::PenAt(const Mark& mark) const {
    Pen pen;
    std::size_t at = 0;
    while (at < mark.words) {
        const std::uint32_t argument = Argument(words_[at]);
        switch (Head(words_[at])) {
            case kColor:
                pen.color = static_cast<Color>(words_[at + 1]);
                at += 2;
                break;
            case kWidth:
                pen.width = words_[at + 1];
                at += 2;
                break;
            case kStyle:
                pen.style = static_cast<PenStyle>(argument & 3u);
                pen.opaqueGaps = (argument & 4u) != 0;
                at += 1;
                break;
            case kRun:
                // The open run held fewer points at the mark than it may now.
                at += 1 + 2 * (at == mark.runHead ? mark.runCount : argument >> 3);
                break;
            case kFarLine:
                at += 9;
                break;
            case kFill:
                at += 5;
                break;
            case kText:
                at += 4 + (static_cast<std::size_t>(words_[at + 3]) + 3) / 4;
                break;
            default:
                return pen;  // cannot happen: every head above is one this file wrote
        }
    }
    return pen;
}

bool DisplayList::ReplaySince(const Mark& mark, DrawingVisitor& visitor) const {
    if (!WordsSince(mark)) {
        return false;
    }
    const Pen pen = PenAt(mark);
    std::size_t from = mark.words;
    if (mark.runHead != kNoRun && mark.runHead < words_.size() &&
        Head(words_[mark.runHead]) == kRun) {
        const std::size_t count = Argument(words_[mark.runHead]) >> 3;
        if (count > mark.runCount && mark.runCount > 0) {
            // Resumes at the last point already handed on, so that the first new segment has its
            // start. With the head at word 10 and 3 points at the mark, now 5, last is 15, the
            // span covers points 3 to 5 in 6 words, and the walk goes on at word 21.
            const std::size_t last = mark.runHead + 1 + 2 * (mark.runCount - 1);
            visitor.Polyline(pen, mark.runPhase,
                             std::span<const std::int32_t>(words_.data() + last,
                                                           2 * (count - mark.runCount + 1)));
            from = mark.runHead + 1 + 2 * count;
        }
    }
    ReplayItems(visitor, from, pen);
    return true;
}

// The visitor must not add to or clear the list from its callbacks: the walk holds raw pointers
// into the vector, and a reallocation would leave them dangling.
void DisplayList::ReplayItems(DrawingVisitor& visitor, std::size_t from, Pen pen) const {
    const std::int32_t* word = words_.data() + from;
    const std::int32_t* const end = words_.data() + words_.size();
    while (word < end) {
        const std::uint32_t argument = Argument(*word);
        switch (Head(*word++)) {
            case kColor:
                pen.color = static_cast<Color>(*word++);
                break;
            case kWidth:
                pen.width = *word++;
                break;
            case kStyle:
                pen.style = static_cast<PenStyle>(argument & 3u);
                pen.opaqueGaps = (argument & 4u) != 0;
                break;
            case kRun: {
                const std::size_t count = argument >> 3;
                // The low three bits are the phase, the rest the point count; the span views the
                // list's own words without copying.
                visitor.Polyline(pen, static_cast<int>(argument & 7u),
                                 std::span<const std::int32_t>(word, 2 * count));
                word += 2 * count;
                break;
            }
            case kFarLine: {
                const std::int64_t x0 = Join64(word[0], word[1]);
                const std::int64_t y0 = Join64(word[2], word[3]);
                const std::int64_t x1 = Join64(word[4], word[5]);
                const std::int64_t y1 = Join64(word[6], word[7]);
                word += 8;
                visitor.FarLine(pen, static_cast<int>(argument), x0, y0, x1, y1);
                break;
            }
            case kFill:
                // Turns the exclusive right and bottom back into the inclusive corners QRect
                // expects.
                visitor.Fill(QRect(QPoint(word[0], word[1]), QPoint(word[2] - 1, word[3] - 1)));
                word += 4;
                break;
            case kText: {
                const auto length = static_cast<std::size_t>(word[2]);
                visitor.Text(word[0], word[1],
                             std::string_view(reinterpret_cast<const char*>(word + 3), length));
                // Skips the padding too, which the visitor's view leaves out, to land on the next
                // head.
                word += 3 + (length + 3) / 4;
                break;
            }
            default:
                return;  // cannot happen: every head above is one this file wrote
        }
    }
}

std::size_t DisplayList::MemoryBytes() const {
    return words_.capacity() * sizeof(std::int32_t);
}

}  // namespace kurvana
