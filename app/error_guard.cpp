#include "app/error_guard.h"

#include <cstdio>

#include "text/errors.h"

namespace kurvana {

void ReportEscapedError(ErrorReporter& reporter, const char* message) noexcept {
    try {
        reporter.ReportError(ErrorReportText(message));
    } catch (const std::exception& error) {
        // The report itself failed (out of memory, most likely): the message
        // goes to the terminal so that it is not lost.
        std::fprintf(stderr, "Kurvana3: %s (%s)\n", message, error.what());
    } catch (...) {
        std::fprintf(stderr, "Kurvana3: %s\n", message);
    }
}

}  // namespace kurvana
