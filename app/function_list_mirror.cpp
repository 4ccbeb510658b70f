#include "app/function_list_mirror.h"

#include <QListWidget>

#include "text/codepage.h"

namespace kurvana {

void FunctionListMirror::AppendLine(const std::string& line) {
    list_.addItem(FromCp1251(line));
}

void FunctionListMirror::RemoveLine(int index) {
    delete list_.takeItem(index);
    list_.clearSelection();
    list_.setCurrentRow(-1);
}

std::optional<int> FunctionListMirror::SelectedIndex() const {
    const QList<QListWidgetItem*> selected = list_.selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return list_.row(selected.constFirst());
}

std::vector<std::string> FunctionListMirror::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(list_.count()));
    for (int row = 0; row < list_.count(); ++row) {
        lines.push_back(QStringToCp1251(list_.item(row)->text()));
    }
    return lines;
}

void FunctionListMirror::SetLines(const std::vector<std::string>& lines,
                                  std::optional<int> selected) {
    list_.clear();
    for (const std::string& line : lines) {
        list_.addItem(FromCp1251(line));
    }
    if (selected && *selected >= 0 && *selected < list_.count()) {
        list_.setCurrentRow(*selected);
    } else {
        list_.clearSelection();
        list_.setCurrentRow(-1);
    }
}

}  // namespace kurvana
