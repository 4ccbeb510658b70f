// The main window in a benchmark: dialogs that ask nothing, the window shown
// before it is measured, and a function file of typical expressions for it
// to open.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QString>
#include <QTest>

#include "app/app_dialogs.h"
#include "app/main_form.h"
#include "function_list/function_file.h"
#include "function_list/function_table.h"

namespace kurvana::bench {

// Answers every question with No or Cancel; the open dialog answers
// openPath, or is cancelled while that is empty.
class SilentDialogs : public AppDialogs {
public:
    void ShowInformation(const std::string&) override {}
    void ShowError(const std::string&) override {}
    Answer AskYesNo(const std::string&) override { return Answer::No; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::Cancel; }
    std::optional<FileChoice> ChooseOpenFile(const FileDialogRequest&) override {
        if (openPath.isEmpty()) {
            return {};
        }
        return FileChoice{openPath, 0};
    }
    std::optional<FileChoice> ChooseSaveFile(const FileDialogRequest&) override { return {}; }
    void ReportError(const std::string&) override {}
    bool RunPrintDialog(QPrinter&) override { return false; }

    QString openPath;
};

// Shows the window and waits until it is on the screen; a benchmark that
// cannot have its window says so.
inline bool ShowWindow(TMainForm& form, benchmark::State& state) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        state.SkipWithError("the window was not exposed");
        return false;
    }
    return true;
}

// Writes a function file of count entries to path: ten typical expressions
// by turns, blue, 1 to 3 pixels wide by turns.
inline void WriteMixedFunctionFile(const QString& path, int count) {
    static const char* const kMix[] = {"x^2-3",    "sin(x)",   "1/x",     "ln(x)", "|x|-2",
                                       "exp(x/5)", "x^3/20-x", "cos(2x)", "tg(x)", "sin(x)*x/4"};
    std::vector<TFuncRec> records(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        TFuncRec& record = records[static_cast<std::size_t>(k)];
        record = TFuncRec{};
        SetRecordText(record.Name, "function");
        SetRecordText(record.Expr, kMix[k % 10]);
        record.Color = 0x0000FF;
        record.Width = 1 + k % 3;
    }
    WriteFunctionFile(path, records);
}

}  // namespace kurvana::bench
