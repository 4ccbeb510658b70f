// Everything modal the main window asks of the user: the dialog port of the
// logic, the application error report and the print dialog. The program uses
// WidgetDialogs; the tests inject a scripted fake, so no real box can block.
#pragma once

#include "app/error_guard.h"
#include "output/print_port.h"
#include "platform/dialog_port.h"

namespace kurvana {

class AppDialogs : public DialogPort, public ErrorReporter, public PrintPort {};

}  // namespace kurvana
