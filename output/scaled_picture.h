// The canvas region drawn again at a whole multiple of its size, for picture
// files sharper than the screen: the display list replayed onto a raster
// `scale` times as wide and as high (PaintCanvasRegion at that scale), so
// that lines are `scale` times as wide and texts `scale` times as large, and
// no pixel is magnified. Scale 1 is the canvas's own pixels, unchanged.
#pragma once

#include <string>

#include <QImage>
#include <QRect>

namespace kurvana {

class DisplayList;

// The scales a PNG file is offered in.
inline constexpr int kPictureScales[] = {1, 2, 4};
bool IsPictureScale(int scale);

struct ScaledPicture {
    QImage image;
    // false: the drawing was not complete (or there was none), and the
    // raster's pixels stand magnified in its place.
    bool redrawn = true;
};

// Throws std::invalid_argument for a scale not in kPictureScales, and
// std::runtime_error with a message of its own (Windows-1251) when the
// picture would be too large to hold.
ScaledPicture DrawScaledPicture(const QImage& raster, const DisplayList* drawing,
                                const QRect& region, int scale);

// The note for a picture whose pixels were magnified, Windows-1251.
std::string MagnifiedPixelsText();

}  // namespace kurvana
