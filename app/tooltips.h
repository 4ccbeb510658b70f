// The tooltips of the main window's buttons and fields, in Russian: what the
// control does and, where it has one, its key. Controls are found by their
// object names.
#pragma once

#include <span>

class QWidget;

namespace kurvana {

struct ToolTip {
    const char* control;  // object name
    const char* text;     // UTF-8
};

// Every button and field of the main window with its tooltip.
std::span<const ToolTip> MainWindowToolTips();

// Gives each control of the table found under window its tooltip.
void SetToolTips(QWidget& window);

}  // namespace kurvana
