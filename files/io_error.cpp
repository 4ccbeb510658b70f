#include "files/io_error.h"

#include <cerrno>
#include <string>

namespace kurvana {

InOutError InOutErrorFromErrno(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
            return InOutError("File not found");
        case EINVAL:
        case ENAMETOOLONG:
        case EISDIR:
            return InOutError("Invalid filename");
        case EMFILE:
        case ENFILE:
            return InOutError("Too many open files");
        case EACCES:
        case EPERM:
        case EROFS:
            return InOutError("File access denied");
        case ENOSPC:
        case EDQUOT:
            return InOutError("Disk full");
        default:
            return InOutError("I/O error " + std::to_string(errorNumber));
    }
}

InOutError ReadBeyondEndOfFile() {
    return InOutError("Read beyond end of file");
}

}  // namespace kurvana
