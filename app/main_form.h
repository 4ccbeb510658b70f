// The main window: the canvas in its scroll box, the four pages of controls,
// the status line and the menu. It owns the program's state and wires every
// control to its command; each command runs inside the application error
// report's guard (CommandGuard), so no exception leaves a handler.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QMainWindow>
#include <QPointer>

#include "app/about_box.h"
#include "app/accessibility.h"
#include "app/app_dialogs.h"
#include "app/command_guard.h"
#include "app/crossings_controls.h"
#include "app/curve_tracing.h"
#include "app/edit_history.h"
#include "app/edit_menu.h"
#include "app/form_geometry.h"
#include "app/function_list_controls.h"
#include "app/function_list_mirror.h"
#include "app/help_window.h"
#include "app/plane_navigation.h"
#include "app/progress_dialog.h"
#include "app/recent_files_menu.h"
#include "app/scroll_habits.h"
#include "app/status_line.h"
#include "app/study_page.h"
#include "app/window_recovery.h"
#include "crossings/crossings_page.h"
#include "function_list/function_commands.h"
#include "function_list/function_table.h"
#include "function_list/list_document.h"
#include "output/picture_output.h"
#include "view/grid_settings.h"
#include "view/plot_view.h"
#include "view/pointer.h"
#include "view/view_state.h"

class QLabel;

namespace Ui {
class MainForm;
}

