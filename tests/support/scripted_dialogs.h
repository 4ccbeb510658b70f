// The dialog port of the tests: it answers from a script and records what it
// was shown and asked, so that no real box can block a test.
//
// Answers. Each question and file dialog takes the next step of the script
// (ExpectQuestion, ExpectFile), which must be of its kind and, when the step
// names a text, ask exactly that text. Once the script is used up it takes
// the standing answer of its kind, when the test gave one (SetStandingAnswer,
// SetStandingChoice). Anything else is unexpected: the test fails, and the
// question gets the answer of a closed box, the dialog is cancelled.
//
// Records. Every box and question in UTF-8, the request of every file dialog,
// and, when the test hands in a log, one line for each of them in that log,
// in turn with whatever else the test logs there:
//   "information: TEXT", "error: TEXT", "ask yes/no: TEXT",
//   "ask yes/no/cancel: TEXT", "open dialog", "save dialog".
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "ports/dialog_port.h"
#include "text/codepage.h"

namespace kurvana::testing {

enum class DialogKind { YesNo, YesNoCancel, OpenFile, SaveFile, Print };

// Port is DialogPort or an interface that extends it; ScriptedDialogs is the
// plain one.
template <class Port>
class BasicScriptedDialogs : public Port {
public:
    using Kind = DialogKind;

    explicit BasicScriptedDialogs(std::vector<std::string>* log = nullptr) : log_(log) {}

    // Texts are UTF-8 here; the program speaks Windows-1251.
    void ExpectQuestion(Kind kind, std::string text, Answer answer) {
        script_.push_back(Step{kind, std::move(text), answer, std::nullopt});
    }
    void ExpectFile(Kind kind, std::optional<FileChoice> choice) {
        script_.push_back(Step{kind, {}, Answer::Cancel, std::move(choice)});
    }
    bool AllAnswered() const { return script_.empty(); }

    // The answer to every later Yes/No or Yes/No/Cancel question the script
    // does not hold.
    void SetStandingAnswer(Kind kind, Answer answer) { standingAnswers_[kind] = answer; }
    // The choice of every later open and save dialog the script does not
    // hold; nullopt: the user cancels.
    void SetStandingChoice(std::optional<FileChoice> choice) {
        standingChoice_ = std::move(choice);
        choosesFiles_ = true;
    }

    void ShowInformation(const std::string& text) override {
        RecordBox(informations, "information: ", Cp1251ToUtf8(text));
    }
    void ShowError(const std::string& text) override {
        RecordBox(errors, "error: ", Cp1251ToUtf8(text));
    }
    Answer AskYesNo(const std::string& text) override {
        return Ask(Kind::YesNo, "ask yes/no: ", text, Answer::No);
    }
    Answer AskYesNoCancel(const std::string& text) override {
        return Ask(Kind::YesNoCancel, "ask yes/no/cancel: ", text, Answer::Cancel);
    }
    std::optional<FileChoice> ChooseOpenFile(const FileDialogRequest& request) override {
        return Choose(Kind::OpenFile, "open dialog", request);
    }
    std::optional<FileChoice> ChooseSaveFile(const FileDialogRequest& request) override {
        return Choose(Kind::SaveFile, "save dialog", request);
    }

    std::vector<std::string> informations;
    std::vector<std::string> errors;
    std::vector<std::string> asked;
    std::vector<FileDialogRequest> requests;
    // For each information and error box, in order: whether the busy cursor
    // was showing when it was asked for.
    std::vector<bool> busyAtBoxes;
    // Runs while a question is open, before it is answered.
    std::function<void()> whileAsking;
    // Runs while an information or error box is open.
    std::function<void()> whileShowing;

protected:
    struct Step {
        Kind kind;
        std::string text;  // UTF-8; empty: any text
        Answer answer;
        std::optional<FileChoice> file;
    };

    // The step scripted for a question or dialog of the kind; nullopt, and a
    // failure, when the script expects something else or holds nothing.
    std::optional<Step> NextStep(Kind kind, const std::string& what) {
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

    void RecordBox(std::vector<std::string>& boxes, const char* logPrefix, std::string text) {
        if (whileShowing) {
            whileShowing();
        }
        Log(logPrefix + text);
        boxes.push_back(std::move(text));
        busyAtBoxes.push_back(Busy());
    }

    void Log(const std::string& line) {
        if (log_ != nullptr) {
            log_->push_back(line);
        }
    }

private:
    static bool Busy() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    }

    Answer Ask(Kind kind, const char* logPrefix, const std::string& text, Answer closed) {
        asked.push_back(Cp1251ToUtf8(text));
        Log(logPrefix + asked.back());
        if (whileAsking) {
            whileAsking();
        }
        if (script_.empty()) {
            if (const auto standing = standingAnswers_.find(kind);
                standing != standingAnswers_.end()) {
                return standing->second;
            }
        }
        const std::optional<Step> step = NextStep(kind, asked.back());
        return step ? step->answer : closed;
    }

    std::optional<FileChoice> Choose(Kind kind, const char* what,
                                     const FileDialogRequest& request) {
        requests.push_back(request);
        Log(what);
        if (script_.empty() && choosesFiles_) {
            return standingChoice_;
        }
        const std::optional<Step> step = NextStep(kind, what);
        return step ? step->file : std::nullopt;
    }

    std::vector<std::string>* log_;
    std::deque<Step> script_;
    std::map<Kind, Answer> standingAnswers_;
    std::optional<FileChoice> standingChoice_;
    bool choosesFiles_ = false;
};

using ScriptedDialogs = BasicScriptedDialogs<DialogPort>;

}  // namespace kurvana::testing
