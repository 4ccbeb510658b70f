// The system's font configuration, read while the command starts. Reading
// it (some fifty configuration files and the font caches) takes longer than
// starting the Qt application, and nothing needs it before the first
// label; on a thread of its own it overlaps that start.
#pragma once

#include <thread>

namespace kurvana::cli {

class FontWarmUp {
public:
    // Starts reading the configuration.
    FontWarmUp();
    // Waits until it is read; Qt then finds it ready. Must come before Qt
    // looks for a font (a second reader would read it all again).
    void Wait();
    ~FontWarmUp() { Wait(); }

    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread reader_;
};

}  // namespace kurvana::cli
