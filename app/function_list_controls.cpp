/*
 * Connects the function list widget to the function table: editing, moving, dragging and ticking a
 * line all become commands on the table. User actions enter through Qt signals or the event
 * filter, run inside the command guard, and pass through Record to the arrangement functions,
 * which get fresh ports for each call. The table decides what holds: a check box that disagrees
 * with it after a command is set back. The edit mode keeps the state of an open edit, and the
 * highlight follows the selected line.
 */
#include "app/function_list_controls.h"

#include <QAction>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "app/busy_cursor.h"
#include "app/color_box.h"
#include "app/curve_highlight.h"
#include "app/function_edit_mode.h"
#include "app/function_swatch_delegate.h"
#include "function_list/arrangement_commands.h"
#include "text/codepage.h"

namespace kurvana {

namespace {

const QString kLinePrefix = QStringLiteral("y=");

}  // namespace

FunctionListControls::FunctionListControls(Widgets widgets, const FunctionTable& table,
                                           const ViewState& view, CommandGuard& commands,
                                           std::function<FunctionCommandPorts()> ports,
                                           ListArrangement& arrangement)
    : widgets_(widgets),
      table_(table),
      view_(view),
      commands_(commands),
      ports_(std::move(ports)),
      arrangement_(arrangement),
      delegate_(new FunctionSwatchDelegate(table, &widgets.list)),
      editMode_(std::make_unique<FunctionEditMode>(
          FunctionEditMode::Controls{widgets.list, widgets.build, widgets.input, widgets.color,
                                     widgets.width, widgets.window})),
      highlight_(new CurveHighlight(
          widgets.picture,
          [this] {
              // Looked up anew at each call, so the highlight follows the current table. No
              // selection, or a function that is not shown, gives no curve.
              std::optional<CurveHighlight::Curve> curve;
              const std::optional<int> row = SelectedRow();
              if (row && IsFunctionShown(table_, *row)) {
                  const TFuncRec& entry = table_.Functions[static_cast<std::size_t>(*row)];
                  curve = CurveHighlight::Curve{GetRecordText(entry.Expr), entry.Color, entry.Width,
                                                view_};
              }
              return curve;
          })),
      lineMenu_(std::make_unique<QMenu>()) {
    QListWidget& list = widgets_.list;
    list.setItemDelegate(delegate_);
    // Qt starts the drag and shows the drop mark; the drop itself is taken over in eventFilter.
    list.setDragDropMode(QAbstractItemView::InternalMove);
    list.setDefaultDropAction(Qt::MoveAction);
    // Both are watched because drops arrive at the viewport and keys at the list itself.
    list.viewport()->installEventFilter(this);
    list.installEventFilter(this);

    // The line's commands: in its menu, and as keys while the list has the
    // focus.
    const auto addLineAction = [&](const QString& text, const QKeySequence& key,
                                   std::function<void()> command) {
        // One action serves both the menu and the key, so either way the command goes through the
        // guard.
        auto* action = new QAction(text, &list);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);
        list.addAction(action);
        lineMenu_->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, command = std::move(command)] { commands_.Run(command); });
        return action;
    };
    addLineAction(QStringLiteral("Изменить"), QKeySequence(Qt::Key_F2), [this] {
        EditSelected();
    })->setObjectName(QStringLiteral("EditFunction"));
    moveUp_ = addLineAction(QStringLiteral("Переместить выше"), QKeySequence(Qt::CTRL | Qt::Key_Up),
                            [this] { MoveSelected(-1); });
    moveUp_->setObjectName(QStringLiteral("MoveFunctionUp"));
    moveDown_ = addLineAction(QStringLiteral("Переместить ниже"),
                              QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { MoveSelected(+1); });
    moveDown_->setObjectName(QStringLiteral("MoveFunctionDown"));
    lineMenu_->setObjectName(QStringLiteral("FunctionLineMenu"));

    list.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowLineMenu(position); });
    connect(&list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // EditSelected works on the selection, so the clicked line is made current first.
        widgets_.list.setCurrentItem(item);
        commands_.Run([this] { EditSelected(); });
    });
    // This signal comes for a change of text or other item data too; FollowCheckBox drops those
    // where the tick already agrees with the table.
    connect(&list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        FollowCheckBox(widgets_.list.row(item), item->checkState() == Qt::Checked);
    });
    connect(&list, &QListWidget::itemSelectionChanged, this, [this] { highlight_->Refresh(); });
}

// Defined here, where FunctionEditMode and QMenu are complete types, as deleting them through
// their owning pointers requires.
FunctionListControls::~FunctionListControls() = default;

bool FunctionListControls::Editing() const {
    return editMode_->Editing();
}

std::optional<int> FunctionListControls::SelectedRow() const {
    const QList<QListWidgetItem*> selected = widgets_.list.selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return widgets_.list.row(selected.constFirst());
}

// Applies the controls to the edited line, not to the selected one, which may have changed since
// the edit began. When EditFunction returns false the edit stays open with the typed text in
// place.
void FunctionListControls::ApplyEdit() {
    const std::optional<int> row = editMode_->EditedRow();
    if (!row) {
        return;
    }
    const BusyCursor busy;
    // Record takes a function without a result, so the outcome comes out through this variable.
    bool applied = false;
    Record(Change::Edit, [&] {
        applied = EditFunction(ports_(), arrangement_, *row, QStringToCp1251(widgets_.input.text()),
                               QStringToCp1251(widgets_.width.text()), editMode_->ColorToApply());
    });
    if (applied) {
        editMode_->Finish();
    }
}

// Hands the change to the recorder, which is then the one to run it; with no recorder set the
// change runs directly.
void FunctionListControls::Record(Change kind, const std::function<void()>& change) {
    if (recorder_) {
        recorder_(kind, change);
    } else {
        change();
    }
}

