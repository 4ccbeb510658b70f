// The main window's dialogs, scripted: the tests' dialog port with the
// window's own additions, the application error report, the print dialog and
// the exit question with «Сохранить…». Every question must have been expected by the test, in
// order; an unexpected one fails the test instead of blocking it.
#pragma once

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QPrinter>
#include <QString>

#include "app/app_dialogs.h"
#include "tests/support/scripted_dialogs.h"
#include "text/codepage.h"

namespace kurvana::testing {

class ScriptedWindowDialogs : public BasicScriptedDialogs<AppDialogs> {
public:
    // The print dialog: accepted with a PDF file as the printer, or cancelled.
    void ExpectPrint(std::optional<QString> pdfPath) {
        std::optional<FileChoice> choice;
        if (pdfPath) {
            choice = FileChoice{*pdfPath, 0};
        }
        ExpectFile(Kind::Print, std::move(choice));
    }

    // The exit question with «Сохранить…», answered from a script of its
    // own, in turn; one the script does not hold fails the test and stays.
    void ExpectExitQuestion(ExitAnswer answer) { exitAnswers_.push_back(answer); }
    bool ExitQuestionsAnswered() const { return exitAnswers_.empty(); }
    ExitAnswer AskExitSavingFirst(const std::string& text) override {
        asked.push_back(Cp1251ToUtf8(text));
        Log("ask yes/no/save: " + asked.back());
        EXPECT_EQ(asked.back(), "Вы действительно хотите выйти?");
        if (exitAnswers_.empty()) {
            ADD_FAILURE() << "unexpected exit question with «Сохранить…»";
            return ExitAnswer::Stay;
        }
        const ExitAnswer answer = exitAnswers_.front();
        exitAnswers_.pop_front();
        return answer;
    }

    void ShowInformationText(const QString& text) override {
        RecordBox(informations, "information: ", text.toStdString());
    }
    void ReportError(const std::string& text) override {
        if (whileShowing) {
            whileShowing();
        }
        reports.push_back(Cp1251ToUtf8(text));
    }

    bool RunPrintDialog(QPrinter& printer) override {
        printedCopies.push_back(printer.copyCount());
        Log("print dialog");
        const std::optional<Step> step = NextStep(Kind::Print, "print dialog");
        if (!step || !step->file) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(step->file->path);
        return true;
    }

    // The print dialog with «Добавить легенду», ticked as printLegend says.
    std::optional<PrintChoice> RunPrintDialogOfferingLegend(QPrinter& printer) override {
        ++legendOffers;
        if (!RunPrintDialog(printer)) {
            return std::nullopt;
        }
        return PrintChoice{printLegend};
    }

    std::vector<int> printedCopies;
    std::vector<std::string> reports;
    bool printLegend = false;
    int legendOffers = 0;  // print dialogs that offered the legend

private:
    std::deque<ExitAnswer> exitAnswers_;
};

}  // namespace kurvana::testing

// Readable QStrings in the failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
