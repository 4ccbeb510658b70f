// The list of plotted functions as the mirror of the function table: line i
// of the list widget is entry i.
#pragma once

#include <optional>
#include <string>

#include "function_list/function_table.h"

class QListWidget;

namespace kurvana {

class FunctionListMirror : public ListMirror {
public:
    explicit FunctionListMirror(QListWidget& list) : list_(list) {}

    void AppendLine(const std::string& line) override;
    // Removing a line leaves no line selected, as in a list box of the
    // original platform.
    void RemoveLine(int index) override;
    std::optional<int> SelectedIndex() const override;

private:
    QListWidget& list_;
};

}  // namespace kurvana
