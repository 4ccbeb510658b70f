/*
 * Writes a display list as a PDF of one page, with lines and texts kept as vectors. DrawingPdf
 * replays the drawing into PdfSink, which appends page operators to a string and gives each new
 * character a code; PdfFile then gathers the numbered objects and the table of their offsets. The
 * replay must come before the font, since only then are the characters in use known. Object
 * numbers are reserved ahead of their bodies, so that objects can refer to ones written later. A
 * drawing with more different characters than the font has codes gives no file.
 */
#include "output/pdf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QPainterPath>
#include <QRawFont>
#include <QRegion>
#include <QString>

#include "output/decimal_text.h"
#include "output/parallel_deflate.h"
#include "output/vector_geometry.h"
#include "raster/canvas.h"
#include "raster/colors.h"
#include "raster/display_list.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

constexpr int kCoordinateDecimals = 3;
constexpr int kDashDecimals = 5;
constexpr int kColorDecimals = 4;
// The content is compressed at the level that costs least time; its text
// of numbers still shrinks to a third.
constexpr int kContentLevel = 1;
// Character codes 1 .. 255 of the font; 0 is left unused.
constexpr int kMaxCharacters = 255;
// Glyph space: a thousand units to the em, as usual for Type 3 fonts.
constexpr double kGlyphUnits = 1000;
constexpr const char* kCreator = "Kurvana 3";

