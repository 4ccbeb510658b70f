// PNG files at ×2 and ×4: the drawing drawn again at that scale, so that a
// line one pixel wide is two (or four) pixels wide, sharp, and the texts are
// drawn larger rather than magnified; ×1 is the canvas's file as it was.
#include "output/scaled_picture.h"
#include "output/png_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QBuffer>
#include <QDir>
#include <QFontMetrics>
#include <QTemporaryDir>

#include "output/picture_output.h"
#include "tests/support/case_name.h"
#include "tests/support/file_bytes.h"
#include "tests/support/plotted_plane.h"
#include "tests/support/recording_ports.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/separator_guard.h"
#include "text/codepage.h"
#include "view/plot_view.h"

namespace kurvana {
namespace {

using testing::ReadBytes;
using testing::ScriptedDialogs;

constexpr Color kCurveGreen = 0x008000;

// A 240 x 200 plane with its solid grid, labels, a blue curve of width 1 at
// y = 1.5 (row 70) and a green one of width 3 at y = -2.5 (rows 149 to 151).
struct PlaneToScale : testing::PlottedPlane {
    PlaneToScale() : PlottedPlane(240, 200) {
        plot.DrawFunction("1.5", clBlue, 1, false);
        plot.DrawFunction("-2.5", kCurveGreen, 3, false);
    }
    const Canvas& Picture() const { return plot.GetCanvas(); }
    const QImage& Raster() const { return plot.GetCanvas().Image(); }
};

// The boxes TextOut wrote the labels on, from the display list.
struct LabelBoxes : DrawingVisitor {
    void Polyline(const Pen&, int, std::span<const std::int32_t>) override {}
    void FarLine(const Pen&, int, std::int64_t, std::int64_t, std::int64_t, std::int64_t) override {
    }
    void Fill(const QRect&) override {}
    void Text(std::int32_t x, std::int32_t y, std::string_view text) override {
        boxes.push_back(QRect(QPoint(x, y), Canvas::TextExtent(std::string(text))));
    }
    std::vector<QRect> boxes;
};

std::vector<QRect> LabelBoxesOf(const Canvas& canvas) {
    LabelBoxes labels;
    canvas.Drawing().Replay(labels);
    return labels.boxes;
}

// Each pixel as scale x scale pixels of its colour.
QImage Magnified(const QImage& image, int scale) {
    return image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// The rows of a black pixel in the box, or an empty range.
std::pair<int, int> InkRows(const QImage& image, const QRect& box) {
    int top = box.bottom() + 1;
    int bottom = box.top() - 1;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return {top, bottom};
}

class ScaledPictureTest : public ::testing::TestWithParam<int> {
protected:
    PlaneToScale plane;
};

// In a column that no vertical line, curve or label crosses, the picture
// holds only horizontal lines: there the scaled picture must be the canvas
// with each pixel as a scale x scale block of its exact colour. A blurred
// line would show mixed colours; a line of the old width would leave white.
TEST_P(ScaledPictureTest, HorizontalLinesAreScaleTimesAsWideAndSharp) {
    const int scale = GetParam();
    const ScaledPicture picture =
        DrawScaledPicture(plane.Raster(), &plane.Picture().Drawing(), plane.Raster().rect(), scale);
    ASSERT_TRUE(picture.redrawn);
    ASSERT_EQ(picture.image.size(), plane.Raster().size() * scale);

    // Between grid lines and beside every label.
    int column = 1;
    const std::vector<QRect> labels = LabelBoxesOf(plane.Picture());
    const auto crossed = [&](int c) {
        return std::any_of(labels.begin(), labels.end(), [c](const QRect& box) {
            return box.left() <= c + 1 && box.right() >= c - 1;
        });
    };
    while (column % 20 == 0 || crossed(column)) {
        ++column;
    }
    ASSERT_LT(column, plane.Raster().width());
    int blueRows = 0;
    for (int y = 0; y < plane.Raster().height(); ++y) {
        const QRgb expected = plane.Raster().pixel(column, y);
        blueRows += plane.Raster().pixel(column, y) == qRgb(0, 0, 255);
        for (int dy = 0; dy < scale; ++dy) {
            for (int dx = 0; dx < scale; ++dx) {
                ASSERT_EQ(picture.image.pixel(column * scale + dx, y * scale + dy), expected)
                    << "canvas row " << y << ", offset " << dx << "," << dy;
            }
        }
    }
    EXPECT_EQ(blueRows, 1) << "the blue curve is one pixel wide on the canvas";
    EXPECT_EQ(plane.Raster().pixel(column, 150), qRgb(0, 128, 0));
}

TEST_P(ScaledPictureTest, TextsAreDrawnLargerNotMagnified) {
    const int scale = GetParam();
    const ScaledPicture picture =
        DrawScaledPicture(plane.Raster(), &plane.Picture().Drawing(), plane.Raster().rect(), scale);
    const std::vector<QRect> labels = LabelBoxesOf(plane.Picture());
    ASSERT_FALSE(labels.empty());
    const QRect box = labels.front();
    const QRect scaledBox(box.topLeft() * scale, box.size() * scale);
    const auto [top, bottom] = InkRows(plane.Raster(), box);
    const auto [scaledTop, scaledBottom] = InkRows(picture.image, scaledBox);
    ASSERT_LE(top, bottom) << "the label has ink";
    const double height = bottom - top + 1;
    const double scaledHeight = scaledBottom - scaledTop + 1;
    EXPECT_NEAR(scaledHeight / height, scale, 0.25 * scale);
    EXPECT_NE(picture.image.copy(scaledBox), Magnified(plane.Raster().copy(box), scale))
        << "the glyphs are drawn at the larger size, not made of magnified pixels";
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledPictureTest, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Times" + std::to_string(info.param);
                         });

TEST(ScaledPicture, AtOneItIsTheCanvasAndItsFileIsTheFileOfBefore) {
    const PlaneToScale plane;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plane.png"));
    ASSERT_EQ(WriteCanvasFile(plane.Raster(), &plane.Picture().Drawing(), plane.Raster().rect(),
                              path, PictureFormat::Png, 1),
              PictureContent::Pixels);
    const QByteArray canvasFile = EncodePng(plane.Raster(), plane.Raster().rect());
    EXPECT_EQ(ReadBytes(path), canvasFile.toStdString()) << "byte for byte the raster's PNG";
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), plane.Raster())
        << "the raster's very pixels";

