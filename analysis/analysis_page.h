// The logic of the page «Исследование»: a listed function (or one typed) is
// studied for its zeros, extrema and inflection points, whose lines fill the
// page's list; a chosen line scrolls the picture to its point and rings it;
// the table of values is made, copied and saved as CSV. As the crossings
// page, it offers the listed functions when it becomes current and is
// emptied when it is left. The window implements the port with its real
// controls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "analysis/function_study.h"
#include "analysis/study_progress.h"
#include "analysis/value_table.h"
#include "function_list/function_table.h"
#include "ports/dialog_port.h"
#include "ports/status_sink.h"
#include "view/view_state.h"

namespace kurvana {

// What the page logic needs of the window; texts are Windows-1251.
class AnalysisPagePort {
public:
    virtual ~AnalysisPagePort() = default;
    // The editable selector of the function: its drop-down items and its text.
    virtual void ClearFunctionItems() = 0;
    virtual void AddFunctionItem(const std::string& text) = 0;
    virtual void SetFunctionText(const std::string& text) = 0;
    virtual std::string FunctionText() const = 0;
    // The list of found points; emptying it takes the ring off the picture.
    virtual void ClearStudyList() = 0;
    virtual void AppendStudyLine(const std::string& line) = 0;
    virtual std::optional<int> SelectedStudyIndex() const = 0;  // nullopt: none
    // Scrolls the picture so that canvas pixel (x, y) is in the middle, as
    // far as the scroll bounds allow, and rings it.
    virtual void ScrollToPoint(std::int32_t x, std::int32_t y) = 0;
    // The table's fields «от», «до», «шаг» and its list.
    virtual std::string TableFrom() const = 0;
    virtual std::string TableTo() const = 0;
    virtual std::string TableStep() const = 0;
    virtual void ShowTableLines(const std::vector<std::string>& lines) = 0;
    virtual void ClearTableLines() = 0;
    // Puts the text on the clipboard.
    virtual void SetClipboardText(const std::string& text) = 0;
};

// What the page keeps between its commands.
struct AnalysisState {
    // Point k belongs to line k of the study list; its canvas position is
    // nullopt where the view cannot place it.
    std::vector<StudyPoint> points;
    std::vector<std::optional<std::pair<std::int64_t, std::int64_t>>> positions;
    ValueTable table;  // the table shown
};

// The selector's prompt, "Выберите функцию".
const std::string& StudyFunctionPrompt();

class AnalysisPage {
public:
    AnalysisPage(AnalysisState& state, const ViewState& view, const FunctionTable& table,
                 StatusSink& status, DialogPort& dialogs, AnalysisPagePort& port)
        : state_(state),
          view_(view),
          table_(table),
          status_(status),
          dialogs_(dialogs),
          port_(port) {}

    // The port that shows a long study or table and may stop it; none by
    // default.
    void SetProgress(StudyProgress* progress) { progress_ = progress; }

    // The page has become current: the listed functions in the selector.
    void FillSelector();
    // The page has stopped being current: the selector, both lists and the
    // ring emptied, the prompt back.
    void ResetPage();
    // «Исследовать»: studies the selector's text as it stands.
    void StudyTypedText();
    // Scrolls to the point of the chosen line, if any, and rings it.
    void ScrollToSelectedPoint();
    // «Таблица», «Копировать», «Сохранить таблицу…». Saving lets the file's
    // failures (InOutError) reach the caller, with the file left as it was.
    void MakeTable();
    void CopyTable();
    void SaveTable();

private:
    AnalysisState& state_;
    const ViewState& view_;
    const FunctionTable& table_;
    StatusSink& status_;
    DialogPort& dialogs_;
    AnalysisPagePort& port_;
    StudyProgress* progress_ = nullptr;
};

// The save dialog's filter, in the Qt form.
QString TableFileFilter();

}  // namespace kurvana
