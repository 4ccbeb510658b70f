// The class library's input/output error texts for a failed file operation.
#pragma once

#include "text/errors.h"

namespace kurvana {

// "File not found", "Invalid filename", "Too many open files", "File access
// denied", "Disk full", or "I/O error %d" with the system's code.
InOutError InOutErrorFromErrno(int errorNumber);
// "Read beyond end of file": a record ended before its last byte.
InOutError ReadBeyondEndOfFile();

}  // namespace kurvana
