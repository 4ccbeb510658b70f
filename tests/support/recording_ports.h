// A status sink and a list mirror that keep what they are given, for tests,
// benchmarks and tools that drive the logic without a window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "function_list/function_table.h"
#include "ports/status_sink.h"
#include "text/codepage.h"

namespace kurvana::testing {

// Keeps every text as given, Windows-1251.
class RecordingStatus : public StatusSink {
public:
    void ShowStatus(const std::string& text) override { texts.push_back(text); }
    std::string Last() const { return texts.empty() ? std::string() : texts.back(); }
    // The texts in UTF-8, for comparisons that read well when they fail.
    std::vector<std::string> Utf8Texts() const {
        std::vector<std::string> utf8;
        for (const std::string& text : texts) {
            utf8.push_back(Cp1251ToUtf8(text));
        }
        return utf8;
    }
    std::vector<std::string> texts;
};

// Nothing is ever selected.
class RecordingList : public ListMirror {
public:
    void AppendLine(const std::string& line) override { lines.push_back(line); }
    void RemoveLine(int index) override { lines.erase(lines.begin() + index); }
    std::optional<int> SelectedIndex() const override { return std::nullopt; }
    std::vector<std::string> lines;
};

}  // namespace kurvana::testing
