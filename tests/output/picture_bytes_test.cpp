// The raster files hold exactly the canvas's pixels: a JPEG file is byte for
// byte what the reference encoder cjpeg writes with "-quality 90 -baseline"
// for the same pixels, and a PNG file decodes to the very pixels, for a
// table of pictures: planes drawn by the plot itself (empty, and a full list
// of 257 curves), regions of them (a frame's interior, one reaching beyond
// the canvas, a single pixel), pictures of 2, 4, 16, 256 and 257 colours
// (every way a PNG file holds them), noise of odd sizes, and the largest
// canvas where the machine has the memory for it. The planes are written
// from the raster and, band by band, from their drawing.
#include <gtest/gtest.h>
#include <sched.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include "function_list/function_table.h"
#include "output/jpeg_encoder.h"
#include "output/picture_output.h"
#include "output/png_encoder.h"
#include "raster/banded_drawing.h"
#include "tests/support/case_name.h"
#include "tests/support/plotted_plane.h"
#include "tests/support/recording_ports.h"
#include "tests/support/separator_guard.h"
#include "view/plot_view.h"

namespace kurvana {
namespace {

using kurvana::testing::PrintTo;

enum class Source {
    EmptyPlane,
    FullList,
    TwoColours,
    FourColours,
    SixteenColours,
    ManyColours,
    TooManyColours,
    Noise,
    OddNoise,
    LargestFullList
};

// A plane drawn by the plot: the axes and grid, and the given number of
// curves in several colours and widths 1 to 3.
struct Plane : testing::PlottedPlane {
    Plane(int width, int height, int functions) : PlottedPlane(width, height) {
        constexpr std::array<const char*, 6> kExpressions = {"x^2/7-9", "sin(x)*12", "tg(x)",
                                                             "1/x",     "ln(x)*5",   "|x|-20"};
        constexpr std::array<Color, 5> kColors = {0x000080, 0x008000, 0x0000FF, 0x800080, 0x000000};
        for (int k = 0; k < functions; ++k) {
            AddFunction(table, list, "function",
                        kExpressions[k % kExpressions.size()] + std::string(k % 2 ? "+" : "-") +
                            std::to_string(k % 40),
                        kColors[k % kColors.size()], 1 + k % 3);
        }
        plot.RedrawList();
    }
};

QImage Noise(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, random() | 0xFF000000u);
        }
    }
    return picture;
}

// Diagonal stripes of the given number of colours, three pixels wide, over
// runs of rows that repeat the row above.
QImage Stripes(int colours, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int k = (x / 3 + y / 4 * 5) % colours;
            picture.setPixel(x, y, qRgb(k * 37 % 256, k * 11 % 256, k % 3 * 100));
        }
    }
    return picture;
}

std::map<Source, std::unique_ptr<Plane>>& Planes() {
    static std::map<Source, std::unique_ptr<Plane>> planes;
    return planes;
}

// The pictures are made once: the planes take a while to draw.
const QImage& Picture(Source source) {
    std::map<Source, std::unique_ptr<Plane>>& planes = Planes();
    static std::map<Source, QImage> pictures;
    if (auto found = pictures.find(source); found != pictures.end()) {
        return found->second;
    }
    switch (source) {
        case Source::EmptyPlane:
            planes[source] = std::make_unique<Plane>(2000, 2000, 0);
            break;
        case Source::FullList:
            planes[source] = std::make_unique<Plane>(2000, 2000, kFunctionCapacity);
            break;
        case Source::LargestFullList:
            planes[source] = std::make_unique<Plane>(20000, 5000, kFunctionCapacity);
            break;
        case Source::TwoColours:
            return pictures[source] = Stripes(2, 37, 23);
        case Source::FourColours:
            return pictures[source] = Stripes(4, 29, 11);
        case Source::SixteenColours:
            return pictures[source] = Stripes(16, 45, 9);
        case Source::ManyColours:
            return pictures[source] = Stripes(256, 301, 203);
        case Source::TooManyColours:
            return pictures[source] = Stripes(257, 301, 203);
        case Source::Noise:
            // Several bands of the JPEG encoder, the last one short, and an
            // MCU column cut by the right edge.
            return pictures[source] = Noise(1001, 777);
        case Source::OddNoise:
            return pictures[source] = Noise(37, 23);
    }
    return pictures[source] = planes[source]->plot.GetCanvas().Image();
}

