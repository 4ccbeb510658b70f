// Scripted stand-ins for the window: each records what it was asked, in one
// shared log of UTF-8 lines, so a test can compare whole sequences.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "function_list/function_commands.h"
#include "function_list/function_table.h"
#include "function_list/list_arrangement.h"
#include "tests/support/scripted_dialogs.h"
#include "text/codepage.h"

namespace kurvana::testing {

using Log = std::vector<std::string>;

class FakeList : public ListMirror, public ListArrangement {
public:
    void AppendLine(const std::string& line) override {
        lines.push_back(Cp1251ToUtf8(line));
        ticked.push_back(true);
    }
    void RemoveLine(int index) override {
        lines.erase(lines.begin() + index);
        ticked.erase(ticked.begin() + index);
    }
    std::optional<int> SelectedIndex() const override { return selected; }

    void ReplaceLine(int index, const std::string& line) override {
        lines.at(static_cast<std::size_t>(index)) = Cp1251ToUtf8(line);
    }
    void MoveLine(int from, int to) override {
        const auto move = [&](auto& items) {
            // A copy, not vector<bool>'s proxy into the vector.
            const typename std::decay_t<decltype(items)>::value_type item =
                items.at(static_cast<std::size_t>(from));
            items.erase(items.begin() + from);
            items.insert(items.begin() + to, item);
        };
        move(lines);
        move(ticked);
    }
    void SetLineShown(int index, bool shown) override {
        ticked.at(static_cast<std::size_t>(index)) = shown;
    }

    std::vector<std::string> lines;  // UTF-8
    std::vector<bool> ticked;        // each line's check box
    std::optional<int> selected;
};

class FakeStatus : public StatusSink {
public:
    explicit FakeStatus(Log& log) : log_(log) {}
    void ShowStatus(const std::string& text) override {
        log_.push_back("status: " + Cp1251ToUtf8(text));
    }

private:
    Log& log_;
};

class FakePlot : public PlotPort {
public:
    FakePlot(Log& log, const FunctionTable& table) : log_(log), table_(table) {}
    bool DrawFunction(const std::string& expr, Color color, std::int32_t width,
                      bool report) override {
        log_.push_back("draw " + Cp1251ToUtf8(expr) + " color=" + std::to_string(color) +
                       " width=" + std::to_string(width) + (report ? " report" : ""));
        if (onDraw) {
            onDraw();
        }
        return drawResult;
    }
    void DrawAxes() override { log_.push_back("axes"); }
    // Logs how many entries the table holds when the redraw runs.
    void DrawAllFunctions(bool report) override {
        log_.push_back("drawall " + std::to_string(table_.FuncCount) + (report ? " report" : ""));
    }

    bool drawResult = true;
    std::function<void()> onDraw;  // runs within DrawFunction, may raise

private:
    Log& log_;
    const FunctionTable& table_;
};

// The table with every port around it.
// Questions are answered Yes (Yes/No) and Cancel (Yes/No/Cancel), and the
// file dialogs are cancelled, unless a test says otherwise.
struct Window {
    Window() {
        dialogs.SetStandingAnswer(ScriptedDialogs::Kind::YesNo, Answer::Yes);
        dialogs.SetStandingAnswer(ScriptedDialogs::Kind::YesNoCancel, Answer::Cancel);
        dialogs.SetStandingChoice(std::nullopt);
    }

    FunctionTable table;
    Log log;
    FakeList list;
    FakeStatus status{log};
    FakePlot plot{log, table};
    ScriptedDialogs dialogs{&log};

    FunctionCommandPorts Ports() { return {table, list, status, dialogs, plot}; }
    // The path both file dialogs answer from now on; nullopt: the user cancels.
    void ChooseFile(std::optional<QString> path) {
        dialogs.SetStandingChoice(path ? std::optional<FileChoice>(FileChoice{*path, 0})
                                       : std::nullopt);
    }
    // Adds entries as the build command makes them.
    void Add(const std::string& utf8Expr, Color color = 0, std::int32_t width = 1) {
        AddFunction(table, list, "function", ToCp1251(utf8Expr), color, width);
    }
};

}  // namespace kurvana::testing
