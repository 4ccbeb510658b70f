// The window keeps one font for every control; where that font is wider than
// the one the places were designed for, the page control grows instead of
// captions shrinking or being cut off.
#pragma once

class QListWidget;
class QTabWidget;

namespace kurvana {

// A crossing line as a search at the default scale writes it: the abscissa a
// multiple of 0.05 within ±50, the ordinate with fifteen significant digits.
// Digits have one width in the window's fonts, so it stands for all of them.
inline constexpr const char* kWidestUsualCrossingLine = "-49.95 ; -0.000000000000000";

// Makes the result list wide enough for kWidestUsualCrossingLine beside its
// vertical scroll bar; a longer line wraps at its blanks, so no line ever
// needs a horizontal scroll bar.
void FitCrossingLines(QListWidget& list);

// The page control's width: the designed width, or more when its page
// captions side by side without scroll arrows or the controls of its pages
// at their natural sizes need more.
int PanelWidth(const QTabWidget& pages);

}  // namespace kurvana
