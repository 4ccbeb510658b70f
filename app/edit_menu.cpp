/*
 * Builds the edit menu and the list's copy key. The actions are owned by Qt parents, and the
 * returned struct only points to them, so the caller can connect the copy commands, which have no
 * handler here. Ctrl+C is bound twice, and the shortcut contexts keep the two apart by keyboard
 * focus.
 */
#include "app/edit_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QUndoStack>

#include "app/clipboard_copy.h"

namespace kurvana {

EditMenu AddEditMenu(QMenuBar& bar, QAction* before, QUndoStack& stack, QWidget& picture) {
    EditMenu edit;
    edit.menu = new QMenu(QStringLiteral("Правка"), &bar);
    edit.menu->setObjectName(QStringLiteral("MEditMenu"));

    // The stack keeps its own actions up to date: it enables them while there is a step to take
    // and appends the step's text to the prefix.
    edit.undo = stack.createUndoAction(edit.menu, QStringLiteral("&Отменить"));
    edit.undo->setObjectName(QStringLiteral("MUndo"));
    edit.undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    edit.redo = stack.createRedoAction(edit.menu, QStringLiteral("&Повторить"));
    edit.redo->setObjectName(QStringLiteral("MRedo"));
    edit.redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    edit.menu->addAction(edit.undo);
    edit.menu->addAction(edit.redo);
    edit.menu->addSeparator();

    edit.copyPicture = edit.menu->addAction(QStringLiteral("Копировать рисунок"));
    edit.copyPicture->setObjectName(QStringLiteral("MCopyPicture"));
    edit.copyPicture->setShortcut(QKeySequence::Copy);
    // Ctrl+C is the picture's only while the picture has the focus: in the
    // input line and the lists it copies their text.
    edit.copyPicture->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A focus-bound shortcut works through the widgets its action belongs to, so being in the menu
    // is not enough for the picture.
    picture.addAction(edit.copyPicture);
    edit.copyCoordinates = edit.menu->addAction(QStringLiteral("Копировать координаты"));
    edit.copyCoordinates->setObjectName(QStringLiteral("MCopyCoordinates"));
    edit.copyCoordinates->setEnabled(false);

    if (before != nullptr) {
        bar.insertMenu(before, edit.menu);
    } else {
        bar.addMenu(edit.menu);
    }
    return edit;
}

QShortcut* AddCopyLineShortcut(QListWidget& list) {
    auto* shortcut = new QShortcut(QKeySequence::Copy, &list);
    // Only the list's own focus counts, so the key stays free for other widgets.
    shortcut->setContext(Qt::WidgetShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &list, [&list] {
        const QList<QListWidgetItem*> selected = list.selectedItems();
        // With nothing selected the clipboard keeps what it holds.
        if (!selected.isEmpty()) {
            CopyTextToClipboard(selected.constFirst()->text());
        }
    });
    return shortcut;
}

}  // namespace kurvana
