/*
 * Runs a command and afterwards overwrites the field with the value in force if the command failed
 * to convert the number or reports it as refused.
 */
#include "app/refused_value.h"

#include <QLineEdit>

#include "text/errors.h"

namespace kurvana {

void RunPuttingBackRefusedValue(ErrorReporter& reporter, QLineEdit& field,
                                const std::function<void()>& command,
                                const std::function<bool()>& refused,
                                const std::function<QString()>& inForce) {
    try {
        command();
    } catch (const ConvertError& error) {
        ReportEscapedError(reporter, error.what());
        field.setText(inForce());
        // The field is already restored, so refused() is not asked.
        return;
    }
    if (refused()) {
        field.setText(inForce());
    }
}

}  // namespace kurvana
