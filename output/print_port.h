// The print dialog as the output commands see it. The window answers with the
// platform's print dialog; tests answer by pointing the printer at a PDF file.
#pragma once

#include <stdexcept>

#include <QPrinter>

namespace kurvana {

class PrintPort {
public:
    virtual ~PrintPort() = default;
    // Lets the user choose the printer and its settings, starting from those
    // of the given printer (1 copy); false when the user cancels.
    virtual bool RunPrintDialog(QPrinter& printer) = 0;
};

// A printer that cannot start or finish the document.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kurvana
