// The legend of an exported or printed picture: in the top-left corner of
// what is taken out, one row per function with its line and its text; as
// pixels in JPEG, PNG and print, as vector lines and text in SVG and PDF;
// and nowhere, to the byte, unless it is chosen.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "output/legend.h"
#include "output/picture_output.h"
#include "output/print_port.h"
#include "picture_checks.h"
#include "tests/support/case_name.h"
#include "tests/support/recording_ports.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/separator_guard.h"
#include "text/codepage.h"
#include "view/grid_settings.h"
#include "view/plot_view.h"

namespace kurvana {
namespace {

using kurvana::testing::PrintTo;
using testing::CountColour;
using testing::IsColour;
using testing::ScriptedDialogs;

constexpr Color kBlue = 0xFF0000;  // 0x00BBGGRR

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(LegendRowsTest, OneRowPerShownEntryInTableOrderAsTheListShowsIt) {
    FunctionTable table;
    testing::RecordingList list;
    EXPECT_TRUE(LegendRows(table).empty());
    AddFunction(table, list, "first", "x^2", clRed, 3);
    AddFunction(table, list, "second", "sin(x)", kBlue, 1);
    AddFunction(table, list, "third", "1/x", clBlack, 20);
    table.Hidden[1] = true;
    const std::vector<LegendRow> rows = LegendRows(table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, list.lines[0]);
    EXPECT_EQ(rows[0].text, "y=x^2");
    EXPECT_EQ(rows[0].color, clRed);
    EXPECT_EQ(rows[0].width, 3);
    EXPECT_EQ(rows[1].text, "y=1/x");
    EXPECT_EQ(rows[1].color, clBlack);
    EXPECT_EQ(rows[1].width, 20);
}

// A plane of 400 x 300 pixels with a red curve 3 pixels wide and a blue one,
// and the legend rows of the two.
class LegendTest : public ::testing::Test {
protected:
    LegendTest() {
        view.PoleWidth = 400;
        view.PoleHeight = 300;
        plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
    }
    void Curves() {
        plot.DrawFunction("x^2", clRed, 3, false);
        plot.DrawFunction("sin(x)", kBlue, 1, false);
    }
    const Canvas& Picture() const { return plot.GetCanvas(); }

    // Saves through the command, the dialog answering with the name, the
    // format and the legend box as given.
    QString Save(const char* name, PictureFormat format, bool legend,
                 const std::vector<LegendRow>& rows, SelectionFrame selection = {}) {
        ScriptedDialogs dialogs;
        const QString path = directory.filePath(QString::fromLatin1(name));
        dialogs.ExpectFile(
            ScriptedDialogs::Kind::SaveFile,
            FileChoice{.path = path, .filterIndex = static_cast<int>(format), .legend = legend});
        PictureOutput output;
        output.SavePicture(Picture(), selection, dialogs, rows);
        EXPECT_TRUE(dialogs.AllAnswered());
        EXPECT_EQ(dialogs.requests.back().offerLegend, !rows.empty());
        return path;
    }

