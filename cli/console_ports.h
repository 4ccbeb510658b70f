// The ports the program's commands report through, answered on the console:
// status texts and message boxes become printed lines, and the file dialogs
// return the paths given on the command line.
#pragma once

#include <iostream>
#include <optional>
#include <string>

#include <QString>

#include "function_list/function_table.h"
#include "ports/dialog_port.h"
#include "ports/status_sink.h"
#include "text/codepage.h"

namespace kurvana::cli {

// Prints a Windows-1251 text as a UTF-8 line on standard output.
inline void PrintLine(const std::string& cp1251) {
    std::cout << Cp1251ToUtf8(cp1251) << '\n';
}

// The same on standard error, after what standard output holds so far.
inline void PrintErrorLine(const std::string& cp1251) {
    std::cout.flush();
    std::cerr << Cp1251ToUtf8(cp1251) << '\n';
}

// Keeps the last status text, and prints every text in turn when asked to.
class PrintingStatus : public StatusSink {
public:
    explicit PrintingStatus(bool print) : print_(print) {}
    void ShowStatus(const std::string& text) override {
        last = text;
        shown = true;
        if (print_) {
            PrintLine(text);
        }
    }
    std::string last;
    bool shown = false;  // whether any text was shown at all

private:
    bool print_;
};

// The list box: nothing to show, nothing ever selected.
class ConsoleList : public ListMirror {
public:
    void AppendLine(const std::string&) override {}
    void RemoveLine(int) override {}
    std::optional<int> SelectedIndex() const override { return std::nullopt; }
};

// Message boxes are printed, on standard error while boxesToStandardError
// is set; questions are never expected here, since the list is empty
// whenever a file is opened, and are answered "Cancel"; the file dialogs
// answer once with the path given.
class ConsoleDialogs : public DialogPort {
public:
    void ShowInformation(const std::string& text) override { ShowBox(text); }
    void ShowError(const std::string& text) override { ShowBox(text); }
    Answer AskYesNo(const std::string&) override { return Answer::No; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::Cancel; }
    std::optional<FileChoice> ChooseOpenFile(const FileDialogRequest&) override {
        return Take(openChoice);
    }
    std::optional<FileChoice> ChooseSaveFile(const FileDialogRequest&) override {
        return Take(saveChoice);
    }

    std::optional<QString> openChoice;
    std::optional<QString> saveChoice;
    bool boxesToStandardError = false;

private:
    void ShowBox(const std::string& text) const {
        boxesToStandardError ? PrintErrorLine(text) : PrintLine(text);
    }

    static std::optional<FileChoice> Take(std::optional<QString>& choice) {
        if (!choice) {
            return std::nullopt;
        }
        FileChoice result{*choice, 0};
        choice.reset();
        return result;
    }
};

}  // namespace kurvana::cli
