// A number field whose value a command refused shows the value in force
// again once the command's box is closed, so the field never shows what is
// not in force.
#pragma once

#include <functional>

#include <QString>

#include "app/error_guard.h"

class QLineEdit;

namespace kurvana {

// Runs command, which reads the number in field. A conversion error it
// raises is reported as the command guard would report it, and the value in
// force goes back into the field; so it does after a command that ends
// while refused() says the field's value was not taken. Other failures pass
// on as they are.
void RunPuttingBackRefusedValue(ErrorReporter& reporter, QLineEdit& field,
                                const std::function<void()>& command,
                                const std::function<bool()>& refused,
                                const std::function<QString()>& inForce);

}  // namespace kurvana
