// Printing one page through QPrinter, checked on a PDF file with poppler's
// tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include <QFile>
#include <QImage>
#include <QPainter>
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
#include "tests/support/scripted_dialogs.h"

namespace kurvana {
namespace {

using kurvana::testing::PrintTo;

using testing::HasReddishPixel;
using testing::InkBounds;
using testing::PdfPrintPort;
using testing::RunTool;
using testing::ScriptedDialogs;

// Prints dark test canvases through PictureOutput into a PDF and checks the result from outside,
// by reading the file with pdfinfo and rasterising it with pdftoppm. Each parameterised case gives
// a canvas, a frame and the size of the part expected on paper; the test works out where that part
// should lie in the port's printable area and compares it with the ink found. The remaining tests
// cover a cancelled dialog, a frame with nothing inside, a printer that cannot start, and the
// fitting arithmetic alone.
struct PrintCase {
    const char* name;
    QSize canvasSize;
    // The values are given in the order X1, X2, Y1, Y2, so both horizontal bounds come first.
    SelectionFrame selection;
    // Size of the part that should be printed: the frame's interior without its border, e.g. 200 -
    // 100 - 1 = 99 by 150 - 100 - 1 = 49, or the whole canvas when the frame is inactive.
    QSize pictureSize;
};

class PrintToPdf : public ::testing::TestWithParam<PrintCase> {};

// A dark picture inside a red frame on a grey canvas: only the picture may
// reach the page.
QImage CanvasFor(const PrintCase& param) {
    QImage canvas(param.canvasSize, QImage::Format_RGB32);
    canvas.fill(qRgb(0, 0, 150));
    const SelectionFrame& frame = param.selection;
    if (frame.active) {
        canvas.fill(qRgb(128, 128, 128));
        // The painter lives only in this block, so painting on the image has ended before the
        // image is returned.
        QPainter painter(&canvas);
        // A QRect built from two points includes both corners, so red covers the border pixels
        // themselves and the next fill, one pixel in on each side, leaves a red line one pixel
        // wide.
        painter.fillRect(QRect(QPoint(frame.X1, frame.Y1), QPoint(frame.X2, frame.Y2)), Qt::red);
        painter.fillRect(
            QRect(QPoint(frame.X1 + 1, frame.Y1 + 1), QPoint(frame.X2 - 1, frame.Y2 - 1)),
            QColor(0, 0, 150));
    }
    return canvas;
}

TEST_P(PrintToPdf, OnePageWithThePictureAtItsProportions) {
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdfinfo.isEmpty() || pdftoppm.isEmpty()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    const PrintCase& param = GetParam();
    QTemporaryDir directory;
    const QString pdf = directory.filePath("page.pdf");
    PdfPrintPort printers(pdf);
    ScriptedDialogs dialogs;
    PictureOutput output;
    output.Print(CanvasFor(param), param.selection, printers, dialogs);

    EXPECT_EQ(printers.calls, 1);
    EXPECT_EQ(printers.copies, 1);
    EXPECT_TRUE(printers.docName.isEmpty());
    EXPECT_TRUE(dialogs.informations.empty());

    const QString info = RunTool(pdfinfo, {pdf});
    ASSERT_FALSE(info.isEmpty()) << "pdfinfo failed";
    // pdfinfo prints one field per line, so the multiline option is needed for ^ and $ to match at
    // line ends inside the output.
    EXPECT_TRUE(
        info.contains(QRegularExpression("^Pages:\\s+1$", QRegularExpression::MultilineOption)))
        << info.toStdString();
    EXPECT_TRUE(
        info.contains(QRegularExpression("^Title:\\s*$", QRegularExpression::MultilineOption)))
        << "the job has a title: " << info.toStdString();

    // At 72 dots per inch one pixel is one point.
    const QString prefix = directory.filePath("page");
    // With -singlefile no page number is added to the name, so the image is exactly the prefix
    // plus ".png".
    RunTool(pdftoppm, {"-r", "72", "-png", "-singlefile", pdf, prefix});
    const QImage page(prefix + ".png");
    ASSERT_FALSE(page.isNull()) << "pdftoppm failed";

    const QRectF area = printers.printableArea;
    // The smaller ratio lets both sides fit; the larger one would push the other side off the
    // page.
    const double scale = std::min(area.width() / param.pictureSize.width(),
                                  area.height() / param.pictureSize.height());
    const QRectF expected(area.topLeft(), QSizeF(param.pictureSize) * scale);
    const QRect ink = InkBounds(page);
    EXPECT_NEAR(ink.left(), expected.left(), 1.5);
    EXPECT_NEAR(ink.top(), expected.top(), 1.5);
    // QRect::right() is the last pixel inside, while QRectF::right() is left plus width, hence the
    // + 1 here and for the bottom.
    EXPECT_NEAR(ink.right() + 1, expected.right(), 1.5);
    EXPECT_NEAR(ink.bottom() + 1, expected.bottom(), 1.5);
    EXPECT_FALSE(HasReddishPixel(page));
}

// The second case carries frame coordinates too, but its frame is inactive, so the whole 200 by
// 500 canvas is expected.
INSTANTIATE_TEST_SUITE_P(Pictures, PrintToPdf,
                         ::testing::Values(
                             // Wider than the page: fills the printable width.
                             PrintCase{"Frame", QSize(400, 300),
                                       SelectionFrame{100, 200, 100, 150, true}, QSize(99, 49)},
                             // Taller than the page: fills the printable height.
                             PrintCase{"TallCanvas", QSize(200, 500),
                                       SelectionFrame{100, 200, 100, 150, false}, QSize(200, 500)}),
                         kurvana::testing::CaseName{});

TEST(Print, CancelledDialogAndEmptyInteriorPrintNothing) {
    QTemporaryDir directory;
    const QString pdf = directory.filePath("page.pdf");
    QImage canvas(300, 300, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    PictureOutput output;

    PdfPrintPort cancelling(pdf, false);
    ScriptedDialogs dialogs;
    output.Print(canvas, SelectionFrame{}, cancelling, dialogs);
    // The port is asked once even though the answer is a refusal, and cancelling shows no message.
    EXPECT_EQ(cancelling.calls, 1);
    EXPECT_TRUE(dialogs.informations.empty());

    PdfPrintPort accepting(pdf);
    // The interior is 101 - 100 - 1 = 0 pixels wide, so the printer must not be asked at all. The
    // dialogs object is shared with the cancelled run, which left it empty, so exactly one message
    // is expected.
    output.Print(canvas, SelectionFrame{100, 101, 100, 200, true}, accepting, dialogs);
    EXPECT_EQ(accepting.calls, 0);
    EXPECT_EQ(dialogs.informations, std::vector<std::string>{"Выделенная область пуста."});
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(Print, PrinterThatCannotStartIsAnError) {
    QTemporaryDir directory;
    // The "missing" subfolder is never created, so the PDF cannot be opened for writing.
    PdfPrintPort printers(directory.filePath("missing/page.pdf"));
    ScriptedDialogs dialogs;
    QImage canvas(50, 50, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    PictureOutput output;
    EXPECT_THROW(output.Print(canvas, SelectionFrame{}, printers, dialogs), PrintError);
}

TEST(FitTopLeft, LargestProportionalRectangleAtTheCorner) {
    // The width limits here: 1000 / 99 is below 1000 / 49, and 49 * 1000 / 99 = 494.9 rounds to
    // 495.
    EXPECT_EQ(FitTopLeft(QSize(99, 49), QSize(1000, 1000)), QRect(0, 0, 1000, 495));
    // The height limits here: 1000 / 400 = 2.5, so the width is 50 * 2.5 = 125.
    EXPECT_EQ(FitTopLeft(QSize(50, 400), QSize(800, 1000)), QRect(0, 0, 125, 1000));
    EXPECT_EQ(FitTopLeft(QSize(200, 100), QSize(400, 200)), QRect(0, 0, 400, 200));
    EXPECT_EQ(FitTopLeft(QSize(2000, 2000), QSize(9000, 13000)), QRect(0, 0, 9000, 9000));
}

}  // namespace
}  // namespace kurvana
