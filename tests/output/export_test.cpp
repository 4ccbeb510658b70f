// The export command: the region it takes, the file name it writes under,
// and the JPEG it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include "output/jpeg_encoder.h"
#include "output/picture_output.h"
#include "picture_checks.h"
#include "tests/support/case_name.h"
#include "tests/support/scripted_dialogs.h"
#include "text/errors.h"

namespace kurvana {

// Failure messages show the frame's corners.
void PrintTo(const SelectionFrame& frame, std::ostream* out) {
    *out << "(" << frame.X1 << "," << frame.Y1 << ")-(" << frame.X2 << "," << frame.Y2 << ")"
         << (frame.active ? " active" : "");
}

namespace {

using testing::HasReddishPixel;
using testing::ScriptedDialogs;

// The frame's colour, strong enough that one leaked row or column of it shows in the written file.
const QRgb kRed = qRgb(255, 0, 0);

// A 400 x 300 canvas with the frame (100,100)-(200,150) drawn in solid red
// and a recognisable interior: black lines on the interior's first and last
// columns and rows, light blue on the left half, yellow on the right.
QImage FramedCanvas() {
    QImage canvas(400, 300, QImage::Format_RGB32);
    canvas.fill(qRgb(128, 128, 128));
    QPainter painter(&canvas);
    // A QRect made of two points includes both corners, so the left half covers columns 101 to 150
    // and the right one 151 to 199, 99 columns together.
    painter.fillRect(QRect(QPoint(101, 101), QPoint(150, 149)), QColor(160, 200, 255));
    painter.fillRect(QRect(QPoint(151, 101), QPoint(199, 149)), QColor(255, 230, 100));
    // Drawn after the two halves, so the black lines replace the outermost fill pixels; they make
    // a shift by one pixel visible.
    painter.fillRect(QRect(QPoint(101, 101), QPoint(101, 149)), Qt::black);
    painter.fillRect(QRect(QPoint(199, 101), QPoint(199, 149)), Qt::black);
    painter.fillRect(QRect(QPoint(101, 101), QPoint(199, 101)), Qt::black);
    painter.fillRect(QRect(QPoint(101, 149), QPoint(199, 149)), Qt::black);
    // The red lines lie on the frame's own coordinates, one pixel outside the black ones, so none
    // of them belongs to the interior.
    painter.fillRect(QRect(QPoint(100, 100), QPoint(200, 100)), QColor(kRed));
    painter.fillRect(QRect(QPoint(100, 150), QPoint(200, 150)), QColor(kRed));
    painter.fillRect(QRect(QPoint(100, 100), QPoint(100, 150)), QColor(kRed));
    painter.fillRect(QRect(QPoint(200, 100), QPoint(200, 150)), QColor(kRed));
    return canvas;
}

// SelectionFrame takes both x values before both y values, so the corners are reordered:
// Frame(100, 100, 200, 150) becomes {100, 200, 100, 150, true}.
SelectionFrame Frame(int x1, int y1, int x2, int y2) {
    return {x1, x2, y1, y2, true};
}

// The largest difference in red, green or blue at the same place in both images. The loops run
// over a's size, so b must be at least as large; callers check the sizes first or cut equal
// pieces.
int MaxChannelDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

// Brightness differences: JPEG keeps brightness at full resolution, colour
// at half, so brightness shows a one-pixel shift without the colour's blur.
int MaxLumaDifference(const QImage& a, const QImage& b) {
    // The weights add up to 1000, so white gives 255 and black 0. The light blue of the framed
    // canvas gives 194 and its yellow 222.
    auto luma = [](QRgb p) { return (299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p)) / 1000; };
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            worst = std::max(worst, std::abs(luma(a.pixel(x, y)) - luma(b.pixel(x, y))));
        }
    }
    return worst;
}

