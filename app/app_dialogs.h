// Everything modal the main window asks of the user: the dialog port of the
// logic, the application error report and the print dialog. The program uses
// WidgetDialogs; the tests inject a scripted fake, so no real box can block.
#pragma once

#include <QString>

#include "app/error_guard.h"
#include "output/print_port.h"
#include "ports/dialog_port.h"
#include "text/codepage.h"

namespace kurvana {

// The answers to the question before the window closes.
enum class ExitAnswer { Exit, Stay, SaveFirst };

class AppDialogs : public DialogPort, public ErrorReporter, public PrintPort {
public:
    // An information box whose text holds characters beyond Windows-1251
    // (the sign of a size "2000×2000"); without an own box, the code page's
    // form of the text.
    virtual void ShowInformationText(const QString& text) {
        ShowInformation(QStringToCp1251(text));
    }
    // The question before closing while the list has changes that no file
    // holds: Yes, No and «Сохранить…», which saves first; closing the box
    // counts as No. Without an own box, the plain Yes/No question.
    virtual ExitAnswer AskExitSavingFirst(const std::string& text) {
        return AskYesNo(text) == Answer::Yes ? ExitAnswer::Exit : ExitAnswer::Stay;
    }
};

}  // namespace kurvana
