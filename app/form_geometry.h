// The arithmetic of the main window's geometry, apart from the widgets: the
// size corrections and the stretched layout of a resize, and the scroll
// positions that centre the view.
#pragma once

#include <cstdint>

namespace kurvana {

// The smallest outer size the window accepts.
constexpr int kMinimumFormWidth = 480;
constexpr int kMinimumFormHeight = 558;

// What a resize to an outer size must correct: the message is shown at most
// once, for the height and the width together.
struct SizeCorrection {
    bool ShowMessage = false;
    int Width = 0;   // the outer width after the correction
    int Height = 0;  // the outer height after the correction
};
SizeCorrection CorrectFormSize(int outerWidth, int outerHeight);

// The page control's designed width; a wider window font may need more.
constexpr int kDesignedPanelWidth = 185;

// The places that follow the window's outer size; the viewport keeps its
// left edge 8 and top 16, the page control its top 16 and the given width.
// The page control's right edge stays 15 pixels inside the outer width and
// the viewport's right edge 7 pixels left of the page control, so a panel of
// the designed width gives the designed places.
struct FormLayout {
    int PagesLeft = 0;
    int PagesWidth = 0;
    int PagesHeight = 0;
    int ViewportWidth = 0;
    int ViewportHeight = 0;
};
FormLayout LayoutForSize(int outerWidth, int outerHeight, int panelWidth);

// nearest((range - visible) / 2): the position that shows the middle of a
// scrolled range; the scroll bar holds it within its bounds.
std::int64_t MiddleScrollPosition(int range, int visible);
// point - nearest(visible / 2): the position that brings a point to the middle.
std::int64_t CentringScrollPosition(int point, int visible);
// A position held within 0 ... maximum, as a scroll bar holds it.
int HoldScrollPosition(std::int64_t position, int maximum);

}  // namespace kurvana
