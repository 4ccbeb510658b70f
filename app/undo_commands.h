// The steps «Отменить» and «Повторить» take: one QUndoCommand per kind of
// change. A step holds the list, or the view, as it was before and after
// its command; the command has already run when the step is pushed, so the
// stack's first redo() does nothing, and every later undo() and redo() puts
// the other state back through the window (UndoTarget).
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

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

// A change of one kind of state: Snapshot is the list (ListSnapshot) or the
// view (ViewSnapshot); undo() puts `before` back, redo() `after`.
template <class Snapshot>
class SnapshotStep : public QUndoCommand {
public:
    void undo() override;
    void redo() override;

    const Snapshot& Before() const { return before_; }
    const Snapshot& After() const { return after_; }

protected:
    SnapshotStep(UndoTarget& target, Snapshot before, Snapshot after, const QString& name);

private:
    UndoTarget& target_;
    Snapshot before_;
    Snapshot after_;
    bool pushed_ = false;
};

using ListStep = SnapshotStep<ListSnapshot>;
using ViewStep = SnapshotStep<ViewSnapshot>;

// The name of a kind of step, as the edit menu shows it after «Отменить».
template <std::size_t Length>
struct StepName {
    constexpr StepName(const char16_t (&text)[Length]) { std::copy_n(text, Length, characters); }
    char16_t characters[Length];
};

// One kind of step: what it changes and its name.
template <class Snapshot, StepName Name>
class NamedStep final : public SnapshotStep<Snapshot> {
public:
    NamedStep(UndoTarget& target, Snapshot before, Snapshot after)
        : SnapshotStep<Snapshot>(
              target, std::move(before), std::move(after),
              QString::fromUtf16(Name.characters, std::size(Name.characters) - 1)) {}
};

// «Построить график».
using BuildStep = NamedStep<ListSnapshot, u"построение графика">;
// «Удалить выделенную».
using DeleteStep = NamedStep<ListSnapshot, u"удаление функции">;
// «Открыть», appending or replacing.
using OpenFileStep = NamedStep<ListSnapshot, u"открытие файла функций">;
// The file named on the command line, loaded at start.
using StartFileStep = NamedStep<ListSnapshot, u"открытие файла при запуске">;
// A file of «Недавние файлы».
using RecentFileStep = NamedStep<ListSnapshot, u"открытие недавнего файла">;
// The list of a crashed run, loaded at start.
using RecoveryStep = NamedStep<ListSnapshot, u"восстановление списка функций">;
// «Изменить график»: an entry replaced in its place.
using EditStep = NamedStep<ListSnapshot, u"изменение функции">;
// A curve shown or hidden by its check box.
using ShowStep = NamedStep<ListSnapshot, u"показ или скрытие графика">;
// An entry moved to another place of the list.
using MoveStep = NamedStep<ListSnapshot, u"перемещение функции">;

// «Единичный отрезок» applied.
using EdinStep = NamedStep<ViewSnapshot, u"изменение единичного отрезка">;
// «Цена деления» applied.
using ZenaStep = NamedStep<ViewSnapshot, u"изменение цены деления">;
// «Вид вспомогательных линий».
using GridStyleStep = NamedStep<ViewSnapshot, u"изменение вида вспомогательных линий">;
// «Цвет вспомогательных линий».
using GridColorStep = NamedStep<ViewSnapshot, u"изменение цвета вспомогательных линий">;
// A zoom of the plane (wheel or «Вид»).
using ZoomStep = NamedStep<ViewSnapshot, u"изменение масштаба">;
// A move of the plane: a drag or Ctrl with an arrow.
using PanStep = NamedStep<ViewSnapshot, u"сдвиг поля">;
// «Исходный вид», «Предыдущий вид», «Следующий вид».
using ViewJumpStep = NamedStep<ViewSnapshot, u"переход к виду">;

}  // namespace kurvana
