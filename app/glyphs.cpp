/*
 * Builds icons from bundled XPM pictures, with a theme lookup first for menus.
 */
#include "app/glyphs.h"

#include <QString>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this global helper.
static void InitAppResourcesOutsideNamespace() {
    Q_INIT_RESOURCE(app);
}

namespace kurvana {

void InitAppResources() {
    InitAppResourcesOutsideNamespace();
}

QIcon Glyph(const char* name) {
    return QIcon(QStringLiteral(":/icons/%1.xpm").arg(QString::fromLatin1(name)));
}

QIcon MenuGlyph(const char* name) {
    return QIcon::fromTheme(QString::fromLatin1(name), Glyph(name));
}

}  // namespace kurvana
