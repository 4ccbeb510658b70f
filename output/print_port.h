// The print dialog as the output commands see it. The window answers with the
// platform's print dialog; tests answer by pointing the printer at a PDF file.
#pragma once

#include <optional>
#include <stdexcept>

#include <QPrinter>

namespace kurvana {

class PrintPort {
public:
    virtual ~PrintPort() = default;
    // Lets the user choose the printer and its settings, starting from those
    // of the given printer (1 copy); false when the user cancels.
    virtual bool RunPrintDialog(QPrinter& printer) = 0;

    // What the print dialog may offer beside the printer's settings.
    struct PrintChoice {
        bool legend = false;  // «Добавить легенду» ticked
    };
    // The print dialog with a check box «Добавить легенду» (clear at first);
    // nullopt when the user cancels. A port without the box asks as
    // RunPrintDialog does and adds no legend.
    virtual std::optional<PrintChoice> RunPrintDialogOfferingLegend(QPrinter& printer) {
        if (!RunPrintDialog(printer)) {
            return std::nullopt;
        }
        return PrintChoice{};
    }
};

// A printer that cannot start or finish the document.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kurvana
