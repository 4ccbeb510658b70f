// The status line as the logic sees it: every command reports through it and
// the last text stays. Texts are Windows-1251 byte strings.
#pragma once

#include <string>

namespace kurvana {

class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void ShowStatus(const std::string& text) = 0;
};

}  // namespace kurvana
