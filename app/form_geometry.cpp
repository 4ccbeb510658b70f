/*
 * Computes window sizes, widget places and scroll positions from plain numbers, without touching a
 * widget.
 */
#include "app/form_geometry.h"

#include <algorithm>

#include "raster/nearest.h"

namespace kurvana {

SizeCorrection CorrectFormSize(int outerWidth, int outerHeight) {
    SizeCorrection correction{false, outerWidth, outerHeight};
    if (outerHeight < kMinimumFormHeight) {
        correction.ShowMessage = true;
        correction.Height = kMinimumFormHeight;
    }
    if (outerWidth < kMinimumFormWidth) {
        correction.ShowMessage = true;
        correction.Width = kMinimumFormWidth;
    }
    return correction;
}

// For 480 x 558 and a panel of 185, the pages start at 280 and the viewport is 265 wide, both 457
// high.
FormLayout LayoutForSize(int outerWidth, int outerHeight, int panelWidth) {
    FormLayout layout;
    layout.PagesHeight = outerHeight - 101;
    layout.ViewportHeight = outerHeight - 101;
    layout.PagesWidth = panelWidth;
    layout.PagesLeft = outerWidth - panelWidth - 15;
    layout.ViewportWidth = outerWidth - panelWidth - 30;
    return layout;
}

std::int64_t MiddleScrollPosition(int range, int visible) {
    // Widening before the subtraction keeps the half of an odd difference for nearest and avoids
    // int overflow.
    return nearest((static_cast<long double>(range) - visible) / 2);
}

std::int64_t CentringScrollPosition(int point, int visible) {
    return static_cast<std::int64_t>(point) - nearest(static_cast<long double>(visible) / 2);
}

int HoldScrollPosition(std::int64_t position, int maximum) {
    // std::clamp needs its lower bound not above the upper one, so a negative maximum counts as 0.
    if (maximum < 0) {
        maximum = 0;
    }
    return static_cast<int>(std::clamp<std::int64_t>(position, 0, maximum));
}

}  // namespace kurvana
