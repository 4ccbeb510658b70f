// The SVG file of a region of the canvas, written directly: one element per
// shape of the display list (a run of joined segments is one polyline),
// coordinates by the integer writer of decimal_text.h. One user unit is one
// canvas pixel, the document exactly the region's size in pixels.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include <QRegion>

#include "output/decimal_text.h"
#include "output/png_encoder.h"
#include "output/vector_export.h"
#include "output/vector_geometry.h"
#include "raster/canvas.h"
#include "raster/colors.h"
#include "raster/display_list.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

// Coordinates to a thousandth of a pixel; dash lengths finer, as an error
// there adds up along a line.
constexpr int kCoordinateDecimals = 3;
constexpr int kDashDecimals = 5;

void AppendInteger(std::string& out, std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign, so to_chars always has room and
    // its error code needs no test.
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendColor(std::string& out, Color color) {
    const QColor rgb = ToQColor(color);
    constexpr char kHex[] = "0123456789abcdef";
    out += '#';
    // Two digits per channel, the high half first: 200 gives 12 and 8, written "c8".
    for (const int channel : {rgb.red(), rgb.green(), rgb.blue()}) {
        out += kHex[channel >> 4];
        out += kHex[channel & 15];
    }
}

// Text content with the characters XML gives a meaning escaped.
void AppendEscaped(std::string& out, std::string_view utf8) {
    // Quotes pass through as they are, which suits element content but not an attribute value.
    // Bytes of multi-byte UTF-8 characters are all above 127 and never match a case.
    for (const char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
}

// Appends one or two elements per shape to a string it does not own, which must outlive it. Shapes
// arrive in canvas coordinates and have the origin subtracted on the way out; Rectangle alone
// takes coordinates that are already the document's.
class SvgSink : public VectorSink {
public:
    SvgSink(std::string& out, QPoint origin) : out_(out), origin_(origin) {}

    void Line(const Pen& pen, std::span<const QPointF> points) override {
        out_ += "<polyline fill=\"none\" stroke=\"";
        AppendColor(out_, pen.color);
        out_ += "\" stroke-width=\"";
        AppendInteger(out_, std::max(pen.width, 1));
        out_ += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"";
        for (const QPointF& point : points) {
            AppendPoint(point);
            out_ += ' ';
        }
        // Turns the space after the last point into the closing quote. This needs at least one
        // point, or the opening quote would be overwritten instead; VectorSink promises two.
        out_.back() = '"';
        out_ += "/>\n";
    }

    void Dots(const Pen& pen, QPointF from, QPointF to, double on, double off,
              double offset) override {
        // A dashed SVG stroke leaves its gaps unpainted, so opaque gaps need a solid white line
        // underneath, written first because later elements cover earlier ones.
        if (pen.opaqueGaps) {
            StraightLine(from, to);
            out_ += " stroke=\"#ffffff\" stroke-width=\"1\" stroke-linecap=\"butt\"/>\n";
        }
        StraightLine(from, to);
        out_ += " stroke=\"";
        AppendColor(out_, pen.color);
        out_ += "\" stroke-width=\"1\" stroke-linecap=\"butt\" stroke-dasharray=\"";
        // Dash, gap and offset are lengths along the line in canvas pixels, already stretched for
        // slanted lines: at 45 degrees one pattern place is about 1.41421 long.
        AppendDecimal(out_, on, kDashDecimals);
        out_ += ',';
        AppendDecimal(out_, off, kDashDecimals);
        out_ += "\" stroke-dashoffset=\"";
        AppendDecimal(out_, offset, kDashDecimals);
        out_ += "\"/>\n";
    }

    void WhiteBox(const QRect& rect) override { Rectangle(rect.translated(-origin_)); }

    void Text(int x, int baseline, std::string_view text) override {
        out_ += "<text x=\"";
        AppendInteger(out_, x - origin_.x());
        out_ += "\" y=\"";
        AppendInteger(out_, baseline - origin_.y());
        // The font is spelt out here, while the baseline and white box were measured with
        // Canvas::TextFont(); a change to that font must be repeated here. Without xml:space, runs
        // of spaces would collapse and the label would no longer fill its box.
        out_ +=
            "\" font-family=\"DejaVu Sans\" font-size=\"11\" font-weight=\"400\" "
            "font-style=\"normal\" fill=\"#000000\" stroke=\"none\" xml:space=\"preserve\">";
        // Converted before escaping, since the document declares itself UTF-8.
        AppendEscaped(out_, Cp1251ToUtf8(std::string(text)));
        out_ += "</text>\n";
    }

    // White over a rectangle given in the document's coordinates.
    void Rectangle(const QRect& rect) {
        out_ += "<rect x=\"";
        AppendInteger(out_, rect.left());
        out_ += "\" y=\"";
        AppendInteger(out_, rect.top());
        out_ += "\" width=\"";
        AppendInteger(out_, rect.width());
        out_ += "\" height=\"";
        AppendInteger(out_, rect.height());
        out_ += "\" fill=\"#ffffff\"/>\n";
    }

private:
    void AppendPoint(QPointF point) {
        AppendDecimal(out_, point.x() - origin_.x(), kCoordinateDecimals);
        out_ += ',';
        AppendDecimal(out_, point.y() - origin_.y(), kCoordinateDecimals);
    }

    // The start of a line element up to its stroke attributes.
    void StraightLine(QPointF from, QPointF to) {
        out_ += "<line x1=\"";
        AppendDecimal(out_, from.x() - origin_.x(), kCoordinateDecimals);
        out_ += "\" y1=\"";
        AppendDecimal(out_, from.y() - origin_.y(), kCoordinateDecimals);
        out_ += "\" x2=\"";
        AppendDecimal(out_, to.x() - origin_.x(), kCoordinateDecimals);
        out_ += "\" y2=\"";
        AppendDecimal(out_, to.y() - origin_.y(), kCoordinateDecimals);
        // The element stays open: the caller goes on with a space, the stroke attributes and the
        // closing "/>".
        out_ += '"';
    }

    // Shared with Svg(), which appends to the same string between calls to the sink, so the order
    // of calls is the painting order.
    std::string& out_;
    QPoint origin_;
};

}  // namespace

namespace {

// The document of the region of a canvas of canvasRect: the drawing's
// vectors when it is complete, else the raster's pixels.
VectorFile Svg(const QRect& canvasRect, const QImage* raster, const DisplayList* drawing,
               const QRect& region) {
    VectorFile file;
    // Decided once for the whole document; a null raster is allowed only when this comes out true.
    file.vectors = drawing != nullptr && drawing->Complete();
    const QRect visible = region.intersected(canvasRect);
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg width=\"";
    AppendInteger(out, region.width());
    out += "\" height=\"";
    AppendInteger(out, region.height());
    out += "\" viewBox=\"0 0 ";
    AppendInteger(out, region.width());
    out += ' ';
    AppendInteger(out, region.height());
    out +=
        "\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "version=\"1.2\" baseProfile=\"tiny\">\n<title>Kurvana 3</title>\n";
    SvgSink sink(out, region.topLeft());
    // The white ground comes first, so that everything after it lies on top.
    sink.Rectangle(QRect(QPoint(0, 0), region.size()));
    if (!visible.isEmpty()) {
        if (file.vectors) {
            ReplayDrawing(*drawing, visible, sink);
        } else {
            // Reached only with a raster: the caller that passes null has already found the
            // drawing complete.
            const QImage pixels = raster->format() == QImage::Format_RGB32
                                      ? *raster
                                      : raster->convertToFormat(QImage::Format_RGB32);
            // Where the visible part lies in the document. A 100 by 50 region starting at x = -10
            // on an 80-pixel-wide canvas shows columns 0 to 79, placed at x = 10; the strips at 0
            // to 9 and 90 to 99 are whitened below.
            const QRect at = visible.translated(-region.topLeft());
            out += "<image x=\"";
            AppendInteger(out, at.left());
            out += "\" y=\"";
            AppendInteger(out, at.top());
            out += "\" width=\"";
            AppendInteger(out, at.width());
            out += "\" height=\"";
            AppendInteger(out, at.height());
            out += "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,";
            // The crop is given in canvas coordinates, unlike the position just written. The PNG
            // is embedded as base64, so the document needs no second file.
            out += EncodePng(pixels, visible).toBase64().toStdString();
            out += "\"/>\n";
        }
    }
    // The canvas has no pixels there: white, as the raster files show it.
    for (const QRect& outside : QRegion(region).subtracted(QRegion(visible))) {
        // Written last, because wide lines, fills and labels are not cut exactly at the canvas
        // edge and may spill into these strips. If the region misses the canvas altogether, this
        // is the whole region.
        sink.Rectangle(outside.translated(-region.topLeft()));
    }
    out += "</svg>\n";
    file.bytes = QByteArray(out.data(), static_cast<qsizetype>(out.size()));
    return file;
}

}  // namespace

VectorFile EncodeSvg(const QImage& raster, const DisplayList* drawing, const QRect& region) {
    return Svg(raster.rect(), &raster, drawing, region);
}

VectorFile EncodeSvg(const Canvas& canvas, const QRect& region) {
    // Image() is called only when a raster already exists or the file must carry pixels. Past this
    // test the drawing is complete, which is what lets Svg() do without a raster.
    if (canvas.HasRaster() || !canvas.Drawing().Complete()) {
        return EncodeSvg(canvas.Image(), &canvas.Drawing(), region);
    }
    return Svg(QRect(0, 0, canvas.Width(), canvas.Height()), nullptr, &canvas.Drawing(), region);
}

}  // namespace kurvana
