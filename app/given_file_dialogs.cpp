/*
 * Wraps another DialogPort: messages, questions and the save choice pass straight through, and
 * only the open choice is answered from the stored path. The wrapped port is held by reference and
 * must outlive this object.
 */
#include "app/given_file_dialogs.h"

#include <utility>

namespace kurvana {

GivenFileDialogs::GivenFileDialogs(DialogPort& dialogs, QString path)
    : dialogs_(dialogs), path_(std::move(path)) {}

void GivenFileDialogs::ShowInformation(const std::string& text) {
    dialogs_.ShowInformation(text);
}

void GivenFileDialogs::ShowError(const std::string& text) {
    dialogs_.ShowError(text);
}

Answer GivenFileDialogs::AskYesNo(const std::string& text) {
    return dialogs_.AskYesNo(text);
}

Answer GivenFileDialogs::AskYesNoCancel(const std::string& text) {
    return dialogs_.AskYesNoCancel(text);
}

// The request is not consulted, and the result is never empty.
std::optional<FileChoice> GivenFileDialogs::ChooseOpenFile(const FileDialogRequest&) {
    return FileChoice{path_, 0};
}

std::optional<FileChoice> GivenFileDialogs::ChooseSaveFile(const FileDialogRequest& request) {
    return dialogs_.ChooseSaveFile(request);
}

}  // namespace kurvana
