/*
 * Carries out the page logic's requests on the Qt widgets and answers its questions from their
 * present state, keeping no copy of texts or lines. Calls that name a selector find their box
 * through one lookup, and edit texts set here go through SetEditTextFromStart. The widgets are
 * held by reference and must outlive this object.
 */
#include "app/crossings_controls.h"

#include <utility>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "app/canvas_widget.h"
#include "text/codepage.h"

namespace kurvana {

void SetEditTextFromStart(QComboBox& box, const QString& text) {
    box.setEditText(text);
    // setEditText leaves the cursor behind the last character, and a line edit scrolls to keep its
    // cursor in view.
    box.lineEdit()->setCursorPosition(0);
}

CrossingsControls::CrossingsControls(CrossingsWidgets widgets,
                                     std::function<void(std::int32_t, std::int32_t)> scrollToPoint)
    : widgets_(widgets), scrollToPoint_(std::move(scrollToPoint)) {}

void CrossingsControls::AppendCrossingLine(const std::string& line) {
    widgets_.results.addItem(FromCp1251(line));
}

void CrossingsControls::ClearItems(CrossingSelector selector) {
    Selector(selector).clear();
}

void CrossingsControls::AddItem(CrossingSelector selector, const std::string& text) {
    QComboBox& box = Selector(selector);
    // A Qt combo box that gets its first item puts that item's text into the
    // edit field; the field keeps what it held.
    const QString editText = box.currentText();
    box.addItem(FromCp1251(text));
    if (box.currentIndex() != -1) {
        box.setCurrentIndex(-1);
    }
    // Must come last: both the first item's arrival and the change of index to -1 rewrite the edit
    // field.
    SetEditTextFromStart(box, editText);
}

void CrossingsControls::SetText(CrossingSelector selector, const std::string& text) {
    SetEditTextFromStart(Selector(selector), FromCp1251(text));
}

std::string CrossingsControls::Text(CrossingSelector selector) const {
    return QStringToCp1251(Selector(selector).currentText());
}

void CrossingsControls::ClearCrossingsList() {
    widgets_.results.clear();
    widgets_.picture.ClearMark();
}

std::optional<int> CrossingsControls::SelectedCrossingIndex() const {
    // The selection is asked rather than the current row, since a list can have a current row with
    // no line selected.
    const QList<QListWidgetItem*> selected = widgets_.results.selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return widgets_.results.row(selected.constFirst());
}

void CrossingsControls::ScrollToPoint(std::int32_t x, std::int32_t y) {
    scrollToPoint_(x, y);
    widgets_.picture.MarkPoint(QPoint(x, y));
}

void CrossingsControls::SetActivePage(CrossingsPageChoice page) {
    // Any value but PageCrossings opens the function page.
    widgets_.pages.setCurrentWidget(page == CrossingsPageChoice::PageCrossings
                                        ? &widgets_.crossingsPage
                                        : &widgets_.functionPage);
}

QComboBox& CrossingsControls::Selector(CrossingSelector selector) const {
    return selector == CrossingSelector::FirstFunc ? widgets_.firstSelector
                                                   : widgets_.secondSelector;
}

}  // namespace kurvana
