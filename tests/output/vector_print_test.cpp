// «Печать» from the canvas's drawing: the page carries the lines and the
// labels as vectors and text at the printer's resolution, placed as the
// raster's picture is placed; a drawing that gave up prints the raster.
// Checked on PDF files with poppler's tools.
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "output/picture_output.h"
#include "output/print_port.h"
#include "pdf_printing.h"
#include "picture_checks.h"
#include "tests/support/case_name.h"
#include "tests/support/plotted_plane.h"
#include "tests/support/recording_ports.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/separator_guard.h"
#include "view/plot_view.h"
#include "view/pointer.h"

namespace kurvana {
namespace {

using kurvana::testing::PrintTo;
using testing::InkBounds;
using testing::PdfPrintPort;
using testing::RunTool;
using testing::ScriptedDialogs;

// A 240 x 200 plane with its labels, two curves and a red frame from
// (60, 30) to (170, 150).
struct FramedPlane : testing::PlottedPlane {
    // The body runs after both the base's plot and the pointer member are built, so it can draw
    // and select. The pointer takes plot by its base-class name, which works because a base is
    // constructed before the members.
    FramedPlane() : PlottedPlane(240, 200) {
        plot.DrawFunction("sin(x)*3", clBlue, 1, false);
        plot.DrawFunction("x^2/4", 0x008000, 3, false);
        pointer.StartSelection(60, 30);
        pointer.FinishSelection(170, 150);
    }
    PointerHandler pointer{plot};
};

// The images a PDF file holds, by pdfimages's list (two lines of heading).
int ImageCount(const QString& pdf) {
    // An empty list still prints its heading, so two lines give 0 and three lines give 1. Empty
    // output gives -2, so a tool that printed nothing does not pass for a page without pictures.
    const QStringList lines = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return static_cast<int>(lines.size()) - 2;
}

// The word must stand between white space or the ends of the text, so "2" is not found inside "-2"
// or "12". It goes into the pattern unescaped and must hold no characters special to a regular
// expression.
bool HasWord(const QString& text, const char* word) {
    return text.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(word)));
}

// At 72 dots per inch one pixel is one PDF point. With -singlefile the tool converts one page and
// adds no page number, which is why the file is the prefix plus ".png". A file that can't be read
// gives a null image, which the caller has to check.
QImage PageAt72(const QString& pdf) {
    const QString prefix = pdf + QStringLiteral(".page");
    RunTool(QStringLiteral("pdftoppm"), {"-r", "72", "-png", "-singlefile", pdf, prefix});
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

struct VectorPrintCase {
    const char* name;
    bool selection;
};

class VectorPrintTest : public ::testing::TestWithParam<VectorPrintCase> {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test's body from running. The plane already has
    // its frame by now, because the fixture's members are built first, so the whole-canvas case
    // has to switch the selection off.
    void SetUp() override {
        for (const char* tool : {"pdftotext", "pdfimages", "pdftoppm"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                GTEST_SKIP() << "poppler-utils are not installed";
            }
        }
        ASSERT_TRUE(directory_.isValid());
        if (!GetParam().selection) {
            plane_.pointer.Selection.active = false;
        }
    }
    // Prints through one of two overloads with the same selection: the canvas brings its drawing
    // along, the image only its pixels. A test that prints twice needs two names, or the second
    // file replaces the first. A message shown to the user fails the test.
    QString Print(const char* name, bool fromTheDrawing) {
        const QString pdf = directory_.filePath(QString::fromLatin1(name));
        PdfPrintPort printers(pdf);
        ScriptedDialogs dialogs;
        PictureOutput output;
        const Canvas& canvas = plane_.plot.GetCanvas();
        if (fromTheDrawing) {
            output.Print(canvas, plane_.pointer.Selection, printers, dialogs);
        } else {
            output.Print(canvas.Image(), plane_.pointer.Selection, printers, dialogs);
        }
        EXPECT_TRUE(dialogs.informations.empty());
        return pdf;
    }

    FramedPlane plane_;
    // The directory and the PDF files in it are deleted with the fixture, so the paths Print
    // returns are good for the length of one test.
    QTemporaryDir directory_;
};

TEST_P(VectorPrintTest, TheDrawingPrintsAsLinesAndTextWhereThePixelsWouldBe) {
    const QString vectors = Print("vectors.pdf", true);
    const QString pixels = Print("pixels.pdf", false);

    EXPECT_EQ(ImageCount(vectors), 0) << "the page holds no picture of pixels";
    EXPECT_EQ(ImageCount(pixels), 1);
    const QString text = RunTool(QStringLiteral("pdftotext"), {vectors, QStringLiteral("-")});
    // The labels next to the axes inside the frame, and outside it for the
    // whole canvas.
    for (const char* label : {"-2", "2", "-1", "1"}) {
        EXPECT_TRUE(HasWord(text, label)) << label << " in " << text.toStdString();
    }
    // The label "5" lies outside the frame, so it must be on the page of the whole canvas and
    // missing from that of the region.
    EXPECT_EQ(HasWord(text, "5"), !GetParam().selection) << text.toStdString();
    // The text is trimmed because pdftotext ends a page with a form feed even when the page has no
    // words.
    EXPECT_TRUE(
        RunTool(QStringLiteral("pdftotext"), {pixels, QStringLiteral("-")}).trimmed().isEmpty());

    const QImage vectorPage = PageAt72(vectors);
    const QImage pixelPage = PageAt72(pixels);
    ASSERT_FALSE(vectorPage.isNull());
    // The bounds below are in page pixels and compare only between pages of one size. A difference
    // of 1 allows for an edge that is smoothed differently as a vector and as a picture.
    ASSERT_EQ(vectorPage.size(), pixelPage.size());
    const QRect vectorInk = InkBounds(vectorPage);
    const QRect pixelInk = InkBounds(pixelPage);
    EXPECT_NEAR(vectorInk.left(), pixelInk.left(), 1);
    EXPECT_NEAR(vectorInk.top(), pixelInk.top(), 1);
    EXPECT_NEAR(vectorInk.right(), pixelInk.right(), 1);
    EXPECT_NEAR(vectorInk.bottom(), pixelInk.bottom(), 1);
    // This checks something in the framed case alone; for the whole canvas the second operand is
    // false and the expectation holds whatever the page shows.
    EXPECT_FALSE(testing::HasReddishPixel(vectorPage) && GetParam().selection)
        << "the frame's lines are not the region's";
}

INSTANTIATE_TEST_SUITE_P(Regions, VectorPrintTest,
                         ::testing::Values(VectorPrintCase{"WholeCanvas", false},
                                           VectorPrintCase{"FramedRegion", true}),
                         kurvana::testing::CaseName{});

TEST(VectorPrintFallbackTest, ADrawingThatGaveUpPrintsTheRaster) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    FramedPlane plane;
    plane.pointer.Selection.active = false;
    Canvas& canvas = plane.plot.GetCanvas();
    // Switching recording off makes the drawing incomplete, which the next line confirms. The same
    // canvas overload that gives a page without images in the test above must then place exactly
    // one.
    canvas.SetRecording(false);
    ASSERT_FALSE(canvas.Drawing().Complete());
    QTemporaryDir directory;
    const QString pdf = directory.filePath("page.pdf");
    PdfPrintPort printers(pdf);
    ScriptedDialogs dialogs;
    PictureOutput output;
    output.Print(canvas, plane.pointer.Selection, printers, dialogs);
    EXPECT_EQ(ImageCount(pdf), 1);
    EXPECT_TRUE(dialogs.informations.empty()) << "printing says nothing about it";
}

}  // namespace
}  // namespace kurvana
