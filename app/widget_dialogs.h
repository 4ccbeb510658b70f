// The real dialogs: message boxes captioned with the application title and
// Qt's file dialogs. Texts arrive in Windows-1251 and are shown as QStrings.
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/app_dialogs.h"

namespace kurvana {

class WidgetDialogs : public AppDialogs {
public:
    // parent: the window the boxes belong to (may be set later).
    explicit WidgetDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void ShowInformation(const std::string& text) override;
    void ShowInformationText(const QString& text) override;
    void ShowError(const std::string& text) override;
    Answer AskYesNo(const std::string& text) override;
    Answer AskYesNoCancel(const std::string& text) override;
    std::optional<FileChoice> ChooseOpenFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> ChooseSaveFile(const FileDialogRequest& request) override;
    void ReportError(const std::string& text) override;
    bool RunPrintDialog(QPrinter& printer) override;

private:
    std::optional<FileChoice> ChooseFile(const FileDialogRequest& request, bool save);

    QPointer<QWidget> parent_;
};

}  // namespace kurvana
