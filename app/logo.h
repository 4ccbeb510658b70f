// The program's logo, painted rather than stored: a grid, two axes and two
// curves in the program's own colours. It serves the About box and the
// window icon.
#pragma once

#include <QPixmap>
#include <QSize>

namespace kurvana {

QPixmap PaintLogo(QSize size);

}  // namespace kurvana
