// The steps «Отменить» and «Повторить» take: one QUndoCommand class per kind
// of change. A step holds the list, or the view, as it was before and after
// its command; the command has already run when the step is pushed, so the
// stack's first redo() does nothing, and every later undo() and redo() puts
// the other state back through the window (UndoTarget).
#pragma once

#include <QString>
#include <QUndoCommand>

#include "function_list/list_snapshot.h"
#include "view/view_snapshot.h"

namespace kurvana {

// The window's side: it puts the list or the view back as the snapshot holds
// it, with the status text, and redraws, all inside its command guard, so
// nothing escapes to the undo stack.
class UndoTarget {
public:
    virtual ~UndoTarget() = default;
    virtual void PutListBack(const ListSnapshot& list, const QString& status) = 0;
    virtual void PutViewBack(const ViewSnapshot& view, const QString& status) = 0;
};

// What the undo and redo texts say: "Отменено: <step>", "Повторено: <step>".
QString UndoneText(const QString& step);
QString RedoneText(const QString& step);

// A change of the function list.
class ListStep : public QUndoCommand {
public:
    void undo() override;
    void redo() override;

    const ListSnapshot& Before() const { return before_; }
    const ListSnapshot& After() const { return after_; }

protected:
    ListStep(UndoTarget& target, ListSnapshot before, ListSnapshot after, const QString& name);

private:
    UndoTarget& target_;
    ListSnapshot before_;
    ListSnapshot after_;
    bool pushed_ = false;
};

// A change of the view.
class ViewStep : public QUndoCommand {
public:
    void undo() override;
    void redo() override;

    const ViewSnapshot& Before() const { return before_; }
    const ViewSnapshot& After() const { return after_; }

protected:
    ViewStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after, const QString& name);

private:
    UndoTarget& target_;
    ViewSnapshot before_;
    ViewSnapshot after_;
    bool pushed_ = false;
};

// «Построить график».
class BuildStep final : public ListStep {
public:
    BuildStep(UndoTarget& target, ListSnapshot before, ListSnapshot after);
};

// «Удалить выделенную».
class DeleteStep final : public ListStep {
public:
    DeleteStep(UndoTarget& target, ListSnapshot before, ListSnapshot after);
};

// «Открыть», appending or replacing.
class OpenFileStep final : public ListStep {
public:
    OpenFileStep(UndoTarget& target, ListSnapshot before, ListSnapshot after);
};

// The file named on the command line, loaded at start.
class StartFileStep final : public ListStep {
public:
    StartFileStep(UndoTarget& target, ListSnapshot before, ListSnapshot after);
};

// A file of «Недавние файлы».
class RecentFileStep final : public ListStep {
public:
    RecentFileStep(UndoTarget& target, ListSnapshot before, ListSnapshot after);
};

// The list of a crashed run, loaded at start.
class RecoveryStep final : public ListStep {
public:
    RecoveryStep(UndoTarget& target, ListSnapshot before, ListSnapshot after);
};

// «Единичный отрезок» applied.
class EdinStep final : public ViewStep {
public:
    EdinStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after);
};

// «Цена деления» applied.
class ZenaStep final : public ViewStep {
public:
    ZenaStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after);
};

// «Вид вспомогательных линий».
class GridStyleStep final : public ViewStep {
public:
    GridStyleStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after);
};

// «Цвет вспомогательных линий».
class GridColorStep final : public ViewStep {
public:
    GridColorStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after);
};

// «Изменить график»: an entry replaced in its place.
class EditStep final : public ListStep {
public:
    EditStep(UndoTarget& target, ListSnapshot before, ListSnapshot after);
};

// A curve shown or hidden by its check box.
class ShowStep final : public ListStep {
public:
    ShowStep(UndoTarget& target, ListSnapshot before, ListSnapshot after);
};

// An entry moved to another place of the list.
class MoveStep final : public ListStep {
public:
    MoveStep(UndoTarget& target, ListSnapshot before, ListSnapshot after);
};

// A zoom of the plane (wheel or «Вид»).
class ZoomStep final : public ViewStep {
public:
    ZoomStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after);
};

// A move of the plane: a drag or Ctrl with an arrow.
class PanStep final : public ViewStep {
public:
    PanStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after);
};

// «Исходный вид», «Предыдущий вид», «Следующий вид».
class ViewJumpStep final : public ViewStep {
public:
    ViewJumpStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after);
};

}  // namespace kurvana
