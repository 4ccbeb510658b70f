/*
 * Lends the input line, colour box and width field to the edit of one listed function and gives
 * them back afterwards. Begin saves their contents and fills in the entry, Finish keeps what they
 * show, and Cancel restores the saved contents; both finish through End. Whether an edit is under
 * way is held in the enabled state of the Escape shortcut, and the line in a persistent index.
 */
#include "app/function_edit_mode.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

#include "app/color_box.h"

namespace kurvana {

QString FunctionEditMode::BuildCaption() {
    return QStringLiteral("Построить график");
}

QString FunctionEditMode::EditCaption() {
    return QStringLiteral("Изменить график");
}

FunctionEditMode::FunctionEditMode(Controls controls, QObject* parent)
    : QObject(parent),
      controls_(controls),
      escape_(new QShortcut(Qt::Key_Escape, &controls.window)) {
    escape_->setContext(Qt::WindowShortcut);
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, this, [this] { Cancel(); });
    // A removed line takes its edit with it; the persistent index follows
    // the line through moves and insertions.
    connect(controls_.list.model(), &QAbstractItemModel::rowsRemoved, this, [this] {
        // The index turns invalid only when its own line goes; removing another line leaves the
        // edit running.
        if (escape_->isEnabled() && !edited_.isValid()) {
            Cancel();
        }
    });
}

void FunctionEditMode::Begin(int row, const QString& expression, Color color, std::int32_t width) {
    const QModelIndex index = controls_.list.model()->index(row, 0);
    if (!index.isValid()) {
        return;
    }
    // Beginning on a second line during an edit keeps the first saved contents, so Cancel never
    // restores another entry's values.
    if (!Editing()) {
        savedInput_ = controls_.input.text();
        savedColor_ = controls_.color.SelectedColor();
        savedWidth_ = controls_.width.text();
    }
    edited_ = QPersistentModelIndex(index);
    entryColor_ = color;
    controls_.input.setText(expression);
    controls_.input.setCursorPosition(0);
    controls_.color.SelectColor(color);
    controls_.width.setText(QString::number(width));
    controls_.build.setText(EditCaption());
    escape_->setEnabled(true);
    controls_.input.setFocus();
    emit editingChanged(true);
}

std::optional<int> FunctionEditMode::EditedRow() const {
    if (!escape_->isEnabled() || !edited_.isValid()) {
        return std::nullopt;
    }
    return edited_.row();
}

Color FunctionEditMode::ColorToApply() const {
    // An empty choice in the box falls back to the colour passed to Begin.
    return controls_.color.SelectedColor().value_or(entryColor_);
}

void FunctionEditMode::Finish() {
    End();
}

void FunctionEditMode::Cancel() {
    // Editing() would not do here: once the line is removed it is already false, yet the controls
    // must still be restored.
    if (!escape_->isEnabled()) {
        return;
    }
    controls_.input.setText(savedInput_);
    if (savedColor_) {
        controls_.color.SelectColor(*savedColor_);
    } else {
        controls_.color.setCurrentIndex(-1);
    }
    controls_.width.setText(savedWidth_);
    End();
}

void FunctionEditMode::End() {
    if (!escape_->isEnabled()) {
        return;
    }
    escape_->setEnabled(false);
    edited_ = QPersistentModelIndex();
    controls_.build.setText(BuildCaption());
    // Sent last, so a slot that asks Editing() already gets false.
    emit editingChanged(false);
}

}  // namespace kurvana
