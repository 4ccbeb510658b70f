/*
 * Connects the study page's widgets with the page logic in both directions. Clicks, Enter and list
 * selections run commands of AnalysisPage, and the logic reads the fields and fills the lists
 * through StudyControls, which converts between QString and Windows-1251. StudyPage owns the
 * logic, its state and the progress dialog, and follows the tab widget so that the selector is
 * filled on entering the page and the page reset on leaving it.
 */
#include "app/study_page.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "app/busy_cursor.h"
#include "app/canvas_widget.h"
#include "app/caption_fit.h"
#include "app/crossings_controls.h"
#include "text/codepage.h"

namespace kurvana {

void StudyControls::ClearFunctionItems() {
    widgets_.function.clear();
}

void StudyControls::AddFunctionItem(const std::string& text) {
    QComboBox& box = widgets_.function;
    // A Qt combo box that gets its first item puts that item's text into the
    // edit field; the field keeps what it held.
    const QString editText = box.currentText();
    box.addItem(FromCp1251(text));
    // The typed text must not depend on the list, so no item stays current. Setting the index to
    // -1 also empties the edit field, which is why the saved text goes back only after this step.
    if (box.currentIndex() != -1) {
        box.setCurrentIndex(-1);
    }
    SetEditTextFromStart(box, editText);
}

void StudyControls::SetFunctionText(const std::string& text) {
    SetEditTextFromStart(widgets_.function, FromCp1251(text));
}

std::string StudyControls::FunctionText() const {
    return QStringToCp1251(widgets_.function.currentText());
}

void StudyControls::ClearStudyList() {
    widgets_.points.clear();
    widgets_.picture.ClearMark();
}

void StudyControls::AppendStudyLine(const std::string& line) {
    widgets_.points.addItem(FromCp1251(line));
}

// Goes by the selection and not by the current row, since a list may have a current row with
// nothing selected. Nullopt then tells the logic that there is no point to show.
std::optional<int> StudyControls::SelectedStudyIndex() const {
    const QList<QListWidgetItem*> selected = widgets_.points.selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return widgets_.points.row(selected.constFirst());
}

void StudyControls::ScrollToPoint(std::int32_t x, std::int32_t y) {
    scrollToPoint_(x, y);
    widgets_.picture.MarkPoint(QPoint(x, y));
}

std::string StudyControls::TableFrom() const {
    return QStringToCp1251(widgets_.from.text());
}

std::string StudyControls::TableTo() const {
    return QStringToCp1251(widgets_.to.text());
}

std::string StudyControls::TableStep() const {
    return QStringToCp1251(widgets_.step.text());
}

// The lines are converted first and added in one call, so a long table reaches the list as one
// insertion instead of one per line.
void StudyControls::ShowTableLines(const std::vector<std::string>& lines) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) {
        texts << FromCp1251(line);
    }
    widgets_.lines.addItems(texts);
}

void StudyControls::ClearTableLines() {
    widgets_.lines.clear();
}

void StudyControls::SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(FromCp1251(text));
}

// page_ is given references to state_ and controls_, so both must be declared before it in the
// class, and they are destroyed after it. The connections capture this but have the window or a
// widget as their context: they end with that object and not with the page, so the page has to
// live as long as these signals can arrive.
StudyPage::StudyPage(StudyWidgets widgets, CommandGuard& commands, QWidget& window,
                     const ViewState& view, const FunctionTable& table, StatusSink& status,
                     DialogPort& dialogs,
                     std::function<void(std::int32_t, std::int32_t)> scrollToPoint)
    : widgets_(widgets),
      controls_(widgets, std::move(scrollToPoint)),
      progress_(window),
      page_(state_, view, table, status, dialogs, controls_) {
    page_.SetProgress(&progress_);

    QComboBox& selector = widgets_.function;
    selector.setCompleter(nullptr);  // the text studied is the text typed
    // Choosing an item leaves the cursor at the end of the text; moving it to the start shows the
    // beginning of a long expression.
    QObject::connect(&selector, &QComboBox::textActivated, &selector,
                     [&selector] { selector.lineEdit()->setCursorPosition(0); });
    SetEditTextFromStart(selector, FromCp1251(StudyFunctionPrompt()));
    // Long lines wrap at their blanks; a table of many lines is laid out
    // line by line of one height.
    FitCrossingLines(widgets_.points);
    widgets_.lines.setUniformItemSizes(true);

    const auto clicked = &QAbstractButton::clicked;
    commands.Connect(&widgets_.study, clicked, &window, [this] {
        // The cursor object lives until the end of the lambda, so it covers the whole calculation
        // and is also released when an exception leaves it.
        const BusyCursor busy;
        page_.StudyTypedText();
    });
    commands.Connect(&widgets_.table, clicked, &window, [this] {
        const BusyCursor busy;
        page_.MakeTable();
    });
    commands.Connect(&widgets_.copy, clicked, &window, [this] { page_.CopyTable(); });
    commands.Connect(&widgets_.save, clicked, &window, [this] { page_.SaveTable(); });
    // Enter in the selector studies it, in a field of the table makes it.
    QObject::connect(selector.lineEdit(), &QLineEdit::returnPressed, &widgets_.study,
                     &QPushButton::click);
    // Enter clicks the button instead of calling the page, so it takes the same guarded path as
    // the mouse and does nothing while the button is disabled.
    for (QLineEdit* field : {&widgets_.from, &widgets_.to, &widgets_.step}) {
        QObject::connect(field, &QLineEdit::returnPressed, &widgets_.table, &QPushButton::click);
    }
    // A click on a line, and a line chosen with the keys, scroll to its point.
    const auto scrollToSelected = [this] { page_.ScrollToSelectedPoint(); };
    // Both signals are needed: a click on the line already selected changes no selection, and the
    // arrow keys make no click. A click on a new line may therefore scroll twice, to the same
    // point.
    commands.Connect(&widgets_.points, &QListWidget::itemClicked, &window, scrollToSelected);
    commands.Connect(&widgets_.points, &QListWidget::itemSelectionChanged, &window,
                     scrollToSelected);
    QObject::connect(&widgets_.pages, &QTabWidget::currentChanged, &window,
                     [this, &commands](int index) {
                         commands.Run([this, index] { FollowCurrentPage(index); });
                     });
}

void StudyPage::FollowCurrentPage(int index) {
    const bool current = index == widgets_.pages.indexOf(&widgets_.page);
    // Moves between two other pages change nothing: both values are false and the call ends here.
    // Only entering or leaving this page gets past the test, so the page is reset once per visit.
    if (current == current_) {
        return;
    }
    current_ = current;
    if (current) {
        page_.FillSelector();
    } else {
        page_.ResetPage();
    }
}

}  // namespace kurvana
