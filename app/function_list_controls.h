// «Список графиков» as the picture's legend: each line with its check box
// and its curve's swatch, the edit of a line in place (double click, F2 or
// «Изменить» in the line's menu), the line's check box that shows or hides
// its curve, the mark of the selected line's curve on the picture, and the
// order of the lines changed by dragging a line or with Ctrl+↑ and Ctrl+↓.
// Every change runs as a command of the window (through its guard) and goes
// to the table through the arrangement commands.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>

#include "app/command_guard.h"
#include "function_list/function_commands.h"
#include "function_list/list_arrangement.h"
#include "output/legend.h"
#include "view/view_state.h"

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPoint;
class QPushButton;
class QWidget;

namespace kurvana {

class ColorBox;
class CurveHighlight;
class FunctionEditMode;
class FunctionSwatchDelegate;

class FunctionListControls : public QObject {
    Q_OBJECT

public:
    struct Widgets {
        QListWidget& list;
        QPushButton& build;
        QLineEdit& input;
        ColorBox& color;
        QLineEdit& width;
        QWidget& picture;
        QWidget& window;
    };

    // ports gives the ports of the list commands; arrangement is the list
    // widget's mirror, which the commands rearrange.
    // The kinds of change of the list made here, each one step of the undo
    // history; a recorder runs the change as such a step.
    enum class Change { Edit, Show, Move };
    using ChangeRecorder = std::function<void(Change, const std::function<void()>&)>;

    FunctionListControls(Widgets widgets, const FunctionTable& table, const ViewState& view,
                         CommandGuard& commands, std::function<FunctionCommandPorts()> ports,
                         ListArrangement& arrangement);
    ~FunctionListControls() override;

    void SetRecorder(ChangeRecorder recorder) { recorder_ = std::move(recorder); }

    // Whether «Построить график» reads «Изменить график» now.
    bool Editing() const;
    // «Изменить график»: applies the edit to its entry, which ends the edit;
    // a refused text keeps the edit going and every entry as it was.
    void ApplyEdit();
    // Starts the edit of the selected line; nothing without one.
    void EditSelected();
    // Moves the selected line up (-1) or down (+1), where it can go.
    void MoveSelected(int step);
    // The selected line dropped at the viewport position (DropRow).
    void DropSelected(QPoint position);
    // After every command: the mark follows what the command changed.
    void AfterCommand();

    // One row for each shown entry, in table order: its text «y=…», colour
    // and width.
    std::vector<LegendRow> LegendRows() const;

    // The row a line dragged from row from lands on when dropped at the
    // viewport position: before the line under the position's upper half,
    // after it under the lower half, last below every line.
    static int DropRow(const QListWidget& list, int from, QPoint position);

    FunctionEditMode& EditMode() { return *editMode_; }
    CurveHighlight& Highlight() { return *highlight_; }
    QMenu& LineMenu() { return *lineMenu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<int> SelectedRow() const;
    void FollowCheckBox(int row, bool ticked);
    void ShowLineMenu(const QPoint& position);

    Widgets widgets_;
    const FunctionTable& table_;
    const ViewState& view_;
    CommandGuard& commands_;
    std::function<FunctionCommandPorts()> ports_;
    ListArrangement& arrangement_;
    FunctionSwatchDelegate* delegate_;
    std::unique_ptr<FunctionEditMode> editMode_;
    CurveHighlight* highlight_;  // a child of the picture
    // A window of its own, as the menu bar's menus are, not one of the
    // window's controls.
    std::unique_ptr<QMenu> lineMenu_;
    void Record(Change kind, const std::function<void()>& change);

    ChangeRecorder recorder_;
    QAction* moveUp_ = nullptr;
    QAction* moveDown_ = nullptr;
};

}  // namespace kurvana
