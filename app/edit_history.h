// The window's history of changes for «Отменить» and «Повторить»: Qt's undo
// stack of the steps of undo_commands.h, at most kUndoLimit of them. The
// window runs each command that may change the list or the view through
// RecordList or RecordView, which push one step when the command changed
// something, also when it then failed or its redraw was stopped (what it
// changed stays changed). Taking a step back or forth puts the list or the
// view back exactly, sets the options page's controls to the view, shows
// the status and redraws, inside the window's command guard.
#pragma once

#include <utility>

#include <QUndoStack>

#include "app/command_guard.h"
#include "app/function_list_mirror.h"
#include "app/undo_commands.h"
#include "function_list/function_table.h"
#include "function_list/list_snapshot.h"
#include "view/plot_view.h"
#include "view/view_snapshot.h"

class QAbstractButton;
class QLineEdit;

namespace kurvana {

class ColorBox;

inline constexpr int kUndoLimit = 100;

// The controls of «Опции осей» that show the view.
struct OptionControls {
    QLineEdit& edin;
    QLineEdit& zena;
    QAbstractButton& style1;
    QAbstractButton& style2;
    QAbstractButton& style4;
    ColorBox& gridColor;
};

class EditHistory final : public UndoTarget {
public:
    EditHistory(CommandGuard& commands, FunctionTable& table, FunctionListMirror& list,
                PlotView& plot, OptionControls controls);

    QUndoStack& Stack() { return stack_; }

    // Runs command; when the list is not the same afterwards, pushes a Step
    // (a ListStep) with the list before and after it. An exception of the
    // command passes on once the step is pushed.
    template <class Step, class Command>
    void RecordList(Command&& command) {
        Record<Step>([this] { return CaptureList(table_, list_); },
                     [](const ListSnapshot& before, const ListSnapshot& after) {
                         return SameList(before, after);
                     },
                     std::forward<Command>(command));
    }

    // The same for a change of the view (a ViewStep).
    template <class Step, class Command>
    void RecordView(Command&& command) {
        Record<Step>(
            [this] { return CaptureView(plot_.View(), plot_.Grid()); },
            [](const ViewSnapshot& before, const ViewSnapshot& after) { return before == after; },
            std::forward<Command>(command));
    }

    void PutListBack(const ListSnapshot& list, const QString& status) override;
    void PutViewBack(const ViewSnapshot& view, const QString& status) override;

private:
    template <class Step, class Capture, class Same, class Command>
    void Record(Capture capture, Same same, Command&& command) {
        auto before = capture();
        const auto push = [&] {
            auto after = capture();
            if (!same(before, after)) {
                stack_.push(new Step(*this, std::move(before), std::move(after)));
            }
        };
        try {
            command();
        } catch (...) {
            push();
            throw;
        }
        push();
    }

    // The options page shows the view it is put back to.
    void ShowOptions(const ViewSnapshot& previous);
    void Redraw(const QString& status);

    CommandGuard& commands_;
    FunctionTable& table_;
    FunctionListMirror& list_;
    PlotView& plot_;
    OptionControls controls_;
    QUndoStack stack_;
};

}  // namespace kurvana