    static QString PdfText(const QString& path) {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    testing::SeparatorGuard separator{'.'};
    ViewState view;
    GridSettings grid;
    FunctionTable table;
    testing::RecordingStatus status;
    PlotView plot{view, grid, table, status};
    const std::vector<LegendRow> rows{{"y=x^2", clRed, 3}, {"y=sin(x)", kBlue, 1}};
    QTemporaryDir directory;
};

TEST_F(LegendTest, ThePngShowsABorderedBoxWithEachRowsColourInTheCorner) {
    Curves();
    const QImage before = Picture().Image().copy();
    const QImage png(Save("legend.png", PictureFormat::Png, true, rows));
    EXPECT_EQ(Picture().Image(), before) << "the canvas itself has no legend";
    ASSERT_EQ(png.size(), QSize(400, 300));
    const QRect box = LegendBox(rows, QPoint(0, 0));
    ASSERT_GT(box.width(), 40);
    EXPECT_EQ(box.topLeft(), QPoint(8, 8));

    for (const QPoint corner :
         {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        EXPECT_TRUE(IsColour(png.pixel(corner), clBlack)) << corner.x() << "," << corner.y();
    }
    // Each row's line in its colour, the red one above the blue one, and the
    // rest of the inside white but for the texts (black).
    const QRect inside = box.adjusted(1, 1, -1, -1);
    const QRect upper(inside.left(), inside.top(), inside.width(), inside.height() / 2);
    const QRect lower(inside.left(), upper.bottom() + 1, inside.width(), inside.height() / 2);
    EXPECT_GT(CountColour(png, upper, clRed), 30);
    EXPECT_EQ(CountColour(png, lower, clRed), 0);
    EXPECT_GT(CountColour(png, lower, kBlue), 10);
    EXPECT_EQ(CountColour(png, upper, kBlue), 0);
    EXPECT_GT(CountColour(png, inside, clBlack), 20) << "the texts";

    // Outside the box the picture is the canvas.
    QImage outside = png.convertToFormat(QImage::Format_RGB32);
    QImage canvas = Picture().Image().copy();
    for (QImage* image : {&outside, &canvas}) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                image->setPixel(x, y, 0);
            }
        }
    }
    EXPECT_EQ(outside, canvas);
}

TEST_F(LegendTest, TheSvgAndThePdfHoldTheRowsAsLinesAndText) {
    // No curve on the plane: red and blue come from the legend alone.
    const QByteArray svg = FileBytes(Save("legend.svg", PictureFormat::Svg, true, rows));
    EXPECT_TRUE(svg.contains(">y=x^2<")) << svg.toStdString();
    EXPECT_TRUE(svg.contains(">y=sin(x)<"));
    EXPECT_TRUE(svg.contains("stroke=\"#ff0000\" stroke-width=\"3\""));
    EXPECT_TRUE(svg.contains("stroke=\"#0000ff\""));
    EXPECT_FALSE(svg.contains("<image")) << "vectors, not pixels";

    const QString pdf = Save("legend.pdf", PictureFormat::Pdf, true, rows);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("y=sin(x)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("y=x^2"))) << text.toStdString();
}

struct FormatCase {
    const char* name;
    PictureFormat format;
    const char* extension;
};

class UnchosenLegendTest : public LegendTest, public ::testing::WithParamInterface<FormatCase> {};

// PDF files differ in their creation time alone.
QByteArray WithoutCreationDate(QByteArray bytes) {
    static const QRegularExpression date(QStringLiteral("/CreationDate \\([^)]*\\)"));
    return QString::fromLatin1(bytes).remove(date).toLatin1();
}

TEST_P(UnchosenLegendTest, AnOfferedLegendLeftClearWritesTheFileAsWithoutIt) {
    const FormatCase& c = GetParam();
    Curves();
    const std::string plain = std::string("plain") + c.extension;
    const std::string offered = std::string("offered") + c.extension;
    const std::string chosen = std::string("chosen") + c.extension;
    const QByteArray without = FileBytes(Save(plain.c_str(), c.format, false, {}));
    const QByteArray cleared = FileBytes(Save(offered.c_str(), c.format, false, rows));
    const QByteArray with = FileBytes(Save(chosen.c_str(), c.format, true, rows));
    EXPECT_EQ(WithoutCreationDate(cleared), WithoutCreationDate(without));
    EXPECT_NE(WithoutCreationDate(with), WithoutCreationDate(without));
    // Ticked with no row to show (every function hidden), nothing is added.
    const std::string none = std::string("none") + c.extension;
    const QByteArray empty = FileBytes(Save(none.c_str(), c.format, true, {}));
    EXPECT_EQ(WithoutCreationDate(empty), WithoutCreationDate(without));
}

INSTANTIATE_TEST_SUITE_P(Formats, UnchosenLegendTest,
                         ::testing::Values(FormatCase{"Jpeg", PictureFormat::Jpeg, ".jpg"},
                                           FormatCase{"Png", PictureFormat::Png, ".png"},
                                           FormatCase{"Svg", PictureFormat::Svg, ".svg"},
                                           FormatCase{"Pdf", PictureFormat::Pdf, ".pdf"}),
                         testing::CaseName{});

struct LegendRegionCase {
    const char* name;
    SelectionFrame selection;
    QPoint corner;  // of the legend, in the written picture
};

class LegendRegionTest : public LegendTest,
                         public ::testing::WithParamInterface<LegendRegionCase> {};

TEST_P(LegendRegionTest, TheLegendSitsInTheCornerOfWhatIsTakenOut) {
    const LegendRegionCase& c = GetParam();
    const QImage png(Save("region.png", PictureFormat::Png, true, rows, c.selection));
    const QRect box = LegendBox(rows, c.corner);
    EXPECT_TRUE(IsColour(png.pixel(box.topLeft()), clBlack));
    EXPECT_TRUE(IsColour(png.pixel(box.bottomRight()), clBlack));
    EXPECT_GT(CountColour(png, box, clRed), 30);
    EXPECT_TRUE(IsColour(png.pixel(box.topLeft() - QPoint(1, 1)), clWhite));
}

INSTANTIATE_TEST_SUITE_P(
    Regions, LegendRegionTest,
    ::testing::Values(LegendRegionCase{"Frame", SelectionFrame{50, 350, 40, 290, true},
                                       QPoint(0, 0)},
                      // The frame's corner lies left of and above the canvas: the legend
                      // goes to the corner of the canvas's part of the region.
                      LegendRegionCase{"BeyondTheCanvas", SelectionFrame{-31, 300, -21, 250, true},
                                       QPoint(30, 20)}),
    testing::CaseName{});

TEST_F(LegendTest, ABarePictureKeepsItsPixelsInAVectorFile) {
    ScriptedDialogs dialogs;
    const QString path = directory.filePath("bare.svg");
    dialogs.ExpectFile(
        ScriptedDialogs::Kind::SaveFile,
        FileChoice{
            .path = path, .filterIndex = static_cast<int>(PictureFormat::Svg), .legend = true});
    PictureOutput output;
    output.SavePicture(Picture().Image(), SelectionFrame{}, dialogs, rows);
    const QByteArray svg = FileBytes(path);
    EXPECT_TRUE(svg.contains("<image"));
    EXPECT_TRUE(dialogs.informations.empty());
}

// Answers the print dialog with a PDF file as the printer and the legend
// box as the test says.
class LegendPrintPort : public PrintPort {
public:
    LegendPrintPort(QString path, bool legend) : path_(std::move(path)), legend_(legend) {}
    bool RunPrintDialog(QPrinter&) override {
        ADD_FAILURE() << "the dialog without the legend box";
        return false;
    }
    std::optional<PrintChoice> RunPrintDialogOfferingLegend(QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path_);
        return PrintChoice{legend_};
    }

private:
    QString path_;
    bool legend_;
};

TEST_F(LegendTest, APrintedPageShowsTheLegendOnlyWhenChosen) {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    const auto page = [&](bool legend) {
        const QString pdf = directory.filePath(legend ? "with.pdf" : "without.pdf");
        LegendPrintPort printers(pdf, legend);
        ScriptedDialogs dialogs;
        PictureOutput output;
        output.Print(Picture().Image(), SelectionFrame{}, printers, dialogs, rows);
        const QString stem = pdf + QStringLiteral(".page");
        QProcess::execute(pdftoppm, {"-r", "36", "-png", "-singlefile", pdf, stem});
        return QImage(stem + QStringLiteral(".png"));
    };
    const QImage without = page(false);
    const QImage with = page(true);
    ASSERT_FALSE(with.isNull());
    EXPECT_FALSE(testing::HasReddishPixel(without));
    EXPECT_TRUE(testing::HasReddishPixel(with));
}

}  // namespace
}  // namespace kurvana
