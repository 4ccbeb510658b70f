#include "app/main_form.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>

#include "analysis/derivative_commands.h"
#include "app/about_box.h"
#include "app/busy_cursor.h"
#include "app/caption_fit.h"
#include "app/clipboard_copy.h"
#include "app/file_version.h"
#include "app/form_geometry.h"
#include "app/given_file_dialogs.h"
#include "app/glyphs.h"
#include "app/help_window.h"
#include "app/logo.h"
#include "app/prompt_selection.h"
#include "app/refused_value.h"
#include "crossings/typed_search.h"
#include "files/native_path.h"
#include "function_list/typed_text.h"
#include "raster/colors.h"
#include "settings/settings_file.h"
#include "text/codepage.h"
#include "text/integer_text.h"
#include "ui_main_form.h"
#include "view/options.h"

namespace kurvana {

TMainForm::TMainForm(AppDialogs& dialogs, QString settingsPath, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::MainForm>()),
      dialogs_(dialogs),
      settingsPath_(std::move(settingsPath)),
      commands_(dialogs_, [this] { AfterCommand(); }) {
    InitAppResources();
    ui_->setupUi(this);
    BuildControls();
    CreateCommands();
    ConnectControls();
    RunGuarded(dialogs_, [this] { StartUp(); });
    recentFiles_->Load();
    accessibility_ = new WindowAccessibility(*this, [this] {
        return PictureFacts{view_.Edin, view_.Zena, table_.FuncCount};
    });
}

TMainForm::~TMainForm() {
    // The controls outlive the state they report to: deleting them may still
    // raise their signals (a page control losing its pages changes its page),
    // which must not reach the handlers any more.
    for (QObject* child : findChildren<QObject*>()) {
        child->disconnect(this);
    }
}

FunctionCommandPorts TMainForm::Ports() {
    return FunctionCommandPorts{table_, *listMirror_, *statusLine_, dialogs_, *plot_};
}

void TMainForm::ShowStatus(const std::string& text) {
    statusLine_->ShowStatus(text);
}

void TMainForm::BuildControls() {
    setMinimumSize(kMinimumFormWidth, kMinimumFormHeight);
    setWindowIcon(QIcon(PaintLogo(QSize(64, 64))));

    // A permanent widget of the status bar: the hover texts of menu items
    // use the bar's temporary message and never replace it.
    Status = new QLabel(FromCp1251(ReadyText()));
    Status->setObjectName(QStringLiteral("Status"));
    // Status texts carry what the user typed or a file held, "<" included.
    Status->setTextFormat(Qt::PlainText);
    Status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Status->setMinimumWidth(1);
    statusBar()->addPermanentWidget(Status, 1);

    ui_->FuncColor->AddColors(PlainColors());
    ui_->FuncColor->SelectColor(clBlack);
    ui_->GridColor->AddColors(ExtendedColors());

    for (QComboBox* selector : {ui_->FirstFunc, ui_->SecondFunc}) {
        selector->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
        selector->setAttribute(Qt::WA_InputMethodEnabled, false);
        // The text searched is the text typed: no completion may turn it
        // into a listed formula. The drop-down list offers those.
        selector->setCompleter(nullptr);
        // A chosen formula is shown from its start, as the prompts are.
        connect(selector, &QComboBox::textActivated, selector,
                [selector] { selector->lineEdit()->setCursorPosition(0); });
    }
    SetEditTextFromStart(*ui_->FirstFunc, FromCp1251(CrossingsPagePrompts().firstFunc));
    SetEditTextFromStart(*ui_->SecondFunc, FromCp1251(CrossingsPagePrompts().secondFunc));
    SelectPromptOnFocus(*ui_->FirstFunc, FromCp1251(CrossingsPagePrompts().firstFunc));
    SelectPromptOnFocus(*ui_->SecondFunc, FromCp1251(CrossingsPagePrompts().secondFunc));

    ui_->MOpen->setIcon(MenuGlyph("document-open"));
    ui_->MSave->setIcon(MenuGlyph("document-save"));
    ui_->SaveImage->setIcon(MenuGlyph("image-save"));
    ui_->MPrint->setIcon(MenuGlyph("document-print"));
    ui_->MExit->setIcon(MenuGlyph("application-exit"));
    ui_->Mhelp->setIcon(MenuGlyph("help-contents"));
    ui_->SaveImage->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));

    recentFiles_ = std::make_unique<RecentFilesMenu>(
        settingsPath_, *this, [this](const QString& path) { OpenRecentFile(path); });
    recentFiles_->Menu().setObjectName(QStringLiteral("MRecentFiles"));
    ui_->MFileMenu->insertMenu(ui_->SaveImage, &recentFiles_->Menu());

    FitCrossingLines(*ui_->CrossingsList);
    ui_->MultiPages->setCurrentIndex(0);
    panelWidth_ = PanelWidth(*ui_->MultiPages);
    ui_->centralwidget->setMouseTracking(true);
    ui_->centralwidget->installEventFilter(this);
}

