// The application title "Kurvana3": the program's name on the desktop and the
// caption of its message boxes, the application error report included.
#pragma once

#include <QString>

namespace kurvana {

QString ApplicationTitle();

// Makes the title the application's name (the name of the settings folder
// too), without making it a display name that captions would carry.
void SetApplicationTitle();

}  // namespace kurvana
