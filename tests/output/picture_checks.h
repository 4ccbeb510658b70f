// Checks on pictures that the export and the print tests share.
#pragma once

#include <QImage>
#include <QRect>

#include "raster/colors.h"

namespace kurvana::testing {

// Whether any pixel is clearly red, as the selection frame's dots are, also
// after JPEG compression or scaling has blurred them.
inline bool HasReddishPixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > qGreen(p) + 80 && qRed(p) > qBlue(p) + 80) {
                return true;
            }
        }
    }
    return false;
}

// The smallest rectangle holding every pixel that is not nearly white.
inline QRect InkBounds(const QImage& page) {
    QRect bounds;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            if (qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// Whether the pixel shows the colour (alpha aside).
inline bool IsColour(QRgb pixel, Color color) {
    return (pixel & 0xFFFFFF) == (ToQColor(color).rgb() & 0xFFFFFF);
}

// How many pixels of the area (clipped to the image) show the colour.
inline int CountColour(const QImage& image, const QRect& area, Color color) {
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += IsColour(image.pixel(x, y), color) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace kurvana::testing
