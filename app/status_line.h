// The status line as the logic sees it: the window's status-bar label shows
// the last text reported, as plain text (a text may carry "<" from what the
// user typed or a file held).
#pragma once

#include <string>

#include "ports/status_sink.h"

class QLabel;

namespace kurvana {

class StatusLine : public StatusSink {
public:
    explicit StatusLine(QLabel& label) : label_(label) {}

    // text is Windows-1251.
    void ShowStatus(const std::string& text) override;

private:
    QLabel& label_;
};

}  // namespace kurvana
