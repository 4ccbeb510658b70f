/*
 * Paints a canvas region through a QPainter and builds PDF files of one. A complete display list
 * is replayed into a sink that draws with the painter; otherwise the raster's pixels are drawn.
 * For a PDF, DrawingPdf is tried first, and Qt's engine takes over with the same painting routine
 * when the drawing is incomplete or DrawingPdf returns nothing. Shapes stay in canvas coordinates
 * throughout, and the painter's transform moves them to the region's origin.
 */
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
#include <QRegion>

#include "files/io_error.h"
#include "output/pdf_writer.h"
#include "output/vector_geometry.h"
#include "raster/canvas.h"
#include "raster/display_list.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

const char* const kCreator = "Kurvana 3";

QPen SolidPen(const Pen& pen) {
    // A width of 0 must become 1: Qt takes 0 for a cosmetic pen, which stays one device pixel wide
    // at any scale.
    return QPen(ToQColor(pen.color), std::max(pen.width, 1), Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin);
}

// The shapes painted in canvas coordinates.
class PainterSink : public VectorSink {
public:
    explicit PainterSink(QPainter& painter) : painter_(painter), font_(Canvas::TextFont()) {}

    void Line(const Pen& pen, std::span<const QPointF> points) override {
        painter_.setPen(SolidPen(pen));
        painter_.drawPolyline(points.data(), static_cast<int>(points.size()));
    }

    void Segment(const Pen& pen, QPointF from, QPointF to) override {
        painter_.setPen(SolidPen(pen));
        painter_.drawLine(from, to);
    }

    void Dots(const Pen& pen, QPointF from, QPointF to, double on, double off,
              double offset) override {
        if (pen.opaqueGaps) {
            painter_.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::FlatCap));
            painter_.drawLine(from, to);
        }
        QPen dots(ToQColor(pen.color), 1, Qt::CustomDashLine, Qt::FlatCap);
        // Qt counts dash lengths and the offset in pen widths; they equal canvas pixels here
        // because the pen is 1 wide.
        dots.setDashPattern({on, off});
        dots.setDashOffset(offset);
        painter_.setPen(dots);
        painter_.drawLine(from, to);
    }

    void WhiteBox(const QRect& rect) override { painter_.fillRect(rect, Qt::white); }

    void Text(int x, int baseline, std::string_view text) override {
        painter_.setFont(font_);
        painter_.setPen(Qt::black);
        painter_.drawText(QPointF(x, baseline), FromCp1251(std::string(text)));
    }

private:
    QPainter& painter_;
    QFont font_;
};

template <class Device>
void Paint(Device& device, const QImage& raster, const DisplayList* drawing, const QRect& region,
           bool& vectors) {
    QPainter painter;
    // begin() and end() are called explicitly because the constructor and destructor would give no
    // result to test; a failure of either becomes an I/O error.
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
                       const QRect& region, qreal scale) {
    const QRect visible = region.intersected(raster.rect());
    const bool vectors = drawing != nullptr && drawing->Complete();
    painter.save();
    // Scale first, then translate: Qt applies the later call to the coordinates first. With the
    // region at (10, 20) and scale 2, canvas point (15, 30) lands at (10, 20); in the other order
    // it would land at (20, 40).
    painter.scale(scale, scale);
    painter.translate(-region.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(region, Qt::white);
    if (!visible.isEmpty()) {
        if (vectors) {
            PainterSink sink(painter);
            ReplayDrawing(*drawing, visible, sink);
        } else {
            painter.drawImage(visible.topLeft(), raster, visible);
        }
    }
    // The canvas has no pixels there: white, as the raster files show it.
    for (const QRect& outside : QRegion(region).subtracted(QRegion(visible))) {
        // Done after the shapes, since a wide line or a label may reach past the canvas edge.
        painter.fillRect(outside, Qt::white);
    }
    painter.restore();
    return vectors;
}

bool PaintCanvasRegionSince(QPainter& painter, const QImage& raster, const DisplayList& drawing,
                            const DisplayList::Mark& mark, const QRect& region) {
    const QRect visible = region.intersected(raster.rect());
    // Tested before the painter is touched and before the empty case, so a mark that no longer
    // holds gives false even when the region misses the raster.
    if (!drawing.WordsSince(mark)) {
        return false;
    }
    if (visible.isEmpty()) {
        return true;
    }
    // No scaling and no white ground here: the new items go over a picture made at scale 1, which
    // a fill would wipe out.
    painter.save();
    painter.translate(-region.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    PainterSink sink(painter);
    const bool followed = ReplayDrawingSince(drawing, mark, visible, sink);
    painter.restore();
    return followed;
}

VectorFile EncodePdf(const Canvas& canvas, const QRect& region) {
    // The canvas's width and height stand in for the raster's rectangle, so this path never asks
    // for Image().
    if (!canvas.HasRaster() && canvas.Drawing().Complete()) {
        if (std::optional<QByteArray> pdf = DrawingPdf(
                canvas.Drawing(), region.intersected(QRect(0, 0, canvas.Width(), canvas.Height())),
                region)) {
            return VectorFile{*pdf, true};
        }
    }
    // Qt's PDF engine, or a canvas with its raster: as for the raster.
    return EncodePdf(canvas.Image(), &canvas.Drawing(), region);
}

VectorFile EncodePdf(const QImage& raster, const DisplayList* drawing, const QRect& region) {
    if (drawing != nullptr && drawing->Complete()) {
        if (std::optional<QByteArray> pdf =
                DrawingPdf(*drawing, region.intersected(raster.rect()), region)) {
            return VectorFile{*pdf, true};
        }
    }
    // The pixels, or a drawing whose texts need more than the file writer's
    // font holds, through Qt's PDF engine.
    VectorFile file;
    // The writer's output goes straight into file.bytes. Paint() ends the painter, and with it the
    // document, before the file is returned.
    QBuffer buffer(&file.bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QString::fromLatin1(kCreator));
    writer.setTitle(QString::fromLatin1(kCreator));
    // One point per canvas pixel; a page size is kept in portrait form, the
    // orientation turns it.
    writer.setResolution(72);
    // An 800 by 600 region becomes a 600 by 800 page turned to landscape. ExactMatch keeps Qt from
    // replacing the size with a standard one close to it.
    const QSizeF portrait(std::min(region.width(), region.height()),
                          std::max(region.width(), region.height()));
    const QPageLayout layout(
        QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
        region.width() > region.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0));
    if (!writer.setPageLayout(layout)) {
        throw InOutErrorFromErrno(EIO);
    }
    // May still report vectors: a complete drawing that DrawingPdf declined is replayed here as
    // shapes.
    Paint(writer, raster, drawing, region, file.vectors);
    return file;
}

}  // namespace kurvana
