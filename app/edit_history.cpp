#include "app/edit_history.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>

#include "app/busy_cursor.h"
#include "app/color_box.h"
#include "text/codepage.h"

namespace kurvana {

EditHistory::EditHistory(CommandGuard& commands, FunctionTable& table, FunctionListMirror& list,
                         PlotView& plot, OptionControls controls)
    : commands_(commands), table_(table), list_(list), plot_(plot), controls_(controls) {
    stack_.setUndoLimit(kUndoLimit);
}

void EditHistory::PutListBack(const ListSnapshot& list, const QString& status) {
    commands_.Run([&] {
        const BusyCursor busy;
        RestoreList(list, table_, list_);
        Redraw(status);
    });
}

void EditHistory::PutViewBack(const ViewSnapshot& view, const QString& status) {
    commands_.Run([&] {
        const BusyCursor busy;
        const ViewSnapshot previous = CaptureView(plot_.View(), plot_.Grid());
        RestoreView(view, plot_.View(), plot_.Grid());
        ShowOptions(previous);
        Redraw(status);
    });
}

// The status first: the redraw's own texts ("Список функций пуст", an
// evaluation error) tell more and stay.
void EditHistory::Redraw(const QString& status) {
    plot_.Status().ShowStatus(QStringToCp1251(status));
    plot_.DrawAxes();
    plot_.DrawAllFunctions(false);
}

void EditHistory::ShowOptions(const ViewSnapshot& previous) {
    const ViewState& view = plot_.View();
    const GridSettings& grid = plot_.Grid();
    // Only a value that changes is shown again: a field keeps the text the
    // user typed into it otherwise.
    if (view.Edin != previous.View.Edin) {
        controls_.edin.setText(QString::number(view.Edin));
    }
    if (view.Zena != previous.View.Zena) {
        controls_.zena.setText(QString::number(view.Zena));
    }
    if (grid.PoleStyle != previous.Grid.PoleStyle) {
        // Marking an option here must not run its command again.
        QAbstractButton* options[] = {&controls_.style1, &controls_.style2, &controls_.style4};
        const std::int32_t codes[] = {1, 2, 4};
        const QSignalBlocker block1(controls_.style1);
        const QSignalBlocker block2(controls_.style2);
        const QSignalBlocker block4(controls_.style4);
        for (int k = 0; k < 3; ++k) {
            // A code without an option leaves every option clear.
            options[k]->setAutoExclusive(false);
            options[k]->setChecked(codes[k] == grid.PoleStyle);
            options[k]->setAutoExclusive(true);
        }
    }
    if (grid.PoleColor != previous.Grid.PoleColor) {
        controls_.gridColor.SelectColor(grid.PoleColor);
    }
}

}  // namespace kurvana
