/*
 * Carries out undo and redo by handing a stored snapshot, with a status text, to the UndoTarget.
 * The overloads of PutBack pick the list or the view method from the snapshot's type, so one
 * template serves both kinds of step.
 */
#include "app/undo_commands.h"

#include <utility>

namespace kurvana {

QString UndoneText(const QString& step) {
    return QStringLiteral("Отменено: ") + step;
}

QString RedoneText(const QString& step) {
    return QStringLiteral("Повторено: ") + step;
}

namespace {

void PutBack(UndoTarget& target, const ListSnapshot& list, const QString& status) {
    target.PutListBack(list, status);
}

void PutBack(UndoTarget& target, const ViewSnapshot& view, const QString& status) {
    target.PutViewBack(view, status);
}

}  // namespace

template <class Snapshot>
SnapshotStep<Snapshot>::SnapshotStep(UndoTarget& target, Snapshot before, Snapshot after,
                                     const QString& name)
    : target_(target), before_(std::move(before)), after_(std::move(after)) {
    setText(name);
}

template <class Snapshot>
void SnapshotStep<Snapshot>::undo() {
    PutBack(target_, before_, UndoneText(text()));
}

template <class Snapshot>
void SnapshotStep<Snapshot>::redo() {
    // exchange() returns the old flag: false on the redo() made by the push, which ends here, and
    // true on every later one.
    if (!std::exchange(pushed_, true)) {
        return;  // the command itself has just made the change
    }
    PutBack(target_, after_, RedoneText(text()));
}

// The member definitions are in this source file, so each snapshot type in use needs its
// instantiation here, or linking fails.
template class SnapshotStep<ListSnapshot>;
template class SnapshotStep<ViewSnapshot>;

}  // namespace kurvana