// The ports the logic reports through, and the commands over the state.
void TMainForm::CreateCommands() {
    statusLine_ = std::make_unique<StatusLine>(*Status);
    listMirror_ = std::make_unique<FunctionListMirror>(*ui_->FunctionList);
    plot_ = std::make_unique<PlotView>(view_, grid_, table_, *statusLine_);
    progress_ = std::make_unique<ProgressDialogPort>(*this, [this] { ui_->Image1->update(); });
    plot_->SetProgress(progress_.get());
    pointer_ = std::make_unique<PointerHandler>(*plot_);
    crossingsControls_ = std::make_unique<CrossingsControls>(
        CrossingsWidgets{*ui_->FirstFunc, *ui_->SecondFunc, *ui_->CrossingsList, *ui_->Image1,
                         *ui_->MultiPages, *ui_->PageFunction, *ui_->PageCrossings},
        [this](std::int32_t x, std::int32_t y) { ScrollToPoint(x, y); });
    crossingsPage_ = std::make_unique<CrossingsPage>(crossings_, view_, table_, *statusLine_,
                                                     *crossingsControls_);
    scrollHabits_ =
        std::make_unique<ScrollHabits>(*ui_->ScrollBox1, *ui_->Image1, [this](int x, int y) {
            RunGuarded(dialogs_, [this, x, y] { pointer_->PointerMoved(x, y); });
        });
    history_ =
        std::make_unique<EditHistory>(commands_, table_, *listMirror_, *plot_,
                                      OptionControls{*ui_->EdinEdit, *ui_->ZenaEdit, *ui_->style1,
                                                     *ui_->style2, *ui_->style4, *ui_->GridColor});
    navigation_ = std::make_unique<PlaneNavigationControls>(
        NavigationWidgets{*this, *ui_->MainMenu1, ui_->MHelpMenu->menuAction(), *ui_->ScrollBox1,
                          *ui_->Image1, *ui_->EdinEdit, *ui_->ZenaEdit},
        *plot_, commands_);
    crossingsPage_->SetNavigation(&navigation_->Logic());
    navigation_->SetRecorder([this](PlaneMove kind, const std::function<void()>& move) {
        switch (kind) {
            case PlaneMove::Zoom:
                history_->RecordView<ZoomStep>(move);
                break;
            case PlaneMove::Pan:
                history_->RecordView<PanStep>(move);
                break;
            case PlaneMove::Jump:
                history_->RecordView<ViewJumpStep>(move);
                break;
        }
    });
    studyPage_ = std::make_unique<StudyPage>(
        StudyWidgets{*ui_->StudyFunc, *ui_->StudyButton, *ui_->StudyList, *ui_->TableFrom,
                     *ui_->TableTo, *ui_->TableStep, *ui_->TableButton, *ui_->TableList,
                     *ui_->CopyTable, *ui_->SaveTable, *ui_->Image1, *ui_->MultiPages,
                     *ui_->PageStudy},
        commands_, *this, view_, table_, *statusLine_, dialogs_,
        [this](std::int32_t x, std::int32_t y) { ScrollToPoint(x, y); });
    trace_ = std::make_unique<CurveTracing>(*ui_->Image1, *ui_->ScrollBox1, *ui_->FunctionList,
                                            view_, table_, *statusLine_, dialogs_);
    listControls_ = std::make_unique<FunctionListControls>(
        FunctionListControls::Widgets{*ui_->FunctionList, *ui_->Build, *ui_->InputString,
                                      *ui_->FuncColor, *ui_->FuncWidth, *ui_->Image1, *this},
        table_, view_, commands_, [this] { return Ports(); }, *listMirror_);
    listControls_->SetRecorder(
        [this](FunctionListControls::Change kind, const std::function<void()>& change) {
            switch (kind) {
                case FunctionListControls::Change::Edit:
                    history_->RecordList<EditStep>(change);
                    break;
                case FunctionListControls::Change::Show:
                    history_->RecordList<ShowStep>(change);
                    break;
                case FunctionListControls::Change::Move:
                    history_->RecordList<MoveStep>(change);
                    break;
            }
        });
}

