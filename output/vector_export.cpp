#include "output/vector_export.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <string_view>

#include <QBuffer>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>
#include <QRegion>
#include <QRegularExpression>
#include <QSvgGenerator>

#include "files/io_error.h"
#include "raster/canvas.h"
#include "raster/display_list.h"
#include "raster/segment_clip.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

using Real = long double;

const char* const kCreator = "Kurvana 3";

// Replays the drawing onto the painter in canvas coordinates. Pixel (x, y)
// of the raster is the unit square at (x, y); a pen's centre line runs
// through pixel centres, half a pixel up and left for even widths (where the
// canvas centres a wide pen between pixels). Segments are cut to the visible
// rectangle grown by the pen's reach first, so far-off ends (up to the 64-bit
// range) never reach the file, and what lies outside costs nothing.
class VectorReplay : public DrawingVisitor {
public:
    VectorReplay(QPainter& painter, const QRect& visible)
        : painter_(painter),
          visible_(visible),
          font_(Canvas::TextFont()),
          ascent_(QFontMetrics(font_).ascent()) {}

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
        painter_.setPen(SolidPen(pen));
        QPolygonF line;
        const auto at = [&](Real x, Real y) {
            return QPointF(static_cast<double>(x + centre), static_cast<double>(y + centre));
        };
        const auto flush = [&] {
            if (line.size() >= 2) {
                painter_.drawPolyline(line);
            }
            line.clear();
        };
        for (std::size_t k = 0; k + 1 < points; ++k) {
            const Real x0 = xy[2 * k];
            const Real y0 = xy[2 * k + 1];
            const Real x1 = xy[2 * k + 2];
            const Real y1 = xy[2 * k + 3];
            if (box.Holds(x0, y0) && box.Holds(x1, y1)) {
                if (line.isEmpty()) {
                    line << at(x0, y0);
                }
                line << at(x1, y1);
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
                line << at(x0 + t0 * (x1 - x0), y0 + t0 * (y1 - y0));
            } else if (line.isEmpty()) {
                line << at(x0, y0);
            }
            line << at(x0 + t1 * (x1 - x0), y0 + t1 * (y1 - y0));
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
        painter_.setPen(SolidPen(pen));
        painter_.drawLine(QPointF(static_cast<double>(x0 + t0 * dx + centre),
                                  static_cast<double>(y0 + t0 * dy + centre)),
                          QPointF(static_cast<double>(x0 + t1 * dx + centre),
                                  static_cast<double>(y0 + t1 * dy + centre)));
    }

    // Fills and texts wholly outside the visible rectangle are
    // left out of the file.
    void Fill(const QRect& rect) override {
        if (rect.intersects(visible_)) {
            painter_.fillRect(rect, Qt::white);
        }
    }

    // As TextOut writes it: the white box of the text's extent, then the
    // text on its baseline, in the canvas font.
    void Text(std::int32_t x, std::int32_t y, std::string_view text) override {
        const std::string bytes(text);
        const QRect box(QPoint(x, y), Canvas::TextExtent(bytes));
        if (!box.intersects(visible_)) {
            return;
        }
        painter_.fillRect(box, Qt::white);
        painter_.setFont(font_);
        painter_.setPen(Qt::black);
        painter_.drawText(QPointF(x, static_cast<double>(y) + ascent_), FromCp1251(bytes));
    }

private:
    // How far a pen's centre line lies from the top-left corner of the pixel
    // it starts in: in the pixel's middle, but on the corner for an even
    // width above one.
    static Real CentreOffset(const Pen& pen) {
        return pen.width > 1 && pen.width % 2 == 0 ? 0 : 0.5L;
    }

    static QPen SolidPen(const Pen& pen) {
        return QPen(ToQColor(pen.color), std::max(pen.width, 1), Qt::SolidLine, Qt::RoundCap,
                    Qt::RoundJoin);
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
            if (pen.opaqueGaps) {
                painter_.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::FlatCap));
                painter_.drawLine(from, to);
            }
            QPen dots(ToQColor(pen.color), 1, Qt::CustomDashLine, Qt::FlatCap);
            dots.setDashPattern({static_cast<double>(kDotOn * step),
                                 static_cast<double>((kDotPeriod - kDotOn) * step)});
            dots.setDashOffset(
                static_cast<double>(std::fmod(dotPhase * step + t0 * length, kDotPeriod * step)));
            painter_.setPen(dots);
            painter_.drawLine(from, to);
        }
        // steps is a whole number below 2^64.
        return DotPhaseAfter(dotPhase, static_cast<std::uint64_t>(steps));
    }

    QPainter& painter_;
    QRect visible_;
    QFont font_;
    int ascent_;
};

