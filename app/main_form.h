// The main window: the canvas in its scroll box, the three pages of controls,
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
#include "app/form_geometry.h"
#include "app/function_list_mirror.h"
#include "app/help_window.h"
#include "app/progress_dialog.h"
#include "app/recent_files_menu.h"
#include "app/status_line.h"
#include "crossings/crossings_page.h"
#include "function_list/function_commands.h"
#include "function_list/function_table.h"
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

    bool FormReady() const { return formReady_; }
    const ViewState& View() const { return view_; }
    const GridSettings& Grid() const { return grid_; }
    const FunctionTable& Table() const { return table_; }
    PlotView& Plot() { return *plot_; }
    const PointerHandler& Pointer() const { return *pointer_; }
    const CrossingsState& Crossings() const { return crossings_; }
    const PictureOutput& Output() const { return output_; }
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

    // «Построение» and «Опции осей».
    void PlotTypedFunction();
    void DeleteSelectedFunction();
    void EmptyInputLine();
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
    void Save();
    void OpenRecentFile(const QString& path);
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
    std::unique_ptr<StatusLine> statusLine_;
    std::unique_ptr<FunctionListMirror> listMirror_;
    std::unique_ptr<ProgressDialogPort> progress_;  // outlives plot_, which reports to it
    std::unique_ptr<PlotView> plot_;
    std::unique_ptr<PointerHandler> pointer_;
    CrossingsState crossings_;
    std::unique_ptr<CrossingsControls> crossingsControls_;
    std::unique_ptr<CrossingsPage> crossingsPage_;
    PictureOutput output_;
    std::unique_ptr<RecentFilesMenu> recentFiles_;
    bool formReady_ = false;
    // The settings file was too large to read at start: it is not written.
    bool settingsRefused_ = false;
    // The page control's width at the window's font, fixed after start-up.
    int panelWidth_ = kDesignedPanelWidth;
    // The page that was current before the page control changed it.
    int currentPage_ = 0;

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
