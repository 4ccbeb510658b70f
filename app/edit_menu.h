// The menu «Правка»: «Отменить» and «Повторить», the undo stack's own
// actions, whose texts name the step («Отменить удаление функции»), on
// Ctrl+Z and on Ctrl+Shift+Z or Ctrl+Y; «Копировать рисунок», on Ctrl+C while
// the picture has the keyboard focus; «Копировать координаты». And Ctrl+C in
// a list of lines, which copies its selected line.
#pragma once

class QAction;
class QListWidget;
class QMenu;
class QMenuBar;
class QShortcut;
class QUndoStack;
class QWidget;

namespace kurvana {

struct EditMenu {
    QMenu* menu = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* copyPicture = nullptr;
    QAction* copyCoordinates = nullptr;
};

// Puts the menu into the bar before the menu of `before` (at the end for
// nullptr). picture: the widget whose focus Ctrl+C copies the picture in.
EditMenu AddEditMenu(QMenuBar& bar, QAction* before, QUndoStack& stack, QWidget& picture);

// Ctrl+C while the list has the focus copies its selected line's text.
QShortcut* AddCopyLineShortcut(QListWidget& list);

}  // namespace kurvana