// Every control and the command it runs.
void TMainForm::ConnectControls() {
    const auto clicked = &QAbstractButton::clicked;
    commands_.Connect(ui_->Build, clicked, this, [this] { PlotTypedFunction(); });
    commands_.Connect(ui_->ClearInputLine, clicked, this, [this] { EmptyInputLine(); });
    commands_.Connect(ui_->DerivativeButton, clicked, this,
                      [this] { PutDerivativeIntoInputLine(); });
    commands_.Connect(ui_->DeleteSelected, clicked, this, [this] { DeleteSelectedFunction(); });
    commands_.Connect(ui_->ReBuildAll, clicked, this, [this] { RedrawList(); });
    commands_.Connect(ui_->ClearPoleButton, clicked, this, [this] { ClearPicture(); });
    commands_.Connect(ui_->EdinRefresh, clicked, this, [this] { ApplyEdin(); });
    commands_.Connect(ui_->ZenaRefresh, clicked, this, [this] { ApplyZena(); });

    commands_.Connect(ui_->FindCrossingsButton, clicked, this,
                      [this] { crossingsPage_->OpenCrossingsPage(); });
    commands_.Connect(ui_->EndCrossing, clicked, this,
                      [this] { crossingsPage_->FinishCrossings(); });
    commands_.Connect(ui_->Button1, clicked, this, [this] {
        SearchCheckedTexts(*crossingsPage_, *crossingsControls_, dialogs_);
    });
    connect(ui_->MultiPages, &QTabWidget::currentChanged, this,
            [this](int index) { commands_.Run([this, index] { FollowCurrentPage(index); }); });
    // A click on a line, and a line chosen with the keys, scroll to its point.
    const auto scrollToSelected = [this] { crossingsPage_->ScrollToSelectedCrossing(); };
    commands_.Connect(ui_->CrossingsList, &QListWidget::itemClicked, this, scrollToSelected);
    commands_.Connect(ui_->CrossingsList, &QListWidget::itemSelectionChanged, this,
                      scrollToSelected);

    // The picture's events; a move changes only the status line.
    CanvasWidget* picture = ui_->Image1;
    connect(picture, &CanvasWidget::pressed, this, [this](Qt::MouseButton, int x, int y) {
        RunGuarded(dialogs_, [this, x, y] { pointer_->StartSelection(x, y); });
    });
    connect(picture, &CanvasWidget::moved, this, [this](int x, int y) {
        RunGuarded(dialogs_, [this, x, y] {
            pointer_->PointerMoved(x, y);
            if (pointer_->PointerReadout) {
                lastReadout_ = Status->text();
                editMenu_.copyCoordinates->setEnabled(true);
            }
        });
    });
    // The click comes first within the handling of the same release; an
    // error in it ends that handling, so the release's frame is not drawn.
    connect(picture, &CanvasWidget::clicked, this, [this] {
        clickFailed_ = !commands_.Run([this] {
            const BusyCursor busy;
            pointer_->DropSelection();
        });
    });
    connect(picture, &CanvasWidget::released, this, [this](Qt::MouseButton, int x, int y) {
        if (std::exchange(clickFailed_, false)) {
            return;
        }
        commands_.Run([this, x, y] { pointer_->FinishSelection(x, y); });
    });

    // Marking an option, by the user or by start-up, raises its command; the
    // commands do nothing until start-up has finished. The options are named
    // after the codes they stand for.
    for (const auto& [option, code] :
         {std::pair{ui_->style1, 1}, std::pair{ui_->style2, 2}, std::pair{ui_->style4, 4}}) {
        connect(option, &QAbstractButton::toggled, this, [this, code = code](bool checked) {
            if (checked) {
                commands_.Run([this, code] { ApplyGridStyle(code); });
            }
        });
    }
    // Only the user's choice is a change: start-up's selection raises none.
    commands_.Connect(ui_->GridColor, &QComboBox::activated, this, [this] { ApplyGridColor(); });

    const auto triggered = &QAction::triggered;
    commands_.Connect(ui_->MOpen, triggered, this, [this] { Open(); });
    commands_.Connect(ui_->MSave, triggered, this, [this] { Save(); });
    commands_.Connect(ui_->SaveImage, triggered, this, [this] { SavePicture(); });
    commands_.Connect(ui_->MPrint, triggered, this, [this] { Print(); });
    commands_.Connect(ui_->MExit, triggered, this, [this] { Exit(); });
    commands_.Connect(ui_->Mhelp, triggered, this, [this] { ShowHelp(); });
    commands_.Connect(ui_->MAbout, triggered, this, [this] { ShowAbout(); });
    // «Правка» stands after «Файл», before «Вид».
    editMenu_ = AddEditMenu(*ui_->MainMenu1, navigation_->Menu().menuAction(), history_->Stack(),
                            *ui_->ScrollBox1);
    commands_.Connect(editMenu_.copyPicture, triggered, this, [this] { CopyPicture(); });
    commands_.Connect(editMenu_.copyCoordinates, triggered, this, [this] { CopyCoordinates(); });
    AddCopyLineShortcut(*ui_->FunctionList);
    AddCopyLineShortcut(*ui_->CrossingsList);
    // The list's context menu.
    ui_->FunctionList->setContextMenuPolicy(Qt::ActionsContextMenu);
    ui_->FunctionList->addAction(ui_->PlotDerivative);
    commands_.Connect(ui_->PlotDerivative, triggered, this, [this] {
        const BusyCursor busy;
        PlotDerivativeOfSelected(Ports());
    });

    // Enter applies the line it is pressed in, as the button beside it does.
    connect(ui_->InputString, &QLineEdit::returnPressed, ui_->Build, &QPushButton::click);
    connect(ui_->FuncWidth, &QLineEdit::returnPressed, ui_->Build, &QPushButton::click);
    connect(ui_->EdinEdit, &QLineEdit::returnPressed, ui_->EdinRefresh, &QPushButton::click);
    connect(ui_->ZenaEdit, &QLineEdit::returnPressed, ui_->ZenaRefresh, &QPushButton::click);
    auto* deleteKey = new QShortcut(QKeySequence::Delete, ui_->FunctionList);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, ui_->DeleteSelected, &QPushButton::click);
}

