// The 16x16 glyphs of the buttons and menu items: small pictures of our own,
// bundled as resources; menu items prefer the desktop's icon theme.
#pragma once

#include <QIcon>

namespace kurvana {

// Registers the bundled resources (glyphs, help pages) of this static
// library; every window that uses them calls it, more than once is harmless.
void InitAppResources();

// The bundled glyph of that name (":/icons/<name>.xpm").
QIcon Glyph(const char* name);
// The icon theme's icon of that freedesktop name, else the bundled glyph.
QIcon MenuGlyph(const char* name);

}  // namespace kurvana
