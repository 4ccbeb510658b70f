// The application error report: every handler connected to a control runs
// inside RunGuarded, so an escaped exception ends that handler, becomes a
// modal error box with the message and a full stop, and the event loop goes
// on. No exception ever crosses Qt's event loop.
#pragma once

#include <exception>
#include <string>

namespace kurvana {

class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    // Shows the report text (Windows-1251), already ending in a full stop.
    virtual void ReportError(const std::string& text) = 0;
};

// Reports the message of an escaped exception; never throws.
void ReportEscapedError(ErrorReporter& reporter, const char* message) noexcept;

// Runs handler; returns false when an exception escaped it and was reported.
template <class Handler>
bool RunGuarded(ErrorReporter& reporter, Handler&& handler) noexcept {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        ReportEscapedError(reporter, error.what());
    } catch (...) {
        ReportEscapedError(reporter, "Unknown error");
    }
    return false;
}

}  // namespace kurvana