// What the machine has left, from /proc/meminfo, in MiB.
std::int64_t AvailableMebibytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::int64_t kibibytes = 0;
    std::string unit;
    while (meminfo >> key >> kibibytes >> unit) {
        if (key == "MemAvailable:") {
            return kibibytes / 1024;
        }
    }
    return 0;
}

enum class Writing { FromRaster, FromDrawing };

struct PictureCase {
    const char* name;
    Source source;
    QRect region;  // empty: the whole picture
    Writing writing = Writing::FromRaster;
};

class PictureBytes : public ::testing::TestWithParam<PictureCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(directory_.isValid());
        // The largest canvas, its file and the reference's copy of it need
        // some 2 GiB.
        if (GetParam().source == Source::LargestFullList && AvailableMebibytes() < 3000) {
            GTEST_SKIP() << "too little memory for the largest canvas";
        }
    }
    const QImage& Canvas() const { return Picture(GetParam().source); }
    QRect Region() const {
        return GetParam().region.isEmpty() ? Canvas().rect() : GetParam().region;
    }
    // The pixels the file must hold: the canvas's, white beyond it.
    QImage Expected() const {
        return Region() == Canvas().rect() ? Canvas() : RegionPicture(Canvas(), Region());
    }
    QString Path(const char* name) const { return directory_.filePath(QString::fromLatin1(name)); }
    QByteArray Written(PictureFormat format, const char* name) const {
        if (GetParam().writing == Writing::FromDrawing) {
            Picture(GetParam().source);
            const kurvana::Canvas& canvas = Planes().at(GetParam().source)->plot.GetCanvas();
            EXPECT_TRUE(canvas.Drawing().Complete());
            const BandedDrawing drawing(canvas.Drawing(), canvas.Width(), canvas.Height());
            const QByteArray bytes = format == PictureFormat::Jpeg ? EncodeJpeg(drawing, Region())
                                                                   : EncodePng(drawing, Region());
            QFile file(Path(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
            return bytes;
        }
        WriteCanvasFile(Canvas(), nullptr, Region(), Path(name), format);
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // cjpeg's file of the expected pixels, given to it as a binary PPM.
    QByteArray Reference() const {
        const QImage pixels = Expected();
        {
            std::ofstream ppm(Path("pixels.ppm").toStdString(), std::ios::binary);
            ppm << "P6\n" << pixels.width() << ' ' << pixels.height() << "\n255\n";
            std::string row(static_cast<std::size_t>(pixels.width()) * 3, '\0');
            for (int y = 0; y < pixels.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
                for (int x = 0; x < pixels.width(); ++x) {
                    row[3 * x] = static_cast<char>(qRed(line[x]));
                    row[3 * x + 1] = static_cast<char>(qGreen(line[x]));
                    row[3 * x + 2] = static_cast<char>(qBlue(line[x]));
                }
                ppm.write(row.data(), static_cast<std::streamsize>(row.size()));
            }
        }
        QProcess cjpeg;
        cjpeg.start(QStringLiteral("cjpeg"), {QStringLiteral("-quality"), QStringLiteral("90"),
                                              QStringLiteral("-baseline"), Path("pixels.ppm")});
        EXPECT_TRUE(cjpeg.waitForStarted()) << "cjpeg (libjpeg-turbo-progs) is not installed";
        cjpeg.waitForFinished(300000);
        EXPECT_EQ(cjpeg.exitCode(), 0) << cjpeg.readAllStandardError().toStdString();
        return cjpeg.readAllStandardOutput();
    }

    QTemporaryDir directory_;
};

// Where two byte strings first differ, for a failure message.
std::string FirstDifference(const QByteArray& ours, const QByteArray& reference) {
    std::ostringstream text;
    text << "sizes " << ours.size() << " and " << reference.size();
    const qsizetype common = std::min(ours.size(), reference.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (ours[i] != reference[i]) {
            text << ", first difference at byte " << i;
            break;
        }
    }
    return text.str();
}

TEST_P(PictureBytes, TheJpegIsByteForByteTheReferenceEncoders) {
    const QByteArray ours = Written(PictureFormat::Jpeg, "picture.jpg");
    const QByteArray reference = Reference();
    ASSERT_FALSE(reference.isEmpty());
    EXPECT_TRUE(ours == reference) << FirstDifference(ours, reference);
}

TEST_P(PictureBytes, ThePngDecodesToThePixels) {
    Written(PictureFormat::Png, "picture.png");
    QImageReader reader(Path("picture.png"));
    reader.setAllocationLimit(0);  // the largest canvas is 400 MB
    ASSERT_EQ(reader.format(), QByteArray("png"));
    const QImage decoded = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), Region().size()) << reader.errorString().toStdString();
    EXPECT_TRUE(decoded == Expected());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureBytes,
    ::testing::Values(
        PictureCase{"EmptyPlane", Source::EmptyPlane, QRect()},
        PictureCase{"FullList", Source::FullList, QRect()},
        // The interior of the frame (100,100)-(900,550).
        PictureCase{"FramedRegion", Source::FullList, QRect(101, 101, 799, 449)},
        PictureCase{"RegionBeyondTheCanvas", Source::FullList, QRect(1900, -30, 150, 77)},
        PictureCase{"OnePixel", Source::FullList, QRect(1000, 1000, 1, 1)},
        PictureCase{"TwoColours", Source::TwoColours, QRect()},
        PictureCase{"FourColours", Source::FourColours, QRect()},
        PictureCase{"SixteenColours", Source::SixteenColours, QRect()},
        PictureCase{"TwoHundredFiftySixColours", Source::ManyColours, QRect()},
        PictureCase{"TwoHundredFiftySevenColours", Source::TooManyColours, QRect()},
        PictureCase{"Noise", Source::Noise, QRect()},
        PictureCase{"NoiseOfOddSize", Source::OddNoise, QRect()},
        PictureCase{"LargestCanvas", Source::LargestFullList, QRect()},
        PictureCase{"EmptyPlaneFromTheDrawing", Source::EmptyPlane, QRect(), Writing::FromDrawing},
        PictureCase{"FullListFromTheDrawing", Source::FullList, QRect(), Writing::FromDrawing},
        PictureCase{"FramedRegionFromTheDrawing", Source::FullList, QRect(101, 101, 799, 449),
                    Writing::FromDrawing},
        PictureCase{"RegionBeyondTheCanvasFromTheDrawing", Source::FullList,
                    QRect(1900, -30, 150, 77), Writing::FromDrawing},
        PictureCase{"OnePixelFromTheDrawing", Source::FullList, QRect(1000, 1000, 1, 1),
                    Writing::FromDrawing},
        PictureCase{"LargestCanvasFromTheDrawing", Source::LargestFullList, QRect(),
                    Writing::FromDrawing}),
    kurvana::testing::CaseName{});

// The raster files are encoded on as many threads as the process may run
// on; the file does not depend on how many there were.
class OnOneCpu : public ::testing::TestWithParam<PictureFormat> {};

TEST_P(OnOneCpu, TheFileIsTheSameAsOnAll) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 2) {
        GTEST_SKIP() << "one CPU only";
    }
    const QImage& canvas = Picture(Source::FullList);
    QTemporaryDir directory;
    const auto written = [&](const char* name) {
        const QString path = directory.filePath(QString::fromLatin1(name));
        WriteCanvasFile(canvas, nullptr, canvas.rect(), path, GetParam());
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray onAll = written("all");
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const QByteArray onOne = written("one");
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    ASSERT_FALSE(onAll.isEmpty());
    EXPECT_TRUE(onOne == onAll) << FirstDifference(onOne, onAll);
}

INSTANTIATE_TEST_SUITE_P(Formats, OnOneCpu,
                         ::testing::Values(PictureFormat::Jpeg, PictureFormat::Png),
                         [](const ::testing::TestParamInfo<PictureFormat>& info) {
                             return std::string(info.param == PictureFormat::Jpeg ? "Jpeg" : "Png");
                         });

}  // namespace
}  // namespace kurvana
