// The list of plotted functions as the mirror of the function table: line i
// of the list widget is entry i. Each line carries a check box, ticked while
// its entry is shown; the line's text is "y=" and the expression alone. Its
// lines can be read back and set as a whole, so that a step taken back puts
// them back exactly.
#pragma once

#include <optional>
#include <string>

#include <vector>

#include "function_list/function_table.h"
#include "function_list/list_arrangement.h"
#include "function_list/list_snapshot.h"

class QListWidget;

namespace kurvana {

class FunctionListMirror : public RestorableListMirror, public ListArrangement {
public:
    explicit FunctionListMirror(QListWidget& list) : list_(list) {}

    // A new line is ticked: a new entry is shown.
    void AppendLine(const std::string& line) override;
    // Removing a line leaves no line selected, as in a list box of the
    // original platform.
    void RemoveLine(int index) override;
    std::optional<int> SelectedIndex() const override;
    std::vector<std::string> Lines() const override;
    void SetLines(const std::vector<std::string>& lines, const std::vector<bool>& shown,
                  std::optional<int> selected) override;

    void ReplaceLine(int index, const std::string& line) override;
    // The moved line keeps its check box and its selection.
    void MoveLine(int from, int to) override;
    void SetLineShown(int index, bool shown) override;

private:
    QListWidget& list_;
};

}  // namespace kurvana
