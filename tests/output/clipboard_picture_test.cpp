// The picture as the clipboard takes it: the pixels of the canvas or of the
// frame's interior, as a PNG file of them holds them, and the same as SVG
// vectors while the drawing is complete.
#include "output/clipboard_picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSvgRenderer>

#include "output/picture_output.h"
#include "tests/support/plotted_plane.h"
#include "tests/support/recording_ports.h"
#include "tests/support/separator_guard.h"
#include "view/plot_view.h"

namespace kurvana {
namespace {

struct ClipboardPlane : testing::PlottedPlane {
    ClipboardPlane() : PlottedPlane(300, 200) { plot.DrawFunction("sin(x)*3", clBlue, 2, false); }
    const Canvas& Picture() const { return plot.GetCanvas(); }
};

// The image as a PNG file of it would give it back.
QImage ThroughPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32);
}

TEST(PictureMimeData, HoldsTheCanvasPixelsAndItsVectors) {
    const ClipboardPlane plane;
    const QImage& canvas = plane.Picture().Image();
    const auto data = PictureMimeData(canvas, &plane.Picture().Drawing(), canvas.rect());
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image, canvas);
    EXPECT_EQ(ThroughPng(image), canvas);
    ASSERT_TRUE(data->hasFormat(kSvgMimeType));
    const QByteArray svg = data->data(kSvgMimeType);
    EXPECT_TRUE(svg.contains("<polyline")) << "the curve as a line";
    EXPECT_FALSE(svg.contains("<image")) << "no pixels";
    EXPECT_EQ(QSvgRenderer(svg).defaultSize(), QSize(300, 200));
}

TEST(PictureMimeData, TakesTheFramesInteriorAsTheFilesDo) {
    const ClipboardPlane plane;
    const QImage& canvas = plane.Picture().Image();
    const std::optional<QRect> rect =
        OutputRect(SelectionFrame{100, 200, 50, 150, true}, canvas.size());
    ASSERT_TRUE(rect);
    const auto data = PictureMimeData(canvas, &plane.Picture().Drawing(), *rect);
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()), canvas.copy(101, 51, 99, 99));
    EXPECT_EQ(QSvgRenderer(data->data(kSvgMimeType)).defaultSize(), QSize(99, 99));
}

TEST(PictureMimeData, WithoutACompleteDrawingThereAreOnlyThePixels) {
    ClipboardPlane plane;
    plane.plot.GetCanvas().SetRecording(false);
    const QImage& canvas = plane.Picture().Image();
    const auto data = PictureMimeData(canvas, &plane.Picture().Drawing(), canvas.rect());
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()), canvas);
    EXPECT_FALSE(data->hasFormat(kSvgMimeType));
}

}  // namespace
}  // namespace kurvana
