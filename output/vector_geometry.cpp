#include "output/vector_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <QFontMetrics>

#include "raster/canvas.h"
#include "raster/display_list.h"
#include "raster/segment_clip.h"

namespace kurvana {
namespace {

using Real = long double;

class GeometryReplay : public DrawingVisitor {
public:
    GeometryReplay(VectorSink& sink, const QRect& visible)
        : sink_(sink), visible_(visible), ascent_(QFontMetrics(Canvas::TextFont()).ascent()) {}

    void Polyline(const Pen& pen, int dotPhase, std::span<const std::int32_t> xy) override {
        const std::size_t points = xy.size() / 2;
        if (DrawsDots(pen)) {
            for (std::size_t k = 0; k + 1 < points; ++k) {
                dotPhase = DottedSegment(pen, dotPhase, xy[2 * k], xy[2 * k + 1], xy[2 * k + 2],
                                         xy[2 * k + 3]);
            }
            return;
        }
        const ClipBox box = BoxFor(pen);
        const Real centre = CentreOffset(pen);
        line_.clear();
        const auto at = [&](Real x, Real y) {
            return QPointF(static_cast<double>(x + centre), static_cast<double>(y + centre));
        };
        const auto flush = [&] {
            if (line_.size() >= 2) {
                sink_.Line(pen, line_);
            }
            line_.clear();
        };
        for (std::size_t k = 0; k + 1 < points; ++k) {
            const Real x0 = xy[2 * k];
            const Real y0 = xy[2 * k + 1];
            const Real x1 = xy[2 * k + 2];
            const Real y1 = xy[2 * k + 3];
            if (box.Holds(x0, y0) && box.Holds(x1, y1)) {
                if (line_.empty()) {
                    line_.push_back(at(x0, y0));
                }
                line_.push_back(at(x1, y1));
                continue;
            }
            const std::optional<ClipRange> part = ClipSegment(box, x0, y0, x1 - x0, y1 - y0);
            if (!part) {
                flush();
                continue;
            }
            const Real t0 = part->enter;
            const Real t1 = part->leave;
            if (t0 > 0) {
                flush();
                line_.push_back(at(x0 + t0 * (x1 - x0), y0 + t0 * (y1 - y0)));
            } else if (line_.empty()) {
                line_.push_back(at(x0, y0));
            }
            line_.push_back(at(x0 + t1 * (x1 - x0), y0 + t1 * (y1 - y0)));
            if (t1 < 1) {
                flush();
            }
        }
        flush();
    }

    void FarLine(const Pen& pen, int dotPhase, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                 std::int64_t y1) override {
        if (DrawsDots(pen)) {
            DottedSegment(pen, dotPhase, x0, y0, x1, y1);
            return;
        }
        const Real dx = static_cast<Real>(x1) - x0;
        const Real dy = static_cast<Real>(y1) - y0;
        const std::optional<ClipRange> part = ClipSegment(BoxFor(pen), x0, y0, dx, dy);
        if (!part) {
            return;
        }
        const Real t0 = part->enter;
        const Real t1 = part->leave;
        const Real centre = CentreOffset(pen);
        sink_.Segment(pen,
                      QPointF(static_cast<double>(x0 + t0 * dx + centre),
                              static_cast<double>(y0 + t0 * dy + centre)),
                      QPointF(static_cast<double>(x0 + t1 * dx + centre),
                              static_cast<double>(y0 + t1 * dy + centre)));
    }

    void Fill(const QRect& rect) override {
        if (rect.intersects(visible_)) {
            sink_.WhiteBox(rect);
        }
    }

    // As TextOut writes it: the white box of the text's extent, then the
    // text on its baseline.
    void Text(std::int32_t x, std::int32_t y, std::string_view text) override {
        const QRect box(QPoint(x, y), Canvas::TextExtent(std::string(text)));
        if (!box.intersects(visible_)) {
            return;
        }
        sink_.WhiteBox(box);
        sink_.Text(x, y + ascent_, text);
    }

private:
    // How far a pen's centre line lies from the top-left corner of the pixel
    // it starts in: in the pixel's middle, but on the corner for an even
    // width above one.
    static Real CentreOffset(const Pen& pen) {
        return pen.width > 1 && pen.width % 2 == 0 ? 0 : 0.5L;
    }

    // The box lines are clipped to: the visible rectangle grown by what a pen
    // reaches beyond its centre line, and a little more.
    ClipBox BoxFor(const Pen& pen) const {
        const Real margin = static_cast<Real>(std::max(pen.width, 1)) / 2 + 2;
        return ClipBox{visible_.left() - margin, visible_.top() - margin,
                       visible_.right() + 1 + margin, visible_.bottom() + 1 + margin};
    }

    // A 1-pixel dotted segment. The canvas steps one pixel along the major
    // axis at a time, the pattern advancing one place per step, and covers
    // the step's pixel; so the line runs from half a step before the start
    // pixel's centre to half a step before the end pixel's centre, and the
    // pattern is stretched to one place per step. Returns the pattern's
    // position after the segment.
    int DottedSegment(const Pen& pen, int dotPhase, std::int64_t x0, std::int64_t y0,
                      std::int64_t x1, std::int64_t y1) {
        const Real dx = static_cast<Real>(x1) - x0;
        const Real dy = static_cast<Real>(y1) - y0;
        const Real steps = std::max(std::fabs(dx), std::fabs(dy));
        if (steps == 0) {
            return dotPhase;
        }
        const Real startX = x0 + 0.5L - dx / (2 * steps);
        const Real startY = y0 + 0.5L - dy / (2 * steps);
        // Cut to exactly the visible rectangle: a flat 1-pixel line loses
        // nothing there, and renderers that restart the dots where a line
        // enters the picture then agree with the others.
        const ClipBox visible{static_cast<Real>(visible_.left()), static_cast<Real>(visible_.top()),
                              static_cast<Real>(visible_.right()) + 1,
                              static_cast<Real>(visible_.bottom()) + 1};
        if (const std::optional<ClipRange> part = ClipSegment(visible, startX, startY, dx, dy)) {
            const Real t0 = part->enter;
            const Real t1 = part->leave;
            const Real length = std::sqrt(dx * dx + dy * dy);
            const Real step = length / steps;
            const QPointF from(static_cast<double>(startX + t0 * dx),
                               static_cast<double>(startY + t0 * dy));
            const QPointF to(static_cast<double>(startX + t1 * dx),
                             static_cast<double>(startY + t1 * dy));
            sink_.Dots(
                pen, from, to, static_cast<double>(kDotOn * step),
                static_cast<double>((kDotPeriod - kDotOn) * step),
                static_cast<double>(std::fmod(dotPhase * step + t0 * length, kDotPeriod * step)));
        }
        // steps is a whole number below 2^64.
        return DotPhaseAfter(dotPhase, static_cast<std::uint64_t>(steps));
    }

    VectorSink& sink_;
    QRect visible_;
    int ascent_;
    std::vector<QPointF> line_;
};

}  // namespace

void ReplayDrawing(const DisplayList& drawing, const QRect& visible, VectorSink& sink) {
    GeometryReplay replay(sink, visible);
    drawing.Replay(replay);
}

bool ReplayDrawingSince(const DisplayList& drawing, const DisplayList::Mark& mark,
                        const QRect& visible, VectorSink& sink) {
    GeometryReplay replay(sink, visible);
    return drawing.ReplaySince(mark, replay);
}

}  // namespace kurvana