    const ScaledPicture one =
        DrawScaledPicture(plane.Raster(), &plane.Picture().Drawing(), QRect(10, 20, 30, 40), 1);
    EXPECT_EQ(one.image, plane.Raster().copy(10, 20, 30, 40));
}

TEST(ScaledPicture, WithoutACompleteDrawingThePixelsAreMagnifiedAndSaid) {
    PlaneToScale plane;
    plane.plot.GetCanvas().SetRecording(false);
    const ScaledPicture picture =
        DrawScaledPicture(plane.Raster(), &plane.Picture().Drawing(), plane.Raster().rect(), 2);
    EXPECT_FALSE(picture.redrawn);
    EXPECT_EQ(picture.image, Magnified(plane.Raster(), 2));

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    dialogs.SetStandingChoice(FileChoice{folder.filePath(QStringLiteral("big")), 1, 2});
    PictureOutput output;
    output.SavePicture(plane.Picture(), SelectionFrame{}, dialogs);
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("big.png"))).size(), QSize(480, 400));
    EXPECT_EQ(dialogs.informations, std::vector<std::string>{Cp1251ToUtf8(MagnifiedPixelsText())});
}

TEST(ScaledPicture, APictureTooLargeToHoldIsRefusedWithItsSize) {
    const PlaneToScale plane;
    try {
        DrawScaledPicture(plane.Raster(), &plane.Picture().Drawing(), QRect(0, 0, 9000, 100), 4);
        FAIL() << "no refusal";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(Cp1251ToUtf8(error.what()),
                  "Изображение, увеличенное в 4 раза, было бы слишком большим: 36000 на 400 "
                  "пикселей");
    }
    EXPECT_THROW(DrawScaledPicture(plane.Raster(), nullptr, plane.Raster().rect(), 3),
                 std::invalid_argument);
    QTemporaryDir folder;
    EXPECT_THROW(WriteCanvasFile(plane.Raster(), nullptr, plane.Raster().rect(),
                                 folder.filePath(QStringLiteral("a.jpg")), PictureFormat::Jpeg, 2),
                 std::invalid_argument);
}

// «Сохранить изображение» offers the scales beside PNG, starting from the
// one chosen last; the frame's interior is drawn at that scale too.
TEST(ScaledPicture, TheSaveCommandOffersTheScalesForPngAndKeepsTheLastChoice) {
    const PlaneToScale plane;
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    PictureOutput output;
    dialogs.ExpectFile(ScriptedDialogs::Kind::SaveFile,
                       FileChoice{folder.filePath(QStringLiteral("frame")), 1, 4});
    const SelectionFrame frame{10, 110, 20, 70, true};
    output.SavePicture(plane.Picture(), frame, dialogs);
    dialogs.ExpectFile(ScriptedDialogs::Kind::SaveFile,
                       FileChoice{folder.filePath(QStringLiteral("frame.jpg")), 0, 4});
    output.SavePicture(plane.Picture(), frame, dialogs);

    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[0].scales, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(dialogs.requests[0].scaleFilter, 1) << "the PNG filter";
    EXPECT_EQ(dialogs.requests[0].initialScale, 1);
    EXPECT_EQ(dialogs.requests[1].initialScale, 4);
    const QImage png(folder.filePath(QStringLiteral("frame.png")));
    EXPECT_EQ(png.size(), QSize(99 * 4, 49 * 4));
    EXPECT_EQ(
        png.convertToFormat(QImage::Format_RGB32),
        DrawScaledPicture(plane.Raster(), &plane.Picture().Drawing(), QRect(11, 21, 99, 49), 4)
            .image);
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("frame.jpg"))).size(), QSize(99, 49))
        << "a JPEG file has no scale";
}

}  // namespace
}  // namespace kurvana
