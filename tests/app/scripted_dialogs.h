// The main window's dialogs, scripted: the boxes that only inform are
// recorded, every question must have been expected by the test, in order.
// An unexpected question fails the test instead of blocking it.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QPrinter>
#include <QString>
#include <ostream>

#include "app/app_dialogs.h"
#include "platform/codepage.h"

namespace kurvana::testing {

class ScriptedDialogs : public AppDialogs {
public:
    enum class Kind { YesNo, YesNoCancel, OpenFile, SaveFile, Print };

    // Texts are UTF-8 here; the window speaks Windows-1251.
    void ExpectQuestion(Kind kind, std::string text, Answer answer) {
        script_.push_back(Step{kind, std::move(text), answer, std::nullopt});
    }
    void ExpectFile(Kind kind, std::optional<FileChoice> choice) {
        script_.push_back(Step{kind, {}, Answer::Cancel, std::move(choice)});
    }
    // The print dialog: accepted with a PDF file as the printer, or cancelled.
    void ExpectPrint(std::optional<QString> pdfPath) {
        std::optional<FileChoice> choice;
        if (pdfPath) {
            choice = FileChoice{*pdfPath, 0};
        }
        script_.push_back(Step{Kind::Print, {}, Answer::Cancel, std::move(choice)});
    }
    bool AllAnswered() const { return script_.empty(); }

    void ShowInformation(const std::string& text) override {
        informations.push_back(Cp1251ToUtf8(text));
        busyAtBoxes.push_back(Busy());
    }
    void ShowError(const std::string& text) override {
        errors.push_back(Cp1251ToUtf8(text));
        busyAtBoxes.push_back(Busy());
    }
    void ShowInformationText(const QString& text) override {
        informations.push_back(text.toStdString());
        busyAtBoxes.push_back(Busy());
    }
    void ReportError(const std::string& text) override { reports.push_back(Cp1251ToUtf8(text)); }

    Answer AskYesNo(const std::string& text) override {
        asked.push_back(Cp1251ToUtf8(text));
        const std::optional<Step> step = Next(Kind::YesNo, asked.back());
        return step ? step->answer : Answer::No;
    }
    Answer AskYesNoCancel(const std::string& text) override {
        asked.push_back(Cp1251ToUtf8(text));
        const std::optional<Step> step = Next(Kind::YesNoCancel, asked.back());
        return step ? step->answer : Answer::Cancel;
    }
    std::optional<FileChoice> ChooseOpenFile(const FileDialogRequest& request) override {
        requests.push_back(request);
        const std::optional<Step> step = Next(Kind::OpenFile, "open dialog");
        return step ? step->file : std::nullopt;
    }
    std::optional<FileChoice> ChooseSaveFile(const FileDialogRequest& request) override {
        requests.push_back(request);
        const std::optional<Step> step = Next(Kind::SaveFile, "save dialog");
        return step ? step->file : std::nullopt;
    }

    bool RunPrintDialog(QPrinter& printer) override {
        printedCopies.push_back(printer.copyCount());
        const std::optional<Step> step = Next(Kind::Print, "print dialog");
        if (!step || !step->file) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(step->file->path);
        return true;
    }

    std::vector<int> printedCopies;
    std::vector<std::string> informations;
    std::vector<std::string> errors;
    std::vector<std::string> reports;
    std::vector<std::string> asked;
    std::vector<FileDialogRequest> requests;
    // For each information and error box, in order: whether the busy cursor
    // was showing when it was asked for.
    std::vector<bool> busyAtBoxes;

private:
    static bool Busy() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    }

    struct Step {
        Kind kind;
        std::string text;
        Answer answer;
        std::optional<FileChoice> file;
    };

    std::optional<Step> Next(Kind kind, const std::string& what) {
        if (script_.empty() || script_.front().kind != kind) {
            ADD_FAILURE() << "unexpected modal question: " << what;
            return std::nullopt;
        }
        Step step = script_.front();
        script_.pop_front();
        if (!step.text.empty()) {
            EXPECT_EQ(step.text, what);
        }
        return step;
    }

    std::deque<Step> script_;
};

}  // namespace kurvana::testing

// Readable QStrings in the failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
