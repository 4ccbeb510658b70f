/*
 * Keeps a QListWidget in step with a numbered list of CP1251 lines, decoding text to QString on
 * the way in and encoding it again on the way out. SetLines rebuilds the whole widget through
 * AppendLine and SetLineShown, while the other changes work on a single row. The widget itself
 * holds all the state, so there is no second copy to keep up to date.
 */
#include "app/function_list_mirror.h"

#include <QListWidget>

#include "text/codepage.h"

namespace kurvana {

void FunctionListMirror::AppendLine(const std::string& line) {
    auto* item = new QListWidgetItem(FromCp1251(line));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    list_.addItem(item);
}

// takeItem hands the item over to the caller, hence the delete; for a row out of range it gives
// null, and only the selection is dropped.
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
                                  const std::vector<bool>& shown, std::optional<int> selected) {
    list_.clear();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        AppendLine(lines[k]);
        // Lines past the end of shown are ticked: three lines with flags {false} give one clear
        // box and two ticks.
        SetLineShown(static_cast<int>(k), k >= shown.size() || shown[k]);
    }
    if (selected && *selected >= 0 && *selected < list_.count()) {
        list_.setCurrentRow(*selected);
    } else {
        list_.clearSelection();
        list_.setCurrentRow(-1);
    }
}

void FunctionListMirror::ReplaceLine(int index, const std::string& line) {
    if (QListWidgetItem* item = list_.item(index)) {
        item->setText(FromCp1251(line));
    }
}

// Moving row 1 to row 3 passes 4 to moveRow, and moving 3 to 1 passes 1.
void FunctionListMirror::MoveLine(int from, int to) {
    if (from == to || list_.item(from) == nullptr || list_.item(to) == nullptr) {
        return;
    }
    // The model's destination is the row the line goes before, counted
    // before it leaves its place.
    list_.model()->moveRow(QModelIndex(), from, QModelIndex(), to > from ? to + 1 : to);
}

void FunctionListMirror::SetLineShown(int index, bool shown) {
    if (QListWidgetItem* item = list_.item(index)) {
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
}

}  // namespace kurvana
