// The window's places were designed for a narrow 8-point face; with a wider
// system face a button caption could be cut off. FitButtonCaptions narrows
// the font of each button whose caption does not fit its designed width:
// condensed first, then smaller, never below 6 points.
#pragma once

class QWidget;

namespace kurvana {

void FitButtonCaptions(QWidget* root);

}  // namespace kurvana