void AppendInteger(std::string& out, std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign. to_chars writes no terminating
    // zero, so the end it returns sets the length.
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendHexByte(std::string& out, unsigned value) {
    constexpr char kHex[] = "0123456789ABCDEF";
    // Writes the low eight bits as two digits, 171 as AB; higher bits are dropped.
    out += kHex[(value >> 4) & 15];
    out += kHex[value & 15];
}

// The page's content: the shapes in canvas coordinates less half a pixel,
// which the first operator maps onto the page (PDF's y axis points up).
// The half pixel makes the pixel centres that most lines run through whole
// numbers, the shortest text. Pen and fill settings are written only when
// they change.
class PdfSink : public VectorSink {
public:
    explicit PdfSink(std::string& out) : out_(out) {}

    // What the coordinates written are less than the canvas's.
    static constexpr double kShift = 0.5;

    void Line(const Pen& pen, std::span<const QPointF> points) override {
        // The pen settings go out before the path begins, because PDF allows no such operators
        // between the start of a path and its painting. At least one point is needed, as the first
        // is read unchecked.
        Stroke(ToQColor(pen.color), std::max(pen.width, 1), true, std::string());
        MoveTo(points[0]);
        for (std::size_t k = 1; k < points.size(); ++k) {
            LineTo(points[k]);
        }
        out_ += "S\n";
    }

    void Dots(const Pen& pen, QPointF from, QPointF to, double on, double off,
              double offset) override {
        // The solid white line goes down first and the dashes over it, so that the gaps show white
        // instead of what lies beneath.
        if (pen.opaqueGaps) {
            Stroke(QColor(Qt::white), 1, false, std::string());
            MoveTo(from);
            LineTo(to);
            out_ += "S\n";
        }
        // Builds the operands of the d operator: the lengths on and off in brackets, then the
        // offset into the pattern. Stroke adds the operator itself.
        std::string dash = "[";
        AppendDecimal(dash, on, kDashDecimals);
        dash += ' ';
        AppendDecimal(dash, off, kDashDecimals);
        dash += "] ";
        AppendDecimal(dash, offset, kDashDecimals);
        Stroke(ToQColor(pen.color), 1, false, dash);
        MoveTo(from);
        LineTo(to);
        out_ += "S\n";
    }

    void WhiteBox(const QRect& rect) override {
        Fill(QColor(Qt::white));
        // The edges of a pixel rectangle are whole canvas coordinates, so less the shift they end
        // in .5 and one decimal is exact: left 10 is written as 9.5.
        AppendDecimal(out_, rect.left() - kShift, 1);
        out_ += ' ';
        AppendDecimal(out_, rect.top() - kShift, 1);
        out_ += ' ';
        AppendInteger(out_, rect.width());
        out_ += ' ';
        AppendInteger(out_, rect.height());
        out_ += " re f\n";
    }

    void Text(int x, int baseline, std::string_view text) override {
        const QString unicode = FromCp1251(std::string(text));
        std::string codes;
        for (const QChar character : unicode) {
            // A new character enters the map with 0 as a placeholder, replaced by its real code
            // just below.
            auto [found, added] = codes_.try_emplace(character.unicode(), 0);
            if (added) {
                if (characters_.size() == kMaxCharacters) {
                    // This text is dropped before any of it reaches the page. Later texts may
                    // still be written, but DrawingPdf discards the whole content once the flag is
                    // set.
                    overflowed_ = true;
                    return;
                }
                characters_.push_back(character.unicode());
                // Taken after the push, so the first character gets code 1 and a character's code
                // is its index in characters_ plus 1.
                found->second = static_cast<int>(characters_.size());
            }
            AppendHexByte(codes, static_cast<unsigned>(found->second));
        }
        // Fill colour is tracked apart from the stroke's, since glyphs and boxes are filled and
        // lines are stroked.
        Fill(QColor(Qt::black));
        // The text matrix turns the page's flipped axis upright again.
        out_ += "BT /F1 11 Tf 1 0 0 -1 ";
        AppendDecimal(out_, x - kShift, 1);
        out_ += ' ';
        AppendDecimal(out_, baseline - kShift, 1);
        out_ += " Tm <";
        out_ += codes;
        out_ += "> Tj ET\n";
    }

    // The characters the texts used, in the order of their codes 1, 2, ...
    const std::vector<char16_t>& Characters() const { return characters_; }
    bool Overflowed() const { return overflowed_; }

private:
    void AppendColor(const QColor& color) {
        for (const double channel : {color.redF(), color.greenF(), color.blueF()}) {
            AppendDecimal(out_, channel, kColorDecimals);
            out_ += ' ';
        }
    }

    // Writes just the settings that differ from the last ones written. Until strokeSet_ is true
    // all four go out, whatever the remembered fields hold, so the page never relies on a viewer's
    // defaults. A new setting must be compared and remembered here as well.
    void Stroke(const QColor& color, int width, bool round, const std::string& dash) {
        if (!strokeSet_ || color != strokeColor_) {
            AppendColor(color);
            out_ += "RG\n";
            strokeColor_ = color;
        }
        if (!strokeSet_ || width != width_) {
            AppendInteger(out_, width);
            out_ += " w\n";
            width_ = width;
        }
        if (!strokeSet_ || round != round_) {
            // Round caps and joins for lines; butt caps and mitred joins for dots, whose dashes
            // round caps would lengthen into the gaps.
            out_ += round ? "1 J 1 j\n" : "0 J 0 j\n";
            round_ = round;
        }
        if (!strokeSet_ || dash != dash_) {
            // An empty array means a solid line; it has to be written to end an earlier dash
            // pattern.
            out_ += dash.empty() ? std::string("[] 0") : dash;
            out_ += " d\n";
            dash_ = dash;
        }
        strokeSet_ = true;
    }

    void Fill(const QColor& color) {
        if (!fillSet_ || color != fillColor_) {
            AppendColor(color);
            out_ += "rg\n";
            fillColor_ = color;
            fillSet_ = true;
        }
    }

    void AppendPoint(QPointF point) {
        AppendDecimal(out_, point.x() - kShift, kCoordinateDecimals);
        out_ += ' ';
        AppendDecimal(out_, point.y() - kShift, kCoordinateDecimals);
    }
    void MoveTo(QPointF point) {
        AppendPoint(point);
        out_ += " m\n";
    }
    void LineTo(QPointF point) {
        AppendPoint(point);
        out_ += " l\n";
    }

    // The caller's string, which must outlive the sink.
    std::string& out_;
    bool strokeSet_ = false;
    QColor strokeColor_;
    int width_ = 1;
    bool round_ = false;
    std::string dash_;
    bool fillSet_ = false;
    QColor fillColor_;
    std::map<char16_t, int> codes_;
    std::vector<char16_t> characters_;
    bool overflowed_ = false;
};

// The numbered objects of a file and where each begins.
class PdfFile {
public:
    // The second line is a comment of four bytes above 127, which tells transfer programs that the
    // file is binary.
    PdfFile() { bytes_ += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

    // Reserves an object number.
    int Reserve() {
        // The number is the position in offsets_ plus 1. Until the object is written its offset is
        // 0, so each reserved number must get a body before Finish.
        offsets_.push_back(0);
        return static_cast<int>(offsets_.size());
    }
    void Object(int number, std::string_view body) {
        Begin(number);
        bytes_ += body;
        bytes_ += "\nendobj\n";
    }
    void Stream(int number, std::string_view dictionary, std::string_view data) {
        Begin(number);
        bytes_ += "<< ";
        bytes_ += dictionary;
        bytes_ += " /Length ";
        // The length counts the data alone, without the line break before endstream.
        AppendInteger(bytes_, static_cast<std::int64_t>(data.size()));
        bytes_ += " >>\nstream\n";
        bytes_ += data;
        bytes_ += "\nendstream\nendobj\n";
    }
    // Appends the offset table and the trailer, then moves the bytes out, so it must be the last
    // call on the file.
    std::string Finish(int catalog, int info) {
        const std::size_t table = bytes_.size();
        bytes_ += "xref\n0 ";
        // One more than the objects, for entry 0, the head of the list of free numbers.
        AppendInteger(bytes_, static_cast<std::int64_t>(offsets_.size() + 1));
        bytes_ += "\n0000000000 65535 f \n";
        for (const std::size_t offset : offsets_) {
            // An entry must be exactly 20 bytes: ten digits, a space, five digits, a space, n, a
            // space and a line feed. The 21st holds snprintf's zero and is not appended. The first
            // object written begins at offset 15, right after the header, and gives 0000000015
            // 00000 n.
            char entry[21];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            bytes_.append(entry, 20);
        }
        bytes_ += "trailer\n<< /Size ";
        AppendInteger(bytes_, static_cast<std::int64_t>(offsets_.size() + 1));
        bytes_ += " /Root ";
        AppendInteger(bytes_, catalog);
        bytes_ += " 0 R /Info ";
        AppendInteger(bytes_, info);
        bytes_ += " 0 R >>\nstartxref\n";
        AppendInteger(bytes_, static_cast<std::int64_t>(table));
        bytes_ += "\n%%EOF\n";
        return std::move(bytes_);
    }

private:
    void Begin(int number) {
        // The offset is taken before the object's number is written, as the table must point at
        // that number.
        offsets_[static_cast<std::size_t>(number - 1)] = bytes_.size();
        AppendInteger(bytes_, number);
        bytes_ += " 0 obj\n";
    }

    std::string bytes_;
    std::vector<std::size_t> offsets_;
};

std::string Reference(int number) {
    return std::to_string(number) + " 0 R";
}

// The glyph's outline as a Type 3 glyph procedure: its advance, then the
// outline filled, in glyph space (y up).
std::string GlyphProcedure(const QRawFont& font, quint32 glyph, double advance, QRectF& bounds) {
    // Turns the font's pixels into glyph units: at a pixel size of 11, one pixel is about 90.9
    // units.
    const double scale = kGlyphUnits / font.pixelSize();
    std::string out;
    AppendDecimal(out, advance * scale, 2);
    out += " 0 d0\n";
    const QPainterPath path = font.pathForGlyph(glyph);
    const auto point = [&](const QPainterPath::Element& element) {
        AppendDecimal(out, element.x * scale, 2);
        out += ' ';
        // Qt's outlines have y pointing down, so it is negated here and in the bounds.
        AppendDecimal(out, -element.y * scale, 2);
        out += ' ';
        // The point is widened to a square of one unit, because QRectF leaves a rectangle without
        // width and height out of a union. The bounds are the caller's and go on growing from
        // glyph to glyph.
        bounds |= QRectF(element.x * scale, -element.y * scale, 0, 0)
                      .normalized()
                      .adjusted(-0.5, -0.5, 0.5, 0.5);
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        if (element.isMoveTo()) {
            point(element);
            out += "m\n";
        } else if (element.isLineTo()) {
            point(element);
            out += "l\n";
        } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
            // Qt stores a cubic curve as three elements, two control points and the end point, in
            // the order the c operator takes them. The index then skips the two already used.
            point(element);
            point(path.elementAt(i + 1));
            point(path.elementAt(i + 2));
            out += "c\n";
            i += 2;
        }
    }
    // A glyph without an outline, such as a space, consists of its advance alone.
    if (path.elementCount() > 0) {
        out += "f\n";
    }
    return out;
}

// The ToUnicode map of the font's codes.
std::string UnicodeMap(const std::vector<char16_t>& characters) {
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    // A bfchar block may hold at most 100 entries, so 255 characters are split into 100, 100 and
    // 55.
    for (std::size_t first = 0; first < characters.size(); first += 100) {
        const std::size_t count = std::min<std::size_t>(100, characters.size() - first);
        AppendInteger(out, static_cast<std::int64_t>(count));
        out += " beginbfchar\n";
        for (std::size_t k = first; k < first + count; ++k) {
            out += '<';
            // The code on the left is the index plus 1, as PdfSink assigned it; the UTF-16 value
            // follows with its high byte first. U+0416 as the second character gives <02> <0416>.
            AppendHexByte(out, static_cast<unsigned>(k + 1));
            out += "> <";
            AppendHexByte(out, characters[k] >> 8);
            AppendHexByte(out, characters[k] & 0xFFu);
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
    return out;
}

}  // namespace

std::optional<QByteArray> DrawingPdf(const DisplayList& drawing, const QRect& visible,
                                     const QRect& region) {
    std::string content;
    // About what the drawing's points take as text.
    content.reserve(drawing.MemoryBytes() * 2 + 4096);
    // The written coordinates onto the page: x + shift - left for x,
    // height - (y + shift - top) for y.
    content += "1 0 0 -1 ";
    // For a region at left 100, top 50 and 200 high, the offsets are -99.5 and 249.5. Its top-left
    // corner, written as 99.5 and 49.5, then lands at x 0 and y 200, the top of the page.
    AppendDecimal(content, PdfSink::kShift - region.left(), 1);
    content += ' ';
    AppendDecimal(content, static_cast<double>(region.height()) + region.top() - PdfSink::kShift,
                  1);
    content += " cm\n";
    PdfSink sink(content);
    // The white ground comes first, since everything later paints over it.
    sink.WhiteBox(region);
    if (!visible.isEmpty()) {
        ReplayDrawing(drawing, visible, sink);
    }
    if (sink.Overflowed()) {
        // Leaves before any object is built, as the content lacks at least one text.
        return std::nullopt;
    }
    // The canvas has no pixels there: white, as the raster files show it.
    for (const QRect& outside : QRegion(region).subtracted(QRegion(visible))) {
        // Painted after the replay, so it also covers whatever the drawing put outside the visible
        // part.
        sink.WhiteBox(outside);
    }

    PdfFile file;
    // These take the numbers 1 to 7; the glyph procedures reserve theirs from 8 on, as the loop
    // reaches them.
    const int catalog = file.Reserve();
    const int pages = file.Reserve();
    const int page = file.Reserve();
    const int contents = file.Reserve();
    const int font = file.Reserve();
    const int unicode = file.Reserve();
    const int info = file.Reserve();

    file.Object(catalog, "<< /Type /Catalog /Pages " + Reference(pages) + " >>");
    file.Object(pages, "<< /Type /Pages /Kids [" + Reference(page) + "] /Count 1 >>");
    file.Object(page, "<< /Type /Page /Parent " + Reference(pages) + " /MediaBox [0 0 " +
                          std::to_string(region.width()) + ' ' + std::to_string(region.height()) +
                          "] /Resources << /Font << /F1 " + Reference(font) + " >> >> /Contents " +
                          Reference(contents) + " >>");
    const QByteArray deflated = ZlibCompress(
        std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()),
        kContentLevel);
    file.Stream(contents, "/Filter /FlateDecode",
                std::string_view(deflated.constData(), static_cast<std::size_t>(deflated.size())));

    // The font: one glyph procedure per character, named by its code.
    const std::vector<char16_t>& characters = sink.Characters();
    const QRawFont raw = QRawFont::fromFont(Canvas::TextFont());
    std::string procedures = "<<";
    // The leading 1 is the code of the first name; the names after it take the following codes,
    // matching those in the page's texts.
    std::string differences = "[1";
    std::string widths = "[";
    QRectF bounds;
    for (std::size_t k = 0; k < characters.size(); ++k) {
        const QString text{QChar(characters[k])};
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        // A character that yields no glyph index falls back to glyph 0, by convention the font's
        // sign for a missing glyph.
        const quint32 glyph = glyphs.isEmpty() ? 0 : glyphs.front();
        const QList<QPointF> advances =
            raw.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
        const double advance = advances.isEmpty() ? 0 : advances.front().x();
        const int procedure = file.Reserve();
        file.Stream(procedure, "", GlyphProcedure(raw, glyph, advance, bounds));
        const std::string name = "/c" + std::to_string(k + 1);
        procedures += ' ' + name + ' ' + Reference(procedure);
        differences += ' ' + name;
        if (k > 0) {
            widths += ' ';
        }
        // The same scaling as the advance in the glyph procedure; the two widths have to agree.
        AppendDecimal(widths, advance * kGlyphUnits / raw.pixelSize(), 2);
    }
    procedures += " >>";
    differences += ']';
    widths += ']';
    std::string box = "[";
    // Rounded outwards so that the box still encloses each outline. With y already pointing up,
    // top() is the smallest y, which gives the order a PDF box needs: left, bottom, right, top.
    for (const double edge : {std::floor(bounds.left()), std::floor(bounds.top()),
                              std::ceil(bounds.right()), std::ceil(bounds.bottom())}) {
        AppendInteger(box, static_cast<std::int64_t>(edge));
        box += ' ';
    }
    // Replaces the space left behind the last number.
    box.back() = ']';
    // A drawing without text still declares code 1, with the single width 0 below, so that the
    // range and the list of widths have the same length.
    const int last = std::max<int>(1, static_cast<int>(characters.size()));
    file.Object(font, "<< /Type /Font /Subtype /Type3 /FontBBox " + box +
                          " /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs " + procedures +
                          " /Encoding << /Type /Encoding /Differences " + differences +
                          " >> /FirstChar 1 /LastChar " + std::to_string(last) + " /Widths " +
                          (characters.empty() ? std::string("[0]") : widths) + " /ToUnicode " +
                          Reference(unicode) + " /Resources << >> >>");
    file.Stream(unicode, "", UnicodeMap(characters));
    file.Object(info, std::string("<< /Title (") + kCreator + ") /Creator (" + kCreator +
                          ") /Producer (" + kCreator + ") >>");
    // All reserved numbers have their bodies by now, which the offset table depends on.
    const std::string bytes = file.Finish(catalog, info);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace kurvana
