// How a long drawing is shown and stopped. The plot view tells a progress
// port where its drawing has got to, on the drawing thread, between curves
// and between samples; the port answers whether to go on. The window shows
// it as a progress dialog with «Отмена»; tests use ports that stop after a
// number of calls.
#pragma once

#include <exception>
#include <string>

namespace kurvana {

class DrawingProgress {
public:
    virtual ~DrawingProgress() = default;
    // A drawing of `curves` curves begins (1 for a single plot).
    virtual void Begin(int curves) = 0;
    // The formula a drawing of one curve plots (Windows-1251, as typed),
    // told right after Begin(1); a port may show it.
    virtual void Formula(const std::string& formula) { (void)formula; }
    // The drawing is at curve `curve` (0-based) with `samples` of its
    // samples evaluated. Returns false to stop the drawing there.
    virtual bool Advance(int curve, int samples) = 0;
    // The drawing has ended, however it ended.
    virtual void End() = 0;
};

// Raised by a drawing that its progress port stopped: what was drawn stays
// on the canvas, and the status line reads CancelledText(). The commands let
// it pass, so that nothing after the drawing happens (a cancelled build
// lists nothing); the window ends the command quietly on it.
class DrawingCancelled : public std::exception {
public:
    const char* what() const noexcept override;
};

// "Построение прервано" (Windows-1251).
const std::string& CancelledText();

}  // namespace kurvana
