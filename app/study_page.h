// The page «Исследование» in the window: its controls as the page logic's
// port (AnalysisPagePort), the progress dialog of a long study, and the
// wiring of its buttons and lists to the page's commands. The page follows
// the page control itself: it offers the listed functions when it becomes
// current and is emptied when another page does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_page.h"
#include "app/command_guard.h"
#include "app/study_progress_dialog.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kurvana {

class CanvasWidget;

struct StudyWidgets {
    QComboBox& function;
    QPushButton& study;
    QListWidget& points;
    QLineEdit& from;
    QLineEdit& to;
    QLineEdit& step;
    QPushButton& table;
    QListWidget& lines;
    QPushButton& copy;
    QPushButton& save;
    CanvasWidget& picture;
    QTabWidget& pages;
    QWidget& page;
};

// The page's controls as the page logic sees them. Texts cross here between
// Windows-1251 and QString.
class StudyControls : public AnalysisPagePort {
public:
    StudyControls(StudyWidgets widgets,
                  std::function<void(std::int32_t, std::int32_t)> scrollToPoint)
        : widgets_(widgets), scrollToPoint_(std::move(scrollToPoint)) {}

    void ClearFunctionItems() override;
    // Adding an item leaves the edit text as it is.
    void AddFunctionItem(const std::string& text) override;
    void SetFunctionText(const std::string& text) override;
    std::string FunctionText() const override;
    // The ring of a chosen line goes with the lines.
    void ClearStudyList() override;
    void AppendStudyLine(const std::string& line) override;
    std::optional<int> SelectedStudyIndex() const override;
    // In the middle of the view, and ringed until the next press on the
    // picture.
    void ScrollToPoint(std::int32_t x, std::int32_t y) override;
    std::string TableFrom() const override;
    std::string TableTo() const override;
    std::string TableStep() const override;
    void ShowTableLines(const std::vector<std::string>& lines) override;
    void ClearTableLines() override;
    void SetClipboardText(const std::string& text) override;

private:
    StudyWidgets widgets_;
    std::function<void(std::int32_t, std::int32_t)> scrollToPoint_;
};

class StudyPage {
public:
    // Every command runs through commands; window is the progress dialog's
    // owner and the connections' context.
    StudyPage(StudyWidgets widgets, CommandGuard& commands, QWidget& window, const ViewState& view,
              const FunctionTable& table, StatusSink& status, DialogPort& dialogs,
              std::function<void(std::int32_t, std::int32_t)> scrollToPoint);

    const AnalysisState& State() const { return state_; }

private:
    void FollowCurrentPage(int index);

    StudyWidgets widgets_;
    AnalysisState state_;
    StudyControls controls_;
    StudyProgressDialog progress_;
    AnalysisPage page_;
    bool current_ = false;
};

}  // namespace kurvana