// Start-up, in its fixed order. The settings are read in one go at step 6;
// the file is open only while they are read.
void TMainForm::StartUp() {
    formReady_ = false;
    const FileVersion version = GetFileVersion();
    caption_ = CaptionText(version);
    setWindowTitle(caption_);
    move(0, 0);
    const QSize frameExtra = frameGeometry().size() - size();
    resize(640 - frameExtra.width(), 580 - frameExtra.height());

    const SettingsReading reading = ReadSettingsFile(settingsPath_);
    if (reading.refusal) {
        settingsRefused_ = true;
        dialogs_.ShowInformationText(*reading.refusal);
    }
    const Settings& settings = reading.settings;
    ui_->SaveOptions->setChecked(settings.Save);
    if (const std::optional<QString> message = ApplySettings(settings, view_, grid_)) {
        dialogs_.ShowInformationText(*message);
    }

    ui_->GridColor->removeItem(2);
    ui_->GridColor->SelectColor(grid_.PoleColor);

    // The options are named after the codes they stand for; a code without
    // an option leaves every option clear.
    if (GridPenStyleForCode(grid_.PoleStyle)) {
        if (auto* option =
                findChild<QAbstractButton*>(QStringLiteral("style%1").arg(grid_.PoleStyle))) {
            option->setChecked(true);
        }
    }

    // A failure of the empty plane is reported, and start-up still
    // completes, so that every control works.
    RunGuarded(dialogs_, [this] { SetupCanvas(view_.PoleHeight, view_.PoleWidth); });
    if (!plot_->HasCanvas()) {
        // A canvas of a supported size that still cannot be made (out of
        // memory, reported just now): the built-in size keeps every command
        // working, and is the size written back on close.
        const Settings builtIn;
        view_.PoleHeight = builtIn.PoleHeight;
        view_.PoleWidth = builtIn.PoleWidth;
        RunGuarded(dialogs_, [this] { SetupCanvas(view_.PoleHeight, view_.PoleWidth); });
    }

    table_.FuncCount = 0;
    pointer_->PointerReadout = false;
    ui_->EdinEdit->setText(QString::number(view_.Edin));
    ui_->ZenaEdit->setText(QString::number(view_.Zena));
    pointer_->Selection.active = false;
    navigation_->Logic().StartAt();
    formReady_ = true;
}

