/*
 * Maps errno values to fixed message texts, several codes to one text, and adds the system's
 * wording to messages that carry a bare number.
 */
#include "files/io_error.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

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

std::string WithSystemDescription(const std::string& message) {
    constexpr std::string_view kPrefix = "I/O error ";
    if (!message.starts_with(kPrefix)) {
        return message;
    }
    const char* first = message.data() + kPrefix.size();
    const char* last = message.data() + message.size();
    int errorNumber = 0;
    const auto result = std::from_chars(first, last, errorNumber);
    // from_chars takes a minus sign and stops at the first non-digit, so the tail must be used up
    // and not begin with '-': "I/O error 40" goes on, while "I/O error 40x" comes back as it was.
    if (result.ec != std::errc() || result.ptr != last || first == last || *first == '-') {
        return message;
    }
    // The English description, whatever the locale.
    const char* description = ::strerrordesc_np(errorNumber);
    // A number without a known description yields null, and appending that to the string would be
    // undefined.
    if (description == nullptr) {
        return message;
    }
    return message + " (" + description + ")";
}

}  // namespace kurvana
