// The SVG and PDF files: drawn from the canvas's display list, they must show
// what the raster shows. A small plane is written as PNG and as SVG or PDF,
// the vector file is rasterised at the same size (Qt's SVG renderer,
// poppler's pdftoppm), and the pixels of the axes, grid, curves and frame
// must agree up to the one-pixel blur of anti-aliasing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "output/picture_output.h"
#include "output/vector_export.h"
#include "picture_checks.h"
#include "tests/support/case_name.h"
#include "tests/support/recording_ports.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/separator_guard.h"
#include "text/codepage.h"
#include "view/plot_view.h"
#include "view/pointer.h"

namespace kurvana {
namespace {

using kurvana::testing::PrintTo;

using testing::ScriptedDialogs;

constexpr Color kPurple = 0x800080;
constexpr Color kGreen = 0x008000;
constexpr Color kTeal = 0x808000;

// A 240 x 200 plane drawn by the plot itself: axes, the grid in the given
// style in Sky Blue with its labels, curves of widths 1 to 4 with jumps
// (tg) and a failing sample (1/x), and a red dotted frame with white gaps
// drawn over them.
struct SmallPlane {
    explicit SmallPlane(std::int32_t gridStyle) {
        view.PoleWidth = 240;
        view.PoleHeight = 200;
        grid.PoleColor = clSkyBlue;
        ApplyGridStyleCode(grid, gridStyle);
        plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
        plot.DrawFunction("sin(x)*3", clBlue, 1, false);
        plot.DrawFunction("x^2/4", kGreen, 3, false);
        plot.DrawFunction("tg(x)", kTeal, 2, false);
        plot.DrawFunction("1/x", kPurple, 4, false);
        PointerHandler pointer(plot);
        pointer.StartSelection(170, 30);
        pointer.FinishSelection(60, 150);
    }
    const Canvas& Picture() const { return plot.GetCanvas(); }

    testing::SeparatorGuard separator{'.'};
    ViewState view;
    GridSettings grid;
    FunctionTable table;
    kurvana::testing::RecordingStatus status;
    PlotView plot{view, grid, table, status};
};

// Where the canvas wrote its labels: the boxes, and each text at its
// baseline, as the replay hands them on.
struct Labels : DrawingVisitor {
    void Polyline(const Pen&, int, std::span<const std::int32_t>) override {}
    void FarLine(const Pen&, int, std::int64_t, std::int64_t, std::int64_t, std::int64_t) override {
    }
    void Fill(const QRect&) override {}
    void Text(std::int32_t x, std::int32_t y, std::string_view text) override {
        const std::string bytes(text);
        boxes.push_back(QRect(QPoint(x, y), Canvas::TextExtent(bytes)));
        const int ascent = QFontMetrics(Canvas::TextFont()).ascent();
        placed.insert({x, y + ascent, Cp1251ToUtf8(bytes)});
    }