void TMainForm::SetupCanvas(std::int32_t height, std::int32_t width) {
    QScrollBar* horizontal = ui_->ScrollBox1->horizontalScrollBar();
    QScrollBar* vertical = ui_->ScrollBox1->verticalScrollBar();
    // The scroll ranges are the canvas size, fixed from now on.
    ui_->Image1->setFixedSize(std::clamp(width, 0, QWIDGETSIZE_MAX),
                              std::clamp(height, 0, QWIDGETSIZE_MAX));
    horizontal->setValue(0);
    vertical->setValue(0);

    std::exception_ptr drawingError;
    try {
        plot_->SetupCanvas(height, width);
    } catch (...) {
        drawingError = std::current_exception();
    }
    ui_->Image1->SetPicture(plot_->HasCanvas() ? &plot_->GetCanvas().Image() : nullptr);
    ui_->Image1->SetDrawing(plot_->HasCanvas() ? &plot_->GetCanvas().Drawing() : nullptr);
    ui_->Image1->move(0, 0);

    const QWidget* viewport = ui_->ScrollBox1->viewport();
    vertical->setValue(
        HoldScrollPosition(MiddleScrollPosition(height, viewport->height()), vertical->maximum()));
    horizontal->setValue(
        HoldScrollPosition(MiddleScrollPosition(width, viewport->width()), horizontal->maximum()));
    if (drawingError) {
        std::rethrow_exception(drawingError);
    }
}

void TMainForm::ScrollToPoint(int x, int y) {
    QScrollBar* horizontal = ui_->ScrollBox1->horizontalScrollBar();
    QScrollBar* vertical = ui_->ScrollBox1->verticalScrollBar();
    const QWidget* viewport = ui_->ScrollBox1->viewport();
    horizontal->setValue(
        HoldScrollPosition(CentringScrollPosition(x, viewport->width()), horizontal->maximum()));
    vertical->setValue(
        HoldScrollPosition(CentringScrollPosition(y, viewport->height()), vertical->maximum()));
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RunGuarded(dialogs_, [this] { LayOutForSize(); });
}

