// The failures the program reports with the class library's English texts.
// Messages are Windows-1251 byte strings. The application error report shows
// what() with a full stop appended unless it already ends in one.
#pragma once

#include <stdexcept>
#include <string>

namespace kurvana {

// A text that is not an integer: "'%s' is not a valid integer value".
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file operation that failed: "File not found", "File access denied",
// "Read beyond end of file", "Disk full", "I/O error %d", ...
class InOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A settings write the system refused: "Unable to write to %s".
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of the application error report for a message.
std::string ErrorReportText(const std::string& message);

}  // namespace kurvana
