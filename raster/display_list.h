// What has been drawn on the canvas since it was last cleared, kept as the
// drawing operations themselves (pens, lines, white fills, texts) rather
// than as pixels, so that the same picture can be written
// again as vectors. The raster stays the picture the window and the raster
// files show; this list only follows it.
//
// The list is compact and bounded: line segments that continue one another
// with the same pen are kept as one run of 32-bit point pairs (a plotted
// curve of 2002 samples costs about 16 KB), and the whole list never holds
// more than kWordLimit words. Past that it gives up and says so (Complete()
// turns false) until the picture is next cleared; the writers then fall back
// to the raster.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <QRect>

#include "raster/pen.h"

namespace kurvana {

// What a replay of the list hands on, in drawing order.
class DrawingVisitor {
public:
    virtual ~DrawingVisitor() = default;
    // Joined segments through the points x0, y0, x1, y1, ... (at least two),
    // each drawn as the canvas's LineTo draws it; dotPhase is the position in
    // the dot pattern (0 .. 5) at the first point.
    virtual void Polyline(const Pen& pen, int dotPhase, std::span<const std::int32_t> xy) = 0;
    // One segment with an end beyond the 32-bit range.
    virtual void FarLine(const Pen& pen, int dotPhase, std::int64_t x0, std::int64_t y0,
                         std::int64_t x1, std::int64_t y1) = 0;
    // White over the rectangle, which lies on the raster.
    virtual void Fill(const QRect& rect) = 0;
    // A Windows-1251 text as TextOut writes it, its box's top-left at (x, y).
    virtual void Text(std::int32_t x, std::int32_t y, std::string_view text) = 0;
};

class DisplayList {
public:
    // Told just before the list gives up, while it still holds everything
    // drawn since the last Clear: an owner that draws from the list alone
    // draws it once there. A copy of the list has no listener.
    class GiveUpListener {
    public:
        virtual void BeforeGivingUp() = 0;

    protected:
        virtual ~GiveUpListener() = default;
    };

    // 4 Mi words, 16 MiB: the size of the
    // default 2000 x 2000 raster, and more than 1.5 times the largest list a
    // full table of 257 curves can make on a cleared picture (each curve at
    // most 2001 two-point runs of 5 words: about 10 MiB in all).
    static constexpr std::size_t kWordLimit = std::size_t{4} << 20;

    DisplayList() = default;

    // The picture is white again: forgets everything, and the list is
    // complete again if recording is on.
    void Clear();
    // Recording off drops what the list holds and leaves it incomplete;
    // turning it on again records from then on, but the list becomes
    // complete only at the next Clear. On at start.
    void SetRecording(bool recording);
    bool Recording() const { return recording_; }
    void SetGiveUpListener(GiveUpListener* listener) { listener_.listener = listener; }
    // Whether replaying the list gives everything drawn since the last Clear.
    bool Complete() const { return complete_; }
    // Changes whenever what a replay gives changes (an item added, the list
    // cleared or given up), so that a picture made from the list can tell
    // whether it is still up to date.
    std::uint64_t Revision() const { return revision_; }

    // One LineTo that drew something (a visible pen, two distinct ends), with
    // the dot pattern's position at its start. Joins the open run when it
    // starts at the run's end with the same pen and, for a dotted 1-pixel
    // pen, the pattern runs on.
    void Line(const Pen& pen, int dotPhase, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1) {
        // The usual case, a curve's next segment: one more point on the run.
        if (runHead_ != kNoRun && x0 == runX_ && y0 == runY_ && pen == pen_ && !DrawsDots(pen) &&
            Fits32(x1) && Fits32(y1) && runCount_ < kMaxRunPoints &&
            words_.size() + 2 <= words_.capacity()) {
            AppendToRun(static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1));
            return;
        }
        StartLine(pen, dotPhase, x0, y0, x1, y1);
    }
    // A white fill of a rectangle on the raster.
    void Fill(const QRect& rect);
    void Text(std::int32_t x, std::int32_t y, std::string_view text);

    // Hands every item to the visitor in drawing order; nothing when the list
    // is not complete.
    void Replay(DrawingVisitor& visitor) const;

    // Where the list stands, for handing on later only what follows.
    struct Mark {
        std::uint64_t clears = 0;
        std::size_t words = 0;
        // The run that was open, with its points and its dot phase then.
        std::size_t runHead = static_cast<std::size_t>(-1);
        std::uint32_t runCount = 0;
        int runPhase = 0;
    };
    Mark End() const;
    // The words added since the mark; nullopt when the list has been cleared
    // or has given up since, so that nothing of it follows on the mark.
    std::optional<std::size_t> WordsSince(const Mark& mark) const;
    // Hands on, in drawing order, what was added since the mark, so that a
    // picture made by a replay up to the mark and then this is the picture
    // of a whole replay (a run that grew hands on its new segments, from its
    // last point at the mark). False, handing on nothing, where WordsSince
    // is nullopt.
    bool ReplaySince(const Mark& mark, DrawingVisitor& visitor) const;

    // What the list holds in memory now, its reserve included.
    std::size_t MemoryBytes() const;

private:
    enum Kind : std::uint32_t { kColor = 1, kWidth, kStyle, kRun, kFarLine, kFill, kText };

    bool Reserve(std::size_t words);
    // Hands on the items from the head word `from` to the end, the pen in
    // force there being `pen`.
    void ReplayItems(DrawingVisitor& visitor, std::size_t from, Pen pen) const;
    // The pen in force at the mark.
    Pen PenAt(const Mark& mark) const;
    void GiveUp();
    void Push(std::int32_t word) { words_.push_back(word); }
    void PushHead(Kind kind, std::uint32_t argument);
    void SyncPen(const Pen& pen);
    void EndRun() { runHead_ = kNoRun; }
    void StartRun(int dotPhase, std::int32_t x0, std::int32_t y0);

    static constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);
    static constexpr std::uint32_t kMaxRunPoints = (1u << 21) - 1;

    static bool Fits32(std::int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }
    void StartLine(const Pen& pen, int dotPhase, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                   std::int64_t y1);
    // Adds a point to the open run; the room for it is reserved.
    void AppendToRun(std::int32_t x, std::int32_t y) {
        words_.push_back(x);
        words_.push_back(y);
        ++revision_;
        ++runCount_;
        words_[runHead_] = static_cast<std::int32_t>(
            (((runCount_ << 3) | static_cast<std::uint32_t>(runStartPhase_)) << 8) | kRun);
        runX_ = x;
        runY_ = y;
    }

    // Gives up because the limit would be passed, telling the listener first.
    void GiveUpAtLimit();

    // Not copied with the list.
    struct ListenerSlot {
        ListenerSlot() = default;
        ListenerSlot(const ListenerSlot&) {}
        ListenerSlot& operator=(const ListenerSlot&) { return *this; }
        GiveUpListener* listener = nullptr;
    };

    std::vector<std::int32_t> words_;
    ListenerSlot listener_;
    bool recording_ = true;
    bool complete_ = true;
    std::uint64_t revision_ = 0;
    std::uint64_t clears_ = 0;  // clears and give-ups so far
    bool penRecorded_ = false;
    Pen pen_;
    // The head of the run that the next segment may join, with its last
    // point, its point count, and the dot pattern's position at its first
    // and at its last point.
    std::size_t runHead_ = kNoRun;
    std::int32_t runX_ = 0;
    std::int32_t runY_ = 0;
    std::uint32_t runCount_ = 0;
    int runStartPhase_ = 0;
    int runPhase_ = 0;
};

}  // namespace kurvana
