// The dialogs as «Открыть» sees them when the file is already chosen (named
// on the command line, or picked from «Недавние файлы»): the open dialog
// answers with that file at once, everything else asks the user.
#pragma once

#include <optional>
#include <string>

#include <QString>

#include "ports/dialog_port.h"

namespace kurvana {

class GivenFileDialogs : public DialogPort {
public:
    GivenFileDialogs(DialogPort& dialogs, QString path);

    void ShowInformation(const std::string& text) override;
    void ShowError(const std::string& text) override;
    Answer AskYesNo(const std::string& text) override;
    Answer AskYesNoCancel(const std::string& text) override;
    std::optional<FileChoice> ChooseOpenFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> ChooseSaveFile(const FileDialogRequest& request) override;

private:
    DialogPort& dialogs_;
    QString path_;
};

}  // namespace kurvana