template <class Device>
void Paint(Device& device, const QImage& raster, const DisplayList* drawing, const QRect& region,
           bool& vectors) {
    QPainter painter;
    if (!painter.begin(&device)) {
        throw InOutErrorFromErrno(EIO);
    }
    vectors = PaintCanvasRegion(painter, raster, drawing, region);
    if (!painter.end()) {
        throw InOutErrorFromErrno(EIO);
    }
}

}  // namespace

bool PaintCanvasRegion(QPainter& painter, const QImage& raster, const DisplayList* drawing,
                       const QRect& region) {
    const QRect visible = region.intersected(raster.rect());
    const bool vectors = drawing != nullptr && drawing->Complete();
    painter.save();
    painter.translate(-region.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(region, Qt::white);
    if (!visible.isEmpty()) {
        if (vectors) {
            VectorReplay replay(painter, visible);
            drawing->Replay(replay);
        } else {
            painter.drawImage(visible.topLeft(), raster, visible);
        }
    }
    // The canvas has no pixels there: white, as the raster files show it.
    for (const QRect& outside : QRegion(region).subtracted(QRegion(visible))) {
        painter.fillRect(outside, Qt::white);
    }
    painter.restore();
    return vectors;
}

bool PaintCanvasRegionSince(QPainter& painter, const QImage& raster, const DisplayList& drawing,
                            const DisplayList::Mark& mark, const QRect& region) {
    const QRect visible = region.intersected(raster.rect());
    if (!drawing.WordsSince(mark)) {
        return false;
    }
    if (visible.isEmpty()) {
        return true;
    }
    painter.save();
    painter.translate(-region.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    VectorReplay replay(painter, visible);
    const bool followed = drawing.ReplaySince(mark, replay);
    painter.restore();
    return followed;
}

namespace {

// The generator gives the document's size in millimetres, which viewers
// turn into pixels at their own resolution (Qt's at 90 dots per inch, so a
// 240-pixel picture showed 224 pixels wide); in plain user units it is the
// canvas's own pixel size everywhere.
void SizeInPixels(QByteArray& svg, QSize size) {
    const qsizetype tagStart = svg.indexOf("<svg");
    const qsizetype tagEnd = svg.indexOf('>', tagStart);
    if (tagStart < 0 || tagEnd < 0) {
        return;
    }
    QByteArray tag = svg.mid(tagStart, tagEnd - tagStart);
    const QRegularExpression width(QStringLiteral("(\\s)width=\"[^\"]*\""));
    const QRegularExpression height(QStringLiteral("(\\s)height=\"[^\"]*\""));
    QString text = QString::fromLatin1(tag);
    text.replace(width, QStringLiteral("\\1width=\"%1\"").arg(size.width()));
    text.replace(height, QStringLiteral("\\1height=\"%1\"").arg(size.height()));
    svg.replace(tagStart, tagEnd - tagStart, text.toLatin1());
}

}  // namespace

VectorFile EncodeSvg(const QImage& raster, const DisplayList* drawing, const QRect& region) {
    VectorFile file;
    QBuffer buffer(&file.bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(region.size());
    generator.setViewBox(QRect(QPoint(0, 0), region.size()));
    generator.setResolution(96);
    generator.setTitle(QString::fromLatin1(kCreator));
    Paint(generator, raster, drawing, region, file.vectors);
    SizeInPixels(file.bytes, region.size());
    return file;
}

VectorFile EncodePdf(const QImage& raster, const DisplayList* drawing, const QRect& region) {
    VectorFile file;
    QBuffer buffer(&file.bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QString::fromLatin1(kCreator));
    writer.setTitle(QString::fromLatin1(kCreator));
    // One point per canvas pixel; a page size is kept in portrait form, the
    // orientation turns it.
    writer.setResolution(72);
    const QSizeF portrait(std::min(region.width(), region.height()),
                          std::max(region.width(), region.height()));
    const QPageLayout layout(
        QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
        region.width() > region.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0));
    if (!writer.setPageLayout(layout)) {
        throw InOutErrorFromErrno(EIO);
    }
    Paint(writer, raster, drawing, region, file.vectors);
    return file;
}

}  // namespace kurvana
