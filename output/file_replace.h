// Writing a whole file so that a reader never sees a half-written one: the
// bytes go to a temporary file beside the target, which replaces the target
// only once everything is on disk.
#pragma once

#include <QByteArray>
#include <QString>

namespace kurvana {

// Writes the bytes under the path, replacing an existing file. On failure
// (the file cannot be created, the disk is full, ...) it throws InOutError
// with the class library's text, leaves an existing file as it was and
// removes the temporary file. A symbolic link is followed: its target is
// replaced, the link stays.
void ReplaceFileContents(const QString& path, const QByteArray& bytes);

}  // namespace kurvana