namespace kurvana {

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // dialogs answers every modal question; the settings are read from and
    // written to settingsPath.
    TMainForm(AppDialogs& dialogs, QString settingsPath, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The box "О Программе" shows; created by the program after the window.
    void SetAboutBox(TAboutBox* aboutBox) { aboutBox_ = aboutBox; }

    // Scrolls the view so that the canvas pixel (x, y) is in the middle, as
    // far as the scroll bounds allow.
    void ScrollToPoint(int x, int y);
    // The status line's text.
    void ShowStatus(const std::string& text);
    // Loads the function file as «Открыть» does when the user chooses it,
    // with the same questions, messages and error report.
    void OpenFunctionFile(const QString& path);
    // The same for a path given as the system's bytes (the command line's
    // word): a name that the file routines could not hand on as these very
    // bytes is reported as "Invalid filename", and nothing is opened.
    void OpenCommandLineFile(const std::string& nativePath);
    // The files «Недавние файлы» offers, the latest first.
    const QStringList& RecentFilePaths() const { return recentFiles_->Paths(); }
    // The file the list belongs to, and whether the list has changes that
    // no file holds (the exit question then offers «Сохранить…»).
    const ListDocument& Document() const { return document_; }
    bool HasChangesNotInFile() const { return document_.HasChangesNotInFile(table_); }
    // Keeps the list in a recovery file in the folder from now on
    // (window_recovery.h).
    void StartRecovery(const QString& folder, BackgroundFileWriter::Writer writer = {});
    // Offers the lists that crashed runs left in the folder, loading one as
    // «Открыть» does.
    void OfferRecovery();
    WindowRecovery& Recovery() { return recovery_; }
    QUndoStack& UndoStack() { return history_->Stack(); }

    bool FormReady() const { return formReady_; }
    const ViewState& View() const { return view_; }
    const GridSettings& Grid() const { return grid_; }
    const FunctionTable& Table() const { return table_; }
    PlotView& Plot() { return *plot_; }
    const PointerHandler& Pointer() const { return *pointer_; }
    const CrossingsState& Crossings() const { return crossings_; }
    const AnalysisState& Study() const { return studyPage_->State(); }
    const CurveTracing& Trace() const { return *trace_; }
    FunctionListControls& ListControls() { return *listControls_; }
    const PictureOutput& Output() const { return output_; }
    const PlaneNavigation& Navigation() const { return navigation_->Logic(); }
    HelpWindow* Help() const { return help_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FunctionCommandPorts Ports();

    // Start-up in its fixed order, the layout at every size, shut-down.
    void BuildControls();
    void CreateCommands();
    void ConnectControls();
    void StartUp();
    void SetupCanvas(std::int32_t height, std::int32_t width);
    void LayOutForSize();
    void SaveSettings();
    // The title names the list's file, with "*" while the list differs.
    void ShowDocumentTitle();
    // The exit question; true when the window may close.
    bool MayClose();

    // «Построение» and «Опции осей».
    void PlotTypedFunction();
    void DeleteSelectedFunction();
    void EmptyInputLine();
    void PutDerivativeIntoInputLine();
    void RedrawList();
    void ClearPicture();
    void ApplyEdin();
    void ApplyZena();
    void ApplyGridStyle(std::int32_t code);
    void ApplyGridColor();
    // The crossings page is reset when another page becomes current, and
    // filled when it becomes current itself.
    void FollowCurrentPage(int index);

    // The menu.
    void Open();
    // True when the list was written to a file.
    bool Save();
    void NoteOpened(const std::optional<OpenedFunctionFile>& opened);
    void OpenRecentFile(const QString& path);
    // A file chosen before the command: named at start, from «Недавние
    // файлы», or a crashed run's list. false when the load failed (a stopped
    // redraw has still loaded the list).
    enum class GivenFile { Start, Recent, Recovery };
    bool OpenGivenFile(const QString& path, GivenFile kind);
    void CopyPicture();
    void CopyCoordinates();
    void AfterCommand();
    void SavePicture();
    void Print();
    void Exit();
    void ShowHelp();
    void ShowAbout();

    std::unique_ptr<Ui::MainForm> ui_;
    QLabel* Status = nullptr;
    AppDialogs& dialogs_;
    QString settingsPath_;
    CommandGuard commands_;

    ViewState view_;
    GridSettings grid_;
    FunctionTable table_;
    WindowRecovery recovery_{dialogs_, table_};
    std::unique_ptr<StatusLine> statusLine_;
    std::unique_ptr<FunctionListMirror> listMirror_;
    std::unique_ptr<ProgressDialogPort> progress_;  // outlives plot_, which reports to it
    std::unique_ptr<PlotView> plot_;
    std::unique_ptr<PointerHandler> pointer_;
    CrossingsState crossings_;
    std::unique_ptr<CrossingsControls> crossingsControls_;
    std::unique_ptr<CrossingsPage> crossingsPage_;
    std::unique_ptr<PlaneNavigationControls> navigation_;
    std::unique_ptr<StudyPage> studyPage_;
    std::unique_ptr<CurveTracing> trace_;
    std::unique_ptr<FunctionListControls> listControls_;
    PictureOutput output_;
    std::unique_ptr<RecentFilesMenu> recentFiles_;
    ListDocument document_;
    QString caption_;
    // The width the last build took; a refused width text gives way to it.
    std::int32_t widthInForce_ = 1;
    std::unique_ptr<EditHistory> history_;
    EditMenu editMenu_;
    // The status text of the last pointer readout, for «Копировать
    // координаты».
    QString lastReadout_;
    bool formReady_ = false;
    // The settings file was too large to read at start: it is not written.
    bool settingsRefused_ = false;
    // The page control's width at the window's font, fixed after start-up.
    int panelWidth_ = kDesignedPanelWidth;
    // The page that was current before the page control changed it.
    int currentPage_ = 0;

    // Goes first: it reports to the pointer handler.
    std::unique_ptr<ScrollHabits> scrollHabits_;

    // Names, descriptions and tooltips of the controls; a child of the
    // window.
    WindowAccessibility* accessibility_ = nullptr;
    QPointer<TAboutBox> aboutBox_;
    QPointer<HelpWindow> help_;
    // The size message has been shown and the window has not been of an
    // acceptable size since: a window manager that refuses the correction
    // must not bring the message back at every resize.
    bool sizeMessageShown_ = false;
    bool scrollWhenShown_ = false;
    // The click of the release being handled failed.
    bool clickFailed_ = false;
};

}  // namespace kurvana
