#include "app/undo_commands.h"

#include <utility>

namespace kurvana {

QString UndoneText(const QString& step) {
    return QStringLiteral("Отменено: ") + step;
}

QString RedoneText(const QString& step) {
    return QStringLiteral("Повторено: ") + step;
}

ListStep::ListStep(UndoTarget& target, ListSnapshot before, ListSnapshot after, const QString& name)
    : target_(target), before_(std::move(before)), after_(std::move(after)) {
    setText(name);
}

void ListStep::undo() {
    target_.PutListBack(before_, UndoneText(text()));
}

void ListStep::redo() {
    if (!std::exchange(pushed_, true)) {
        return;  // the command itself has just made the change
    }
    target_.PutListBack(after_, RedoneText(text()));
}

ViewStep::ViewStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after, const QString& name)
    : target_(target), before_(std::move(before)), after_(std::move(after)) {
    setText(name);
}

void ViewStep::undo() {
    target_.PutViewBack(before_, UndoneText(text()));
}

void ViewStep::redo() {
    if (!std::exchange(pushed_, true)) {
        return;
    }
    target_.PutViewBack(after_, RedoneText(text()));
}

BuildStep::BuildStep(UndoTarget& target, ListSnapshot before, ListSnapshot after)
    : ListStep(target, std::move(before), std::move(after), QStringLiteral("построение графика")) {}

DeleteStep::DeleteStep(UndoTarget& target, ListSnapshot before, ListSnapshot after)
    : ListStep(target, std::move(before), std::move(after), QStringLiteral("удаление функции")) {}

OpenFileStep::OpenFileStep(UndoTarget& target, ListSnapshot before, ListSnapshot after)
    : ListStep(target, std::move(before), std::move(after),
               QStringLiteral("открытие файла функций")) {}

StartFileStep::StartFileStep(UndoTarget& target, ListSnapshot before, ListSnapshot after)
    : ListStep(target, std::move(before), std::move(after),
               QStringLiteral("открытие файла при запуске")) {}

RecentFileStep::RecentFileStep(UndoTarget& target, ListSnapshot before, ListSnapshot after)
    : ListStep(target, std::move(before), std::move(after),
               QStringLiteral("открытие недавнего файла")) {}

RecoveryStep::RecoveryStep(UndoTarget& target, ListSnapshot before, ListSnapshot after)
    : ListStep(target, std::move(before), std::move(after),
               QStringLiteral("восстановление списка функций")) {}

EdinStep::EdinStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after)
    : ViewStep(target, std::move(before), std::move(after),
               QStringLiteral("изменение единичного отрезка")) {}

ZenaStep::ZenaStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after)
    : ViewStep(target, std::move(before), std::move(after),
               QStringLiteral("изменение цены деления")) {}

GridStyleStep::GridStyleStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after)
    : ViewStep(target, std::move(before), std::move(after),
               QStringLiteral("изменение вида вспомогательных линий")) {}

GridColorStep::GridColorStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after)
    : ViewStep(target, std::move(before), std::move(after),
               QStringLiteral("изменение цвета вспомогательных линий")) {}

EditStep::EditStep(UndoTarget& target, ListSnapshot before, ListSnapshot after)
    : ListStep(target, std::move(before), std::move(after), QStringLiteral("изменение функции")) {}

ShowStep::ShowStep(UndoTarget& target, ListSnapshot before, ListSnapshot after)
    : ListStep(target, std::move(before), std::move(after),
               QStringLiteral("показ или скрытие графика")) {}

MoveStep::MoveStep(UndoTarget& target, ListSnapshot before, ListSnapshot after)
    : ListStep(target, std::move(before), std::move(after), QStringLiteral("перемещение функции")) {
}

ZoomStep::ZoomStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after)
    : ViewStep(target, std::move(before), std::move(after), QStringLiteral("изменение масштаба")) {}

PanStep::PanStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after)
    : ViewStep(target, std::move(before), std::move(after), QStringLiteral("сдвиг поля")) {}

ViewJumpStep::ViewJumpStep(UndoTarget& target, ViewSnapshot before, ViewSnapshot after)
    : ViewStep(target, std::move(before), std::move(after), QStringLiteral("переход к виду")) {}

}  // namespace kurvana
