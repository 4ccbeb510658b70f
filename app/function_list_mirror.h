// The list of plotted functions as the mirror of the function table: line i
// of the list widget is entry i. Its lines can be read back and set as a
// whole, so that a step taken back puts them back exactly.
#pragma once

#include <optional>
#include <string>

#include <vector>

#include "function_list/list_snapshot.h"

class QListWidget;

namespace kurvana {

class FunctionListMirror : public RestorableListMirror {
public:
    explicit FunctionListMirror(QListWidget& list) : list_(list) {}

    void AppendLine(const std::string& line) override;
    // Removing a line leaves no line selected, as in a list box of the
    // original platform.
    void RemoveLine(int index) override;
    std::optional<int> SelectedIndex() const override;
    std::vector<std::string> Lines() const override;
    void SetLines(const std::vector<std::string>& lines, std::optional<int> selected) override;

private:
    QListWidget& list_;
};

}  // namespace kurvana