    std::vector<QRect> boxes;
    std::set<std::tuple<int, int, std::string>> placed;
};

Labels LabelsOf(const Canvas& canvas) {
    Labels labels;
    canvas.Drawing().Replay(labels);
    return labels;
}

// How much of colour c a pixel holds over white (0 none, 1 all), and how far
// it lies from the line between white and c.
struct Share {
    double amount;
    double offLine;
};
Share ShareOf(QRgb pixel, QRgb c) {
    const double wr = 255 - qRed(c), wg = 255 - qGreen(c), wb = 255 - qBlue(c);
    const double pr = 255 - qRed(pixel), pg = 255 - qGreen(pixel), pb = 255 - qBlue(pixel);
    const double length2 = wr * wr + wg * wg + wb * wb;
    const double amount = (pr * wr + pg * wg + pb * wb) / length2;
    const double dr = pr - amount * wr, dg = pg - amount * wg, db = pb - amount * wb;
    return {amount, std::sqrt(dr * dr + dg * dg + db * db)};
}

// A fair share of colour c: a 1-pixel line that the blur spreads over two
// pixels still leaves about half of it in each.
bool HasSome(QRgb pixel, QRgb c) {
    const Share share = ShareOf(pixel, c);
    return share.amount >= 0.4 && share.offLine <= 70;
}

// How far a pixel lies from every blend of colours a and b.
double BlendDistance(QRgb pixel, QRgb a, QRgb b) {
    const double dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    const double pr = qRed(pixel) - qRed(b), pg = qGreen(pixel) - qGreen(b),
                 pb = qBlue(pixel) - qBlue(b);
    const double length2 = dr * dr + dg * dg + db * db;
    const double t =
        length2 == 0 ? 0 : std::clamp((pr * dr + pg * dg + pb * db) / length2, 0.0, 1.0);
    const double er = pr - t * dr, eg = pg - t * dg, eb = pb - t * db;
    return std::sqrt(er * er + eg * eg + eb * eb);
}

// Mostly of colour c over white, and not better explained as a blend of two
// other colours of the palette or white (an anti-aliased edge where two
// curves cross, or a light blend of blue, which looks much like Sky Blue).
bool IsMostly(QRgb pixel, QRgb c, const std::vector<QRgb>& palette) {
    const Share share = ShareOf(pixel, c);
    if (share.amount < 0.75 || share.amount > 1.15 || share.offLine > 40) {
        return false;
    }
    std::vector<QRgb> others = {qRgb(255, 255, 255)};
    for (const QRgb other : palette) {
        if (other != c) {
            others.push_back(other);
        }
    }
    for (std::size_t i = 0; i < others.size(); ++i) {
        for (std::size_t j = i + 1; j < others.size(); ++j) {
            if (BlendDistance(pixel, others[i], others[j]) < share.offLine) {
                return false;
            }
        }
    }
    return true;
}

// Compares the raster (exact colours) with the rasterised vector picture
// (blurred by anti-aliasing) colour by colour: every raster pixel of a
// colour holds a fair share of it in the other picture, and every pixel
// that is mostly of a colour there has a raster pixel of it within one
// pixel. Where lines of two colours meet, the blend is claimed for neither.
// Black is not compared inside the label boxes, where the two renderers
// shape the glyphs each in its own way. Returns the first disagreements.
std::vector<std::string> Disagreements(const QImage& raster, const QImage& rasterised,
                                       const std::vector<QRgb>& colours,
                                       const std::vector<QRect>& labelBoxes) {
    std::vector<std::string> found;
    const auto near = [](const QImage& image, int x, int y, auto&& test) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                    test(image.pixel(px, py))) {
                    return true;
                }
            }
        }
        return false;
    };
    // Where two lines of different colours meet, the blur blends them into
    // colours that may pass for a third; such pixels are not claimed.
    const auto atCrossing = [&](int x, int y) {
        QRgb first = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                if (px < 0 || py < 0 || px >= raster.width() || py >= raster.height()) {
                    continue;
                }
                const QRgb p = raster.pixel(px, py) | 0xFF000000u;
                if (p == qRgb(255, 255, 255)) {
                    continue;
                }
                if (first == 0) {
                    first = p;
                } else if (p != first) {
                    return true;
                }
            }
        }
        return false;
    };
    const auto inLabel = [&](int x, int y) {
        for (const QRect& box : labelBoxes) {
            if (box.contains(x, y)) {
                return true;
            }
        }
        return false;
    };
    for (const QRgb colour : colours) {
        const bool black = colour == qRgb(0, 0, 0);
        for (int y = 0; y < raster.height() && found.size() < 5; ++y) {
            for (int x = 0; x < raster.width() && found.size() < 5; ++x) {
                if (black && inLabel(x, y)) {
                    continue;
                }
                const QString where =
                    QString("%1 at %2,%3: ").arg(QColor(colour).name()).arg(x).arg(y);
                if ((raster.pixel(x, y) | 0xFF000000u) == colour && !atCrossing(x, y) &&
                    !HasSome(rasterised.pixel(x, y), colour)) {
                    found.push_back((where + "in the raster only").toStdString());
                }
                if (IsMostly(rasterised.pixel(x, y), colour, colours) && !atCrossing(x, y) &&
                    !near(raster, x, y, [&](QRgb p) { return (p | 0xFF000000u) == colour; })) {
                    found.push_back((where + "in the vector picture only").toStdString());
                }
            }
        }
    }
    return found;
}

