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

}  // namespace kurvana