// Keeps the window at least of its smallest size, and the pages and the
// picture's scroll box filling it.
void TMainForm::LayOutForSize() {
    const QSize frameExtra = frameGeometry().size() - size();
    const SizeCorrection correction =
        CorrectFormSize(frameGeometry().width(), frameGeometry().height());
    if (correction.ShowMessage) {
        if (!sizeMessageShown_) {
            sizeMessageShown_ = true;
            dialogs_.ShowInformation(ToCp1251("слишком маленький размер формы"));
        }
        resize(correction.Width - frameExtra.width(), correction.Height - frameExtra.height());
    } else {
        sizeMessageShown_ = false;
    }

    const QSize outer = frameGeometry().size();
    const FormLayout layout = LayoutForSize(outer.width(), outer.height(), panelWidth_);
    ui_->MultiPages->setGeometry(layout.PagesLeft, ui_->MultiPages->y(), layout.PagesWidth,
                                 std::max(layout.PagesHeight, 0));
    ui_->ScrollBox1->setGeometry(ui_->ScrollBox1->x(), ui_->ScrollBox1->y(),
                                 std::max(layout.ViewportWidth, 0),
                                 std::max(layout.ViewportHeight, 0));
    if (isVisible()) {
        ScrollToPoint(1000, 1000);
    } else {
        // A hidden window's scroll box has not laid out its new size yet;
        // the view is centred as soon as the window is shown.
        scrollWhenShown_ = true;
    }
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (scrollWhenShown_) {
        scrollWhenShown_ = false;
        ScrollToPoint(1000, 1000);
    }
}

// Closing by any means asks first while functions are listed, as «Выход»
// does; «Нет» keeps the window and the list. While the list has changes
// that no file holds, «Сохранить…» saves first and closes once the list is
// in a file.
bool TMainForm::MayClose() {
    if (table_.FuncCount == 0) {
        return true;
    }
    const std::string question = ToCp1251("Вы действительно хотите выйти?");
    if (!HasChangesNotInFile()) {
        return dialogs_.AskYesNo(question) == Answer::Yes;
    }
    switch (dialogs_.AskExitSavingFirst(question)) {
        case ExitAnswer::Exit:
            return true;
        case ExitAnswer::Stay:
            return false;
        case ExitAnswer::SaveFirst:
            break;
    }
    bool saved = false;
    commands_.Run([this, &saved] { saved = Save(); });
    return saved;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    RunGuarded(dialogs_, [this] { SaveSettings(); });
    // A settings file that cannot be written has been reported; the window
    // closes all the same rather than trapping the user.
    event->accept();
    recovery_.End();
    if (aboutBox_ != nullptr) {
        aboutBox_->hide();
    }
    if (help_ != nullptr) {
        help_->close();
    }
}