std::vector<QRgb> ColoursOf(const SmallPlane& plane) {
    std::vector<QRgb> colours = {qRgb(0, 0, 0),           ToQColor(clBlue).rgb(),
                                 ToQColor(kGreen).rgb(),  ToQColor(kTeal).rgb(),
                                 ToQColor(kPurple).rgb(), ToQColor(clRed).rgb()};
    if (plane.grid.GridPenStyle != PenStyle::None) {
        colours.push_back(ToQColor(clSkyBlue).rgb());
    }
    return colours;
}

QImage RasteriseSvg(const QString& path, QSize size) {
    QSvgRenderer renderer(path);
    EXPECT_TRUE(renderer.isValid()) << path.toStdString();
    EXPECT_EQ(renderer.defaultSize(), size);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// pdftoppm at 72 dots per inch: one pixel per point, so per canvas pixel.
QImage RasterisePdf(const QString& path) {
    const QString stem = path + QStringLiteral(".page");
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), path, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QString PdfInfo(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct RegionCase {
    const char* name;
    std::int32_t gridStyle;
    QRect region;  // the frame's interior, or empty for the whole canvas
};

class VectorExportTest : public ::testing::TestWithParam<RegionCase> {
protected:
    QRect Region() const {
        return GetParam().region.isEmpty() ? plane_.Picture().Image().rect() : GetParam().region;
    }
    // The label boxes in the coordinates of the written picture.
    std::vector<QRect> LabelBoxes() const {
        std::vector<QRect> boxes = LabelsOf(plane_.Picture()).boxes;
        for (QRect& box : boxes) {
            box.translate(-Region().topLeft());
        }
        return boxes;
    }
    QImage Written(PictureFormat format, const QString& name) {
        const QString path = directory_.filePath(name);
        const Canvas& canvas = plane_.Picture();
        EXPECT_EQ(WriteCanvasFile(canvas.Image(), &canvas.Drawing(), Region(), path, format),
                  format == PictureFormat::Png ? PictureContent::Pixels : PictureContent::Vectors);
        if (format == PictureFormat::Svg) {
            return RasteriseSvg(path, Region().size());
        }
        if (format == PictureFormat::Pdf) {
            return RasterisePdf(path);
        }
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    SmallPlane plane_{GetParam().gridStyle};
    QTemporaryDir directory_;
};

TEST_P(VectorExportTest, TheSvgShowsTheRastersLinesWithinOnePixel) {
    const QImage png = Written(PictureFormat::Png, "plane.png");
    const QImage svg = Written(PictureFormat::Svg, "plane.svg");
    ASSERT_EQ(svg.size(), png.size());
    EXPECT_EQ(Disagreements(png, svg, ColoursOf(plane_), LabelBoxes()), std::vector<std::string>{});
}

TEST_P(VectorExportTest, ThePdfIsOnePageOfThePicturesSizeShowingTheSameLines) {
    const QImage png = Written(PictureFormat::Png, "plane.png");
    const QImage pdf = Written(PictureFormat::Pdf, "plane.pdf");
    const QString info = PdfInfo(directory_.filePath("plane.pdf"));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << info.toStdString();
    const QString size =
        QString("Page size:\\s+%1 x %2 pts\\n").arg(Region().width()).arg(Region().height());
    EXPECT_TRUE(info.contains(QRegularExpression(size))) << info.toStdString();
    ASSERT_EQ(pdf.size(), png.size());
    EXPECT_EQ(Disagreements(png, pdf, ColoursOf(plane_), LabelBoxes()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Regions, VectorExportTest,
    ::testing::Values(RegionCase{"WholeCanvasSolidGrid", 1, QRect()},
                      RegionCase{"WholeCanvasDottedGrid", 2, QRect()},
                      RegionCase{"WholeCanvasNoGrid", 4, QRect()},
                      // The frame (60,30)-(170,150): its interior, across the origin.
                      RegionCase{"FrameInterior", 2, QRect(61, 31, 109, 119)},
                      // A tall region reaching past the canvas's right and bottom edges.
                      RegionCase{"RegionBeyondTheCanvas", 1, QRect(190, 120, 80, 110)}),
    kurvana::testing::CaseName{});

TEST(VectorLabelsTest, EveryLabelIsSvgTextAtItsPlace) {
    SmallPlane plane(1);
    const Canvas& canvas = plane.Picture();
    const VectorFile file = EncodeSvg(canvas.Image(), &canvas.Drawing(), canvas.Image().rect());
    ASSERT_TRUE(file.vectors);
    std::set<std::tuple<int, int, std::string>> texts;
    QXmlStreamReader reader(file.bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"text") {
            const int x = reader.attributes().value("x").toInt();
            const int y = reader.attributes().value("y").toInt();
            texts.insert({x, y, reader.readElementText().toStdString()});
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    const auto placed = LabelsOf(canvas).placed;
    EXPECT_EQ(texts, placed);
    // For one: "5" one pixel right of and below where its grid line meets
    // the x axis.
    EXPECT_TRUE(
        placed.count({1 + 120 + 100, 101 + QFontMetrics(Canvas::TextFont()).ascent(), "5"}));
}

TEST(VectorLabelsTest, ThePdfCarriesTheLabelsAsText) {
    SmallPlane plane(1);
    const Canvas& canvas = plane.Picture();
    QTemporaryDir directory;
    const QString path = directory.filePath("labels.pdf");
    ASSERT_EQ(WriteCanvasFile(canvas.Image(), &canvas.Drawing(), canvas.Image().rect(), path,
                              PictureFormat::Pdf),
              PictureContent::Vectors);
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished();
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* label : {"-5", "-4", "4", "5"}) {
        EXPECT_TRUE(text.contains(QRegularExpression(QString("(^|\\s)%1(\\s|$)").arg(label))))
            << label << " in " << text.toStdString();
    }
}

// A canvas that could not keep its drawing is still written whole: its
// pixels inside the vector file, and the user is told.
TEST(VectorFallbackTest, AnIncompleteDrawingWritesThePixelsAndSaysSo) {
    SmallPlane plane(2);
    Canvas& canvas = plane.plot.GetCanvas();
    canvas.SetRecording(false);
    QTemporaryDir directory;
    ScriptedDialogs dialogs;
    PictureOutput output;
    dialogs.ExpectFile(
        ScriptedDialogs::Kind::SaveFile,
        FileChoice{directory.filePath("pixels"), static_cast<int>(PictureFormat::Svg)});
    output.SavePicture(canvas, SelectionFrame{}, dialogs);
    EXPECT_EQ(dialogs.informations,
              std::vector<std::string>{Cp1251ToUtf8(PixelsInVectorFileText())});
    const QImage svg = RasteriseSvg(directory.filePath("pixels.svg"), canvas.Image().size());
    EXPECT_EQ(svg, canvas.Image());
}

TEST(VectorSaveTest, TheChosenFilterGivesTheFileItsTypeAndName) {
    SmallPlane plane(1);
    QTemporaryDir directory;
    ScriptedDialogs dialogs;
    PictureOutput output;
    dialogs.ExpectFile(
        ScriptedDialogs::Kind::SaveFile,
        FileChoice{directory.filePath("plot"), static_cast<int>(PictureFormat::Svg)});
    output.SavePicture(plane.Picture(), SelectionFrame{}, dialogs);
    dialogs.ExpectFile(
        ScriptedDialogs::Kind::SaveFile,
        FileChoice{directory.filePath("plot.PDF"), static_cast<int>(PictureFormat::Pdf)});
    output.SavePicture(plane.Picture(), SelectionFrame{}, dialogs);
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"plot.PDF", "plot.svg"}));
    QFile svg(directory.filePath("plot.svg"));
    QFile pdf(directory.filePath("plot.PDF"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly) && pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
    EXPECT_TRUE(dialogs.informations.empty());
}

}  // namespace
}  // namespace kurvana
