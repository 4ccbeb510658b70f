// The class library's input/output error texts for a failed file operation.
#pragma once

#include <string>

#include "text/errors.h"

namespace kurvana {

// "File not found", "Invalid filename", "Too many open files", "File access
// denied", "Disk full", or "I/O error %d" with the system's code.
InOutError InOutErrorFromErrno(int errorNumber);
// "Read beyond end of file": a record ended before its last byte.
InOutError ReadBeyondEndOfFile();

// For a message "I/O error %d", the same with the system's description of
// the number in parentheses: «I/O error 40 (Too many levels of symbolic
// links)»; any other message as it is.
std::string WithSystemDescription(const std::string& message);

}  // namespace kurvana