void TMainForm::SaveSettings() {
    if (settingsRefused_) {
        return;  // as said at start: the file is left as it is
    }
    WriteSettings(settingsPath_, CaptureSettings(ui_->SaveOptions->isChecked(), view_, grid_));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->centralwidget && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Moves over controls bubble up to the window; only the bare
        // background counts.
        if (ui_->centralwidget->childAt(move->position().toPoint()) == nullptr) {
            RunGuarded(dialogs_, [this] { pointer_->PointerOnBackground(); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The line is built as the list shows it too: "y=sin(x)" is sin(x).
void TMainForm::PlotTypedFunction() {
    if (listControls_->Editing()) {  // the button reads «Изменить график»
        listControls_->ApplyEdit();
        return;
    }
    const BusyCursor busy;
    const std::string input = WithoutListPrefix(QStringToCp1251(ui_->InputString->text()));
    const std::string width = QStringToCp1251(ui_->FuncWidth->text());
    history_->RecordList<BuildStep>([&] {
        RunPuttingBackRefusedValue(
            dialogs_, *ui_->FuncWidth,
            [&] {
                kurvana::PlotTypedFunction(Ports(), input, width,
                                           ui_->FuncColor->SelectedColor().value_or(clBlack));
            },
            [&] {
                // The width is read only for a line that is not empty.
                if (input.empty()) {
                    return false;
                }
                const std::optional<std::int32_t> value = TryStrToInt(width);
                if (!value || *value < 1 || *value > 20) {
                    return true;
                }
                widthInForce_ = *value;
                return false;
            },
            [this] { return QString::number(widthInForce_); });
    });
}

void TMainForm::DeleteSelectedFunction() {
    const BusyCursor busy;
    history_->RecordList<DeleteStep>([this] { kurvana::DeleteSelectedFunction(Ports()); });
}

void TMainForm::EmptyInputLine() {
    ui_->InputString->clear();
    ui_->InputString->setFocus();
}

// The derivative in the input line, in a colour of its own, ready for
// «Построить график».
void TMainForm::PutDerivativeIntoInputLine() {
    const InputDerivative derivative =
        DerivativeOfInputLine(QStringToCp1251(ui_->InputString->text()));
    if (derivative.text) {
        ui_->InputString->setText(FromCp1251(*derivative.text));
        ui_->FuncColor->SelectColor(
            DerivativeColor(ui_->FuncColor->SelectedColor().value_or(clBlack), table_));
    }
    statusLine_->ShowStatus(derivative.status);
}

void TMainForm::RedrawList() {
    const BusyCursor busy;
    plot_->RedrawList();
}

void TMainForm::ClearPicture() {
    const BusyCursor busy;
    plot_->ClearPicture();
}

// A refused value (0, or no number) gives way to the one in force.
void TMainForm::ApplyEdin() {
    const BusyCursor busy;
    const std::string text = QStringToCp1251(ui_->EdinEdit->text());
    history_->RecordView<EdinStep>([&] {
        RunPuttingBackRefusedValue(
            dialogs_, *ui_->EdinEdit, [&] { SetEdinFromText(*plot_, dialogs_, text); },
            [&] { return TryStrToInt(text) != view_.Edin; },
            [this] { return QString::number(view_.Edin); });
    });
    navigation_->Logic().NoteView();
}

void TMainForm::ApplyZena() {
    const BusyCursor busy;
    const std::string text = QStringToCp1251(ui_->ZenaEdit->text());
    history_->RecordView<ZenaStep>([&] {
        RunPuttingBackRefusedValue(
            dialogs_, *ui_->ZenaEdit, [&] { SetZenaFromText(*plot_, dialogs_, text); },
            [&] { return TryStrToInt(text) != view_.Zena; },
            [this] { return QString::number(view_.Zena); });
    });
    navigation_->Logic().NoteView();
}

void TMainForm::ApplyGridStyle(std::int32_t code) {
    const BusyCursor busy;
    history_->RecordView<GridStyleStep>([this, code] { SetGridStyle(*plot_, code, formReady_); });
}

void TMainForm::ApplyGridColor() {
    const BusyCursor busy;
    if (const std::optional<Color> color = ui_->GridColor->SelectedColor()) {
        history_->RecordView<GridColorStep>([this, color] { SetGridColor(*plot_, *color); });
    }
}

// The question with a listed function is the close's own (closeEvent).
void TMainForm::Exit() {
    close();
}

void TMainForm::ShowHelp() {
    if (help_ == nullptr) {
        help_ = new HelpWindow(this);
    }
    help_->ShowContents();
}

void TMainForm::ShowAbout() {
    if (aboutBox_ != nullptr) {
        aboutBox_->ShowAbout();
    }
}

void TMainForm::Open() {
    const BusyCursor busy;
    history_->RecordList<OpenFileStep>([this] { NoteOpened(kurvana::OpenFunctionFile(Ports())); });
}

// A list opened into an empty list or replacing it holds its file; one
// appended to the list leaves the list to the file it belonged to.
void TMainForm::NoteOpened(const std::optional<OpenedFunctionFile>& opened) {
    if (opened && !opened->appended) {
        document_.HoldsFile(opened->path, table_);
    }
    recentFiles_->Note(opened ? std::optional<QString>(opened->path) : std::nullopt);
}

bool TMainForm::Save() {
    const std::optional<QString> saved = SaveFunctionFile(Ports(), document_.Path());
    if (saved) {
        document_.HoldsFile(*saved, table_);
    }
    recentFiles_->Note(saved);
    return saved.has_value();
}

void TMainForm::ShowDocumentTitle() {
    if (!caption_.isEmpty()) {
        setWindowTitle(DocumentTitle(caption_, document_, table_));
    }
}

void TMainForm::OpenFunctionFile(const QString& path) {
    OpenGivenFile(path, GivenFile::Start);
}

bool TMainForm::OpenGivenFile(const QString& path, GivenFile kind) {
    bool failed = false;
    commands_.Run([this, &path, kind, &failed] {
        GivenFileDialogs given(dialogs_, path);
        const FunctionCommandPorts ports{table_, *listMirror_, *statusLine_, given, *plot_};
        const auto open = [&] {
            try {
                const std::optional<OpenedFunctionFile> opened = kurvana::OpenFunctionFile(ports);
                // A crashed run's list is no file the user chose: it
                // belongs to no file and joins no recent list.
                if (kind != GivenFile::Recovery) {
                    NoteOpened(opened);
                }
            } catch (const DrawingCancelled&) {
                throw;
            } catch (...) {
                failed = true;
                throw;
            }
        };
        switch (kind) {
            case GivenFile::Start:
                history_->RecordList<StartFileStep>(open);
                break;
            case GivenFile::Recent:
                history_->RecordList<RecentFileStep>(open);
                break;
            case GivenFile::Recovery:
                history_->RecordList<RecoveryStep>(open);
                break;
        }
    });
    return !failed;
}

void TMainForm::StartRecovery(const QString& folder, BackgroundFileWriter::Writer writer) {
    recovery_.Start(folder, std::move(writer));
}

void TMainForm::OfferRecovery() {
    RunGuarded(dialogs_, [this] {
        recovery_.OfferLeftovers(
            [this](const QString& path) { return OpenGivenFile(path, GivenFile::Recovery); });
    });
}

// After every command: the picture shows what it drew, the title whether
// the list is its file's, and the list goes to the recovery file.
void TMainForm::AfterCommand() {
    ui_->Image1->update();
    if (listControls_) {
        listControls_->AfterCommand();
    }
    if (accessibility_ != nullptr) {
        accessibility_->Refresh();
    }
    ShowDocumentTitle();
    recovery_.AfterCommand();
}

void TMainForm::OpenCommandLineFile(const std::string& nativePath) {
    std::optional<QString> path;
    commands_.Run([&] { path = PathFromNativeBytesOrRefuse(nativePath); });
    if (path) {
        OpenFunctionFile(*path);
    }
}

// A file that is gone leaves the list with a message.
void TMainForm::OpenRecentFile(const QString& path) {
    if (QFileInfo::exists(path)) {
        OpenGivenFile(path, GivenFile::Recent);
        return;
    }
    commands_.Run([this, &path] {
        recentFiles_->Forget(path);
        dialogs_.ShowInformation(ToCp1251("Файл ") + QStringToCp1251(path) +
                                 ToCp1251(" не найден и убран из списка недавних файлов."));
    });
}

void TMainForm::SavePicture() {
    if (const std::optional<QString> written = output_.SavePicture(
            plot_->GetCanvas(), pointer_->Selection, dialogs_, listControls_->LegendRows())) {
        ShowStatus(ToCp1251("Рисунок сохранён: ") +
                   QStringToCp1251(QFileInfo(*written).fileName()));
    }
}

void TMainForm::CopyPicture() {
    if (CopyPictureToClipboard(plot_->GetCanvas(), pointer_->Selection, dialogs_)) {
        ShowStatus(ToCp1251("Рисунок скопирован в буфер обмена"));
    }
}

void TMainForm::CopyCoordinates() {
    CopyTextToClipboard(lastReadout_);
    ShowStatus(ToCp1251("Координаты скопированы в буфер обмена"));
}

void TMainForm::Print() {
    if (output_.Print(plot_->GetCanvas(), pointer_->Selection, dialogs_, dialogs_,
                      listControls_->LegendRows())) {
        ShowStatus(ToCp1251("Отправлено на печать"));
    }
}

void TMainForm::FollowCurrentPage(int index) {
    const int crossingsPage = ui_->MultiPages->indexOf(ui_->PageCrossings);
    const int previous = currentPage_;
    currentPage_ = index;
    if (previous == crossingsPage && index != crossingsPage) {
        crossingsPage_->ResetPage();
    }
    if (index == crossingsPage && previous != crossingsPage) {
        crossingsPage_->FillSelectors();
    }
}

}  // namespace kurvana
