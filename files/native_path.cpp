/*
 * Converts paths from the system's bytes to QString, refusing those that would change on the way,
 * and makes relative ones absolute.
 */
#include "files/native_path.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include <QByteArray>
#include <QFile>

#include "files/io_error.h"

namespace kurvana {

std::optional<QString> PathFromNativeBytes(std::string_view bytes) {
    const QByteArray native(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString path = QFile::decodeName(native);
    // Encoding back exposes bytes that decodeName could not keep, since they no longer match.
    if (QFile::encodeName(path) != native) {
        return std::nullopt;
    }
    return path;
}

QString PathFromNativeBytesOrRefuse(std::string_view bytes) {
    std::optional<QString> path = PathFromNativeBytes(bytes);
    if (!path) {
        throw InOutErrorFromErrno(EINVAL);  // "Invalid filename"
    }
    return std::move(*path);
}

std::string AbsoluteNativePath(std::string_view bytes) {
    // An empty path stays empty instead of becoming the current folder.
    if (bytes.empty() || bytes.front() == '/') {
        return std::string(bytes);
    }
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) == nullptr) {
        return std::string(bytes);  // the system resolves it, as it would
    }
    std::string path(folder);
    // In the root folder, "a" becomes "/a", not "//a".
    if (path.back() != '/') {
        path.push_back('/');
    }
    path.append(bytes);
    return path;
}

}  // namespace kurvana
