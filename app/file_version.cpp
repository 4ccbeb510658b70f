/*
 * Packs the version numbers fixed at build time into a struct and formats them as the caption and
 * the version line.
 */
#include "app/file_version.h"

#include "app/kurvana_version.h"

namespace kurvana {

FileVersion GetFileVersion() {
    return FileVersion{KURVANA_VERSION_MAJOR, KURVANA_VERSION_MINOR, KURVANA_VERSION_RELEASE,
                       KURVANA_VERSION_BUILD};
}

QString CaptionText(const FileVersion& version) {
    return QStringLiteral("Kurvana %1.%2.%3")
        .arg(version.Major)
        .arg(version.Minor)
        .arg(version.Build);
}

QString VersionLineText(const FileVersion& version) {
    return QStringLiteral("Версия %1.%2.%3.%4")
        .arg(version.Major)
        .arg(version.Minor)
        .arg(version.Release)
        .arg(version.Build);
}

}  // namespace kurvana
