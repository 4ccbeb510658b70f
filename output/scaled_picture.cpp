/*
 * Checks a requested scale, then either hands back the canvas's own pixels or paints the region
 * into a new, larger image. The size limits are tested before the image is allocated, and the
 * painting routine reports whether shapes or magnified pixels went in. That answer travels back in
 * the result, so that a caller can tell when the note on magnified pixels applies.
 */
#include "output/scaled_picture.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include <QPainter>

#include "output/picture_output.h"
#include "output/vector_export.h"
#include "raster/display_list.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

// As large as the largest canvas the program makes, and no side beyond what
// the painter draws on exactly.
constexpr std::int64_t kMaxScaledArea = 100'000'000;
constexpr std::int64_t kMaxScaledSide = 32'767;

}  // namespace

bool IsPictureScale(int scale) {
    return std::find(std::begin(kPictureScales), std::end(kPictureScales), scale) !=
           std::end(kPictureScales);
}

ScaledPicture DrawScaledPicture(const QImage& raster, const DisplayList* drawing,
                                const QRect& region, int scale) {
    if (!IsPictureScale(scale)) {
        throw std::invalid_argument("no picture scale " + std::to_string(scale));
    }
    if (scale == 1) {
        return ScaledPicture{region == raster.rect() ? raster : RegionPicture(raster, region),
                             true};
    }
    const std::int64_t width = std::int64_t{region.width()} * scale;
    const std::int64_t height = std::int64_t{region.height()} * scale;
    // Both sides are tested before the area, and the products are 64-bit, so nothing overflows. A
    // 5000 by 4000 region passes at scale 2 (80,000,000 pixels) and is refused at scale 4
    // (320,000,000).
    if (width > kMaxScaledSide || height > kMaxScaledSide || width * height > kMaxScaledArea) {
        throw std::runtime_error(ToCp1251("Изображение, увеличенное в ") + std::to_string(scale) +
                                 ToCp1251(" раза, было бы слишком большим: ") +
                                 std::to_string(width) + ToCp1251(" на ") + std::to_string(height) +
                                 ToCp1251(" пикселей"));
    }
    ScaledPicture picture;
    picture.image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (picture.image.isNull()) {
        throw std::runtime_error("Out of memory");
    }
    QPainter painter(&picture.image);
    // The new image's pixels are uninitialized; PaintCanvasRegion whitens the region before it
    // draws.
    picture.redrawn = PaintCanvasRegion(painter, raster, drawing, region, scale);
    painter.end();
    return picture;
}

std::string MagnifiedPixelsText() {
    return ToCp1251(
        "Рисунок слишком сложен, чтобы нарисовать его заново в большем масштабе: в файл "
        "записано увеличенное растровое изображение.");
}

}  // namespace kurvana
