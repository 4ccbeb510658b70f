/*
 * Resolves the target, fills a temporary file in the target's directory, flushes it and renames it
 * over the target. A failed step skips the later ones, and its errno is kept for the exception,
 * since the cleanup may overwrite errno.
 */
#include "output/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <QFile>
#include <QFileInfo>

#include "platform/errors.h"
#include "platform/io_error.h"

namespace kurvana {
namespace {

// The permissions a newly created file gets: 0666 less the process's umask.
mode_t NewFileMode() {
    // umask returns the old mask only while setting a new one, so a second call restores it; a
    // mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int descriptor, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take fewer bytes than asked, so the rest goes in the next round.
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

void ReplaceFileContents(const QString& path, const QByteArray& bytes) {
    QFileInfo info(path);
    // rename would replace the link itself, so its final target is used instead.
    if (info.isSymLink() && info.exists()) {
        info = QFileInfo(info.canonicalFilePath());
    }
    if (path.isEmpty() || info.fileName().isEmpty()) {
        throw InOutError("Invalid filename");
    }
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // A short fixed name, so a long target name cannot make it too long.
    QByteArray temporary = QFile::encodeName(info.absolutePath()) + "/.kurvana3-XXXXXX";

    mode_t mode = NewFileMode();
    struct stat existing;
    if (::stat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    }

    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        throw InOutErrorFromErrno(errno);
    }
    // mkstemp creates the file with mode 0600, hence the fchmod; fsync must precede the rename, or
    // a crash could leave the new name on incomplete data.
    bool written = ::fchmod(descriptor, mode) == 0 &&
                   WriteAll(descriptor, bytes.constData(), bytes.size()) &&
                   ::fsync(descriptor) == 0;
    int failure = written ? 0 : errno;
    if (::close(descriptor) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && ::rename(temporary.constData(), target.constData()) != 0) {
        written = false;
        failure = errno;
    }
    if (!written) {
        ::unlink(temporary.constData());
        throw InOutErrorFromErrno(failure);
    }
}

}  // namespace kurvana