// GoogleTest makes a new fixture for each test, so the folder, the scripted answers and the path
// that output_ remembers do not pass from one test to the next.
class ExportFixture : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return directory_.filePath(name); }
    // Hidden files are listed too, so a leftover temporary would spoil the comparison; sorting by
    // name fixes the order.
    QStringList Files() const {
        return QDir(directory_.path())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The choice stands for later saves too, until it is set again. The format goes in as its
    // number, and the name as given, with no extension added.
    void Choose(const QString& name, PictureFormat format) {
        dialogs_.SetStandingChoice(FileChoice{PathOf(name), static_cast<int>(format)});
    }

    QTemporaryDir directory_;
    ScriptedDialogs dialogs_;
    PictureOutput output_;
};

// The frame's interior, exactly for PNG and within the JPEG's loss.
struct FrameCase {
    const char* name;
    PictureFormat format;
    const char* writtenName;
    int tolerance;  // of brightness, 0 to 255
};

// GoogleTest finds this overload by the argument's type and shows the file name where it would
// otherwise print the struct's bytes.
void PrintTo(const FrameCase& param, std::ostream* out) {
    *out << param.writtenName;
}

class FrameExport : public ExportFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameExport, WritesTheInteriorWithoutTheFrame) {
    const FrameCase& param = GetParam();
    const QImage canvas = FramedCanvas();
    Choose("frame", param.format);
    output_.SavePicture(canvas, Frame(100, 100, 200, 150), dialogs_);

    ASSERT_EQ(Files(), QStringList{param.writtenName});
    const QImage written(PathOf(param.writtenName));
    // The frame's lines are left out on both sides: 200 - 100 - 1 = 99 columns and 150 - 100 - 1 =
    // 49 rows.
    ASSERT_EQ(written.size(), QSize(99, 49));
    const QImage expected = canvas.copy(101, 101, 99, 49);
    EXPECT_LE(MaxLumaDifference(written, expected), param.tolerance);
    // Equal brightness can hide a change of colour, so the lossless case compares whole pixels as
    // well. The conversion is needed because QImage equality also compares the formats.
    if (param.tolerance == 0) {
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected);
    }
    // One column or row off gives a difference of about 200.
    EXPECT_GT(MaxLumaDifference(written, canvas.copy(102, 101, 99, 49)), 150);
    // One row up, the light blue of canvas row 102 meets the black of row 101, a difference of 194
    // before any JPEG loss.
    EXPECT_GT(MaxLumaDifference(written, canvas.copy(101, 100, 99, 49)), 150);
    EXPECT_FALSE(HasReddishPixel(written));
    EXPECT_TRUE(dialogs_.informations.empty());
}

// The 40 allowed for JPEG loss is well below the 150 that a shifted picture must exceed, so loss
// is not mistaken for a shift.
INSTANTIATE_TEST_SUITE_P(Formats, FrameExport,
                         ::testing::Values(FrameCase{"Jpeg", PictureFormat::Jpeg, "frame.jpg", 40},
                                           FrameCase{"Png", PictureFormat::Png, "frame.png", 0}),
                         kurvana::testing::CaseName{});

TEST_F(ExportFixture, AsksOnceWithEveryPictureFilterAndRemembersTheChosenName) {
    const QImage canvas = FramedCanvas();
    Choose("first", PictureFormat::Jpeg);
    output_.SavePicture(canvas, SelectionFrame{}, dialogs_);
    dialogs_.SetStandingChoice(std::nullopt);  // the user cancels the second time
    output_.SavePicture(canvas, SelectionFrame{}, dialogs_);

    ASSERT_EQ(dialogs_.requests.size(), 2u);
    const FileDialogRequest& first = dialogs_.requests[0];
    EXPECT_EQ(first.filters, QStringList({QString::fromUtf8("Изображение JPEG (*.jpg)"),
                                          QString::fromUtf8("Изображение PNG (*.png)"),
                                          QString::fromUtf8("Рисунок SVG (*.svg)"),
                                          QString::fromUtf8("Документ PDF (*.pdf)")}));
    EXPECT_TRUE(first.confirmOverwrite);
    EXPECT_FALSE(first.mustExist);
    EXPECT_TRUE(first.initialPath.isEmpty());
    // The second dialog starts from the name as it was chosen, not from "first.jpg", the name of
    // the written file. Cancelling leaves the remembered path as it was.
    EXPECT_EQ(dialogs_.requests[1].initialPath, PathOf("first"));
    EXPECT_EQ(output_.LastChosenPath(), PathOf("first"));
    EXPECT_EQ(Files(), QStringList{"first.jpg"});
}

