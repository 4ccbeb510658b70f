#include "app/application_title.h"

#include <QGuiApplication>

namespace kurvana {

QString ApplicationTitle() {
    return QStringLiteral("Kurvana3");
}

void SetApplicationTitle() {
    // Only the name: a display name would be appended by the window system to
    // the caption of every window, and the main window's caption is exactly
    // "Kurvana " and its version.
    QGuiApplication::setApplicationName(ApplicationTitle());
}

}  // namespace kurvana
