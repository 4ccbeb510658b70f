// The modal boxes and file dialogs as the logic sees them. The window answers
// with real dialogs; tests answer with scripted fakes that record what was
// asked. Texts are Windows-1251 byte strings; paths are QStrings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

namespace kurvana {

enum class Answer { Yes, No, Cancel };

// What a file dialog shows. Filters are in the Qt form, for example
// "Файл данных функций (*.fif)".
struct FileDialogRequest {
    QStringList filters;
    bool mustExist = false;         // open: the path and the file must exist
    bool confirmOverwrite = false;  // save: ask before replacing a file
    QString initialPath;            // the file name the dialog starts with
    // A picture scale chosen beside the file types, for the filter of index
    // scaleFilter alone: the scales offered (none: no choice) and the one
    // shown first.
    std::vector<int> scales;
    int scaleFilter = -1;
    int initialScale = 1;
    bool offerLegend = false;       // save: a check box «Добавить легенду»
};

struct FileChoice {
    QString path;
    int filterIndex = 0;  // index into FileDialogRequest::filters
    int scale = 1;        // the scale chosen, for the filter of scaleFilter
    bool legend = false;  // «Добавить легенду» was offered and ticked
};

class DialogPort {
public:
    virtual ~DialogPort() = default;
    // An information icon and one OK button.
    virtual void ShowInformation(const std::string& text) = 0;
    // An error icon and one OK button.
    virtual void ShowError(const std::string& text) = 0;
    // Yes and No; closing the box counts as No.
    virtual Answer AskYesNo(const std::string& text) = 0;
    // Yes, No and Cancel; closing the box counts as Cancel.
    virtual Answer AskYesNoCancel(const std::string& text) = 0;
    // nullopt when the user cancels.
    virtual std::optional<FileChoice> ChooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<FileChoice> ChooseSaveFile(const FileDialogRequest& request) = 0;
};

}  // namespace kurvana