// Reads the file's header byte by byte, since the decoded image would not tell baseline from
// progressive or show the tables used.
TEST_F(ExportFixture, FullCanvasIsABaselineColourJpegOfItsSize) {
    QImage canvas(2000, 2000, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    // The temporary painter ends with this statement, so nothing is still painting on the canvas
    // when it is saved.
    QPainter(&canvas).fillRect(0, 0, 1000, 1000, QColor(20, 120, 40));
    Choose("whole", PictureFormat::Jpeg);
    // These corners would give 99 x 49 pixels, but the frame is not active, so they must be
    // ignored.
    output_.SavePicture(canvas, SelectionFrame{100, 200, 100, 150, false}, dialogs_);

    QFile file(PathOf("whole.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    ASSERT_GT(data.size(), 4);
    ASSERT_EQ(static_cast<unsigned char>(data[0]), 0xFF);
    ASSERT_EQ(static_cast<unsigned char>(data[1]), 0xD8);

    // Walk the segments up to the start of the scan.
    auto byteAt = [&](qsizetype i) { return static_cast<unsigned char>(data.at(i)); };
    bool baseline = false;
    bool progressive = false;
    int components = 0;
    int width = 0;
    int height = 0;
    std::vector<int> lumaTable;
    std::vector<int> sampling;      // per component, horizontal << 4 | vertical
    std::vector<int> dcLumaCounts;  // codes per length 1..16
    bool jfif = false;
    qsizetype at = 2;
    // A segment starts with FF, a marker byte and a two-byte length, hence the four bytes needed.
    // DA starts the scan, whose compressed data is not divided into such segments.
    while (at + 4 <= data.size() && byteAt(at) == 0xFF && byteAt(at + 1) != 0xDA) {
        const unsigned char marker = byteAt(at + 1);
        // Stored high byte first; it counts its own two bytes but not the two of the marker.
        const int length = byteAt(at + 2) << 8 | byteAt(at + 3);
        const qsizetype body = at + 4;
        ASSERT_LE(at + 2 + length, data.size());
        // The baseline frame header: one byte of sample precision, then height, width and the
        // number of components, then three bytes for each component, the second being its
        // sampling. The bytes 07 D0 give 7 * 256 + 208 = 2000.
        if (marker == 0xC0) {
            baseline = true;
            height = byteAt(body + 1) << 8 | byteAt(body + 2);
            width = byteAt(body + 3) << 8 | byteAt(body + 4);
            components = byteAt(body + 5);
            for (int k = 0; k < components; ++k) {
                sampling.push_back(byteAt(body + 7 + 3 * k));
            }
        } else if (marker == 0xC2) {
            progressive = true;
        } else if (marker == 0xE0) {
            // Five bytes are compared because the identifier includes its closing zero.
            jfif = data.mid(body, 5) == QByteArray("JFIF", 5);
        } else if (marker == 0xC4 && byteAt(body) == 0x00) {  // DC table 0
            for (int i = 0; i < 16; ++i) {
                dcLumaCounts.push_back(byteAt(body + 1 + i));
            }
        } else if (marker == 0xDB && byteAt(body) == 0x00) {  // 8-bit table 0
            for (int i = 0; i < 4; ++i) {
                lumaTable.push_back(byteAt(body + 1 + i));
            }
        }
        // Steps over the marker and the segment: a length of 16 at offset 2 leads to 2 + 2 + 16 =
        // 20.
        at += 2 + length;
    }
    EXPECT_TRUE(baseline);
    EXPECT_FALSE(progressive);
    EXPECT_EQ(components, 3);
    EXPECT_EQ(width, 2000);
    EXPECT_EQ(height, 2000);
    // The first luminance quantizers of the standard table at quality 90
    // (75 would give 8 6 6 7, 95 would give 2 1 1 1).
    EXPECT_EQ(lumaTable, std::vector<int>({3, 2, 2, 3}));
    // The library's defaults: a JFIF header, YCbCr with the colour halved in
    // both directions, and the standard Huffman tables (not optimized ones).
    EXPECT_TRUE(jfif);
    // Brightness has two samples each way and the two colour components one, so 2 x 2 pixels share
    // one colour sample.
    EXPECT_EQ(sampling, std::vector<int>({0x22, 0x11, 0x11}));
    EXPECT_EQ(dcLumaCounts, std::vector<int>({0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));

    const QImage decoded(PathOf("whole.jpg"));
    // Both squares lie in a flat area, green below 1000 and white from there on, so no blur from
    // an edge enters the allowance of 8.
    EXPECT_LE(MaxChannelDifference(decoded.copy(400, 400, 20, 20), canvas.copy(400, 400, 20, 20)),
              8);
    EXPECT_LE(
        MaxChannelDifference(decoded.copy(1500, 1500, 20, 20), canvas.copy(1500, 1500, 20, 20)), 8);
}

TEST_F(ExportFixture, RegionPixelsOutsideTheCanvasAreWhite) {
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(qRgb(10, 60, 200));
    // Corners above-left and below-right of the canvas.
    for (const SelectionFrame& frame : {Frame(-10, -10, 20, 20), Frame(90, 80, 120, 130)}) {
        SCOPED_TRACE(::testing::Message() << frame.X1 << "," << frame.Y1);
        // X1 differs between the frames, so each gets its own file, region-10.png and
        // region90.png.
        const std::string name = "region" + std::to_string(frame.X1) + ".png";
        Choose(QString::fromStdString(name), PictureFormat::Png);
        output_.SavePicture(canvas, frame, dialogs_);
        const QImage written(PathOf(QString::fromStdString(name)));
        ASSERT_EQ(written.size(), QSize(frame.X2 - frame.X1 - 1, frame.Y2 - frame.Y1 - 1));
        int mismatches = 0;
        for (int y = 0; y < written.height(); ++y) {
            for (int x = 0; x < written.width(); ++x) {
                // The interior starts one pixel after the corner: with X1 = -10, written column 0
                // is canvas column -9, and column 9 is the first that lies on the canvas.
                const int column = frame.X1 + 1 + x;
                const int row = frame.Y1 + 1 + y;
                const bool inside = column >= 0 && column < 100 && row >= 0 && row < 100;
                const QRgb expected = inside ? qRgb(10, 60, 200) : qRgb(255, 255, 255);
                // Counting the mismatches gives one failure message for a wrong region, not one
                // for each pixel.
                mismatches += written.pixel(x, y) != expected;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// Frames whose interior holds no pixel: a line, a two-pixel-wide frame, and
// corners out of order after a press whose release never came.
class EmptyInterior : public ExportFixture, public ::testing::WithParamInterface<SelectionFrame> {};

// A choice is ready, so the missing file cannot come from a cancelled dialog; the empty request
// list shows that the frame is checked before a dialog opens.
TEST_P(EmptyInterior, ShowsTheBoxAndWritesNothing) {
    Choose("empty", PictureFormat::Jpeg);
    output_.SavePicture(FramedCanvas(), GetParam(), dialogs_);
    EXPECT_EQ(dialogs_.informations, std::vector<std::string>{"Выделенная область пуста."});
    EXPECT_TRUE(dialogs_.requests.empty());
    EXPECT_TRUE(Files().isEmpty());
}

// "x 100 to 100 y 100 to 200"
std::string FrameName(const SelectionFrame& frame) {
    return "x " + std::to_string(frame.X1) + " to " + std::to_string(frame.X2) + " y " +
           std::to_string(frame.Y1) + " to " + std::to_string(frame.Y2);
}

// The fields run x1, x2, y1, y2. The short side of the first two is 100 - 100 - 1 = -1, of the
// next two 0, and of the reversed ones -51 and -61, so a check for zero alone would not do.
INSTANTIATE_TEST_SUITE_P(Frames, EmptyInterior,
                         ::testing::Values(SelectionFrame{100, 100, 100, 200, true},
                                           SelectionFrame{100, 200, 150, 150, true},
                                           SelectionFrame{100, 101, 100, 200, true},
                                           SelectionFrame{100, 200, 100, 101, true},
                                           SelectionFrame{150, 100, 100, 200, true},
                                           SelectionFrame{100, 200, 180, 120, true}),
                         kurvana::testing::CaseName{FrameName});

// The interior is 102 - 100 - 1 = 1 pixel each way.
TEST_F(ExportFixture, SmallestFrameWritesOnePixel) {
    Choose("dot.png", PictureFormat::Png);
    output_.SavePicture(FramedCanvas(), Frame(100, 100, 102, 102), dialogs_);
    const QImage written(PathOf("dot.png"));
    ASSERT_EQ(written.size(), QSize(1, 1));
    EXPECT_EQ(written.pixel(0, 0), qRgb(0, 0, 0));  // canvas pixel (101, 101)
}

// Only the end of the file name counts, dot included: "graphjpg" and a folder called "a.jpg" do
// not pass for an extension. JPEG accepts both .jpg and .jpeg.
TEST(PictureFileName, KeepsTheFormatsExtensionInAnyCaseElseAppendsIt) {
    const std::vector<std::tuple<const char*, PictureFormat, const char*>> cases = {
        {"graph", PictureFormat::Jpeg, "graph.jpg"},
        {"graph.jpg", PictureFormat::Jpeg, "graph.jpg"},
        {"graph.JPG", PictureFormat::Jpeg, "graph.JPG"},
        {"graph.Jpg", PictureFormat::Jpeg, "graph.Jpg"},
        {"graph.jpeg", PictureFormat::Jpeg, "graph.jpeg"},
        {"graph.JPEG", PictureFormat::Jpeg, "graph.JPEG"},
        {"graph.png", PictureFormat::Jpeg, "graph.png.jpg"},
        {"graphjpg", PictureFormat::Jpeg, "graphjpg.jpg"},
        {"graph.jpg.bak", PictureFormat::Jpeg, "graph.jpg.bak.jpg"},
        {"/tmp/a.jpg/график", PictureFormat::Jpeg, "/tmp/a.jpg/график.jpg"},
        {"graph", PictureFormat::Png, "graph.png"},
        {"graph.png", PictureFormat::Png, "graph.png"},
        {"graph.PNG", PictureFormat::Png, "graph.PNG"},
        {"graph.jpg", PictureFormat::Png, "graph.jpg.png"},
        {"graph.jpeg", PictureFormat::Png, "graph.jpeg.png"},
        {"graph", PictureFormat::Svg, "graph.svg"},
        {"graph.svg", PictureFormat::Svg, "graph.svg"},
        {"graph.SvG", PictureFormat::Svg, "graph.SvG"},
        {"graph.png", PictureFormat::Svg, "graph.png.svg"},
        {"graph.svgz", PictureFormat::Svg, "graph.svgz.svg"},
        {"graph", PictureFormat::Pdf, "graph.pdf"},
        {"graph.PDF", PictureFormat::Pdf, "graph.PDF"},
        {"graph.svg", PictureFormat::Pdf, "graph.svg.pdf"},
        {"/tmp/a.pdf/график", PictureFormat::Pdf, "/tmp/a.pdf/график.pdf"},
        {"graph.pdf", PictureFormat::Jpeg, "graph.pdf.jpg"},
    };
    for (const auto& [chosen, format, expected] : cases) {
        EXPECT_EQ(PictureFileName(QString::fromUtf8(chosen), format), QString::fromUtf8(expected))
            << chosen;
    }
}

// With "graph" chosen, the dialog cannot know that graph.jpg will be written, so the question
// about replacing it has to come from the export.
TEST_F(ExportFixture, AsksBeforeReplacingAFileUnderTheExtendedName) {
    const QImage canvas = FramedCanvas();
    // ASSERT_TRUE returns from the function it stands in without a value, so this lambda must
    // return void.
    auto writeOld = [&] {
        QFile old(PathOf("graph.jpg"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    };
    auto contents = [&] {
        QFile file(PathOf("graph.jpg"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    writeOld();

    Choose("graph", PictureFormat::Jpeg);
    dialogs_.SetStandingAnswer(ScriptedDialogs::Kind::YesNo, Answer::No);
    output_.SavePicture(canvas, SelectionFrame{}, dialogs_);
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked[0], "graph.jpg уже существует.\nХотите заменить его?");
    EXPECT_EQ(contents(), QByteArray("old picture"));

    // The choice "graph" still stands; only the answer changes.
    dialogs_.SetStandingAnswer(ScriptedDialogs::Kind::YesNo, Answer::Yes);
    output_.SavePicture(canvas, SelectionFrame{}, dialogs_);
    // The old text is no picture and would load as an empty image, so the matching size shows that
    // the file was replaced.
    EXPECT_EQ(QImage(PathOf("graph.jpg")).size(), canvas.size());

    // The dialog itself asked about the name it returned.
    writeOld();
    Choose("graph.jpg", PictureFormat::Jpeg);
    output_.SavePicture(canvas, SelectionFrame{}, dialogs_);
    // Still the two questions from the saves above, one answered No and one Yes.
    EXPECT_EQ(dialogs_.asked.size(), 2u);
    EXPECT_EQ(QImage(PathOf("graph.jpg")).size(), canvas.size());
    EXPECT_EQ(Files(), QStringList{"graph.jpg"});
}

TEST_F(ExportFixture, EncoderFailureLeavesTheExistingFileIntact) {
    {
        // The block closes the file, so the old contents are written out before the export starts.
        QFile old(PathOf("wide.jpg"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    // Wider than the JPEG format allows.
    QImage canvas(65501, 2, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    Choose("wide.jpg", PictureFormat::Jpeg);
    try {
        output_.SavePicture(canvas, SelectionFrame{}, dialogs_);
        FAIL() << "no error";
    } catch (const InOutError& error) {
        // A search from position 0 backwards can match only at the start, so the prefix is fixed
        // and the error number left open.
        EXPECT_EQ(std::string(error.what()).rfind("JPEG error #", 0), 0u) << error.what();
    }
    EXPECT_EQ(Files(), QStringList{"wide.jpg"});
    QFile file(PathOf("wide.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old picture"));
}

TEST(EncodeJpeg, DecodesBackToThePicture) {
    // Other formats than the canvas's own are converted first.
    QImage picture(64, 32, QImage::Format_ARGB32);
    // qRgb sets full opacity, so losing the alpha channel in the JPEG changes no colour.
    picture.fill(qRgb(200, 40, 90));
    const QImage decoded = QImage::fromData(EncodeJpeg(picture), "JPEG");
    ASSERT_EQ(decoded.size(), picture.size());
    EXPECT_LE(MaxChannelDifference(decoded, picture), 8);
}

}  // namespace
}  // namespace kurvana
