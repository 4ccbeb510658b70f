// A dialog port that answers from a script and records what it was asked.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_port.h"

namespace kurvana::testing {

// Stands in for the user: information texts, yes/no questions and save requests are recorded in
// call order and answered from fields the test sets beforehand, while any other dialog fails the
// test.
class ScriptedDialogs : public DialogPort {
public:
    // Returned unchanged for every save request; left empty, it means no file was chosen.
    std::optional<FileChoice> saveAnswer;
    Answer yesNoAnswer = Answer::No;

    std::vector<std::string> information;
    std::vector<std::string> questions;
    std::vector<FileDialogRequest> saveRequests;

    void ShowInformation(const std::string& text) override { information.push_back(text); }
    // ADD_FAILURE marks the test failed without stopping it, so the code under test runs on.
    void ShowError(const std::string& text) override { ADD_FAILURE() << "error box: " << text; }
    Answer AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return yesNoAnswer;
    }
    Answer AskYesNoCancel(const std::string& text) override {
        ADD_FAILURE() << "unexpected question: " << text;
        // A value must still be returned after the failure is recorded.
        return Answer::Cancel;
    }
    std::optional<FileChoice> ChooseOpenFile(const FileDialogRequest&) override {
        ADD_FAILURE() << "unexpected open dialog";
        return std::nullopt;
    }
    std::optional<FileChoice> ChooseSaveFile(const FileDialogRequest& request) override {
        saveRequests.push_back(request);
        return saveAnswer;
    }
};

}  // namespace kurvana::testing