void FunctionListControls::EditSelected() {
    const std::optional<int> row = SelectedRow();
    // The list can be out of step with the table, so the row is checked against the table before
    // it is used as an index.
    if (!row || *row >= table_.FuncCount) {
        return;
    }
    const TFuncRec& entry = table_.Functions[static_cast<std::size_t>(*row)];
    // The line holds the whole text typed; the entry its first 100
    // characters.
    QString expression = widgets_.list.item(*row)->text();
    // A line "y=sin(x)" gives "sin(x)". A line without the prefix is not taken as an expression,
    // and the entry's stored text is used instead.
    if (expression.startsWith(kLinePrefix)) {
        expression.remove(0, kLinePrefix.size());
    } else {
        expression = FromCp1251(GetRecordText(entry.Expr));
    }
    editMode_->Begin(*row, expression, entry.Color, entry.Width);
}

void FunctionListControls::MoveSelected(int step) {
    const std::optional<int> row = SelectedRow();
    if (!row) {
        return;
    }
    const int to = *row + step;
    // Moving row 0 up gives -1 and stops here, before anything is recorded.
    if (to < 0 || to >= table_.FuncCount) {
        return;
    }
    const BusyCursor busy;
    Record(Change::Move, [&] { ReorderFunction(ports_(), arrangement_, *row, to); });
}

void FunctionListControls::DropSelected(QPoint position) {
    const std::optional<int> from = SelectedRow();
    if (!from) {
        return;
    }
    const BusyCursor busy;
    Record(Change::Move, [&] {
        ReorderFunction(ports_(), arrangement_, *from, DropRow(widgets_.list, *from, position));
    });
}

// The selection signal does not cover a command that changes the selected entry while the
// selection stays, so the highlight is refreshed here as well.
void FunctionListControls::AfterCommand() {
    highlight_->Refresh();
}

// The check box has changed when the line says otherwise than the table;
// the table's own changes reach the line already in step.
void FunctionListControls::FollowCheckBox(int row, bool ticked) {
    // Agreement with the table ends the matter, which also keeps the correction at the end of this
    // method from starting another command when it changes the line.
    if (row < 0 || row >= table_.FuncCount || IsFunctionShown(table_, row) == ticked) {
        return;
    }
    commands_.Run([this, row, ticked] {
        const BusyCursor busy;
        Record(Change::Show, [&] { ShowFunction(ports_(), arrangement_, row, ticked); });
    });
    // A refused change (an error reported) leaves the line as the table is.
    if (row < table_.FuncCount && IsFunctionShown(table_, row) != ticked) {
        arrangement_.SetLineShown(row, IsFunctionShown(table_, row));
    }
}

void FunctionListControls::ShowLineMenu(const QPoint& position) {
    QListWidgetItem* item = widgets_.list.itemAt(position);
    if (item == nullptr) {
        return;
    }
    // The menu's commands act on the selection, so the line under the pointer must become current
    // before the menu opens.
    widgets_.list.setCurrentItem(item);
    // The position is in the viewport's coordinates, as itemAt takes it, so the viewport does the
    // mapping.
    lineMenu_->popup(widgets_.list.viewport()->mapToGlobal(position));
}

std::vector<LegendRow> FunctionListControls::LegendRows() const {
    // The qualification is needed: inside the class the plain name finds this method, not the free
    // function.
    return kurvana::LegendRows(table_);
}

// Turns a drop position into the row the dragged line ends up in. The upper half of a line means
// before it, the rest after it, and the empty space below the lines means the end.
int FunctionListControls::DropRow(const QListWidget& list, int from, QPoint position) {
    const int count = list.count();
    int before = count;  // the row the line goes before
    const QModelIndex index = list.indexAt(position);
    if (index.isValid()) {
        const QRect line = list.visualRect(index);
        before = position.y() < line.center().y() ? index.row() : index.row() + 1;
    }
    // Taking the dragged line out shifts the lines below it up by one. Dragging row 1 before row 3
    // therefore ends at row 2, while dragging row 3 before row 1 ends at row 1.
    const int to = before > from ? before - 1 : before;
    // For an empty list both bounds are 0, so the result is 0 and the clamp stays valid.
    return std::clamp(to, 0, std::max(count - 1, 0));
}

// A line dropped on the list is moved by the reorder command, the table with
// it. Neither Qt's own move of the line is wanted nor the removal of the
// dragged line that a drag ending in a move makes at its source, so the drop
// is answered as refused: the drag ends without an action.
//
// Ctrl+↑ and Ctrl+↓ are the list's own while it has the focus: the window's
// keys that move the plane by a division wait outside it.
bool FunctionListControls::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &widgets_.list &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be Ctrl alone; with Shift added, for example, the key takes its usual
        // way.
        QAction* move = key->modifiers() != Qt::ControlModifier ? nullptr
                        : key->key() == Qt::Key_Up              ? moveUp_
                        : key->key() == Qt::Key_Down            ? moveDown_
                                                                : nullptr;
        if (move != nullptr) {
            // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary KeyPress
            // instead of firing a shortcut. Only that KeyPress triggers the move, so one press
            // moves the line once.
            key->accept();
            if (event->type() == QEvent::KeyPress) {
                move->trigger();
            }
            return true;
        }
    }
    if (watched == widgets_.list.viewport() && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->ignore();
        if (drop->source() == &widgets_.list) {
            const QPoint position = drop->position().toPoint();
            commands_.Run([this, position] { DropSelected(position); });
        }
        // Reporting the event as handled keeps it from the list's own drop code, also for a drop
        // from another source, which moves nothing.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kurvana
