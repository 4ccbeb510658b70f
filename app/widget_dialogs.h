// The real dialogs: message boxes captioned with the application title and
// Qt's file dialogs. Texts arrive in Windows-1251 and are shown as QStrings.
// A file dialog opens with the file type that the user chose last in a
// dialog of the same filters, for as long as the object lives (the folder of
// the last choice comes with the name the caller starts the dialog with, or
// from Qt's own memory of the folder visited last). A picture dialog shows
// a preview, and the scales of the request in a choice «Масштаб» beside the
// file types, enabled for the one type they are for.
// Every box and dialog shows the ordinary arrow, also when it is opened by a
// command that shows the busy cursor, and every box is wide enough for its
// whole title.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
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
    ExitAnswer AskExitSavingFirst(const std::string& text) override;
    std::optional<FileChoice> ChooseOpenFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> ChooseSaveFile(const FileDialogRequest& request) override;
    void ReportError(const std::string& text) override;
    bool RunPrintDialog(QPrinter& printer) override;
    std::optional<PrintChoice> RunPrintDialogOfferingLegend(QPrinter& printer) override;

private:
    std::optional<FileChoice> ChooseFile(const FileDialogRequest& request, bool save);

    QPointer<QWidget> parent_;
    // The filter chosen last in a dialog, by its filters joined with ";;".
    QHash<QString, QString> lastFilters_;
};

}  // namespace kurvana
