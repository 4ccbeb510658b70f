#include "app/main_form.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>

#include "app/about_box.h"
#include "app/busy_cursor.h"
#include "app/caption_fit.h"
#include "app/file_version.h"
#include "app/form_geometry.h"
#include "app/glyphs.h"
#include "app/help_window.h"
#include "app/logo.h"
#include "raster/colors.h"
#include "settings/settings_file.h"
#include "text/codepage.h"
#include "ui_main_form.h"
#include "view/options.h"

namespace kurvana {

// The status line as the logic sees it.
class TMainForm::StatusLine : public StatusSink {
public:
    explicit StatusLine(TMainForm& form) : form_(form) {}
    void ShowStatus(const std::string& text) override { form_.ShowStatus(text); }

private:
    TMainForm& form_;
};

// FunctionList as the mirror of the function table: line i is entry i.
class TMainForm::FunctionListMirror : public ListMirror {
public:
    explicit FunctionListMirror(QListWidget& list) : list_(list) {}

    void AppendLine(const std::string& line) override { list_.addItem(FromCp1251(line)); }

    void RemoveLine(int index) override {
        delete list_.takeItem(index);
        // As in a list box of the original platform, removing a line leaves
        // no line selected.
        list_.clearSelection();
        list_.setCurrentRow(-1);
    }

    std::optional<int> SelectedIndex() const override {
        const QList<QListWidgetItem*> selected = list_.selectedItems();
        if (selected.isEmpty()) {
            return std::nullopt;
        }
        return list_.row(selected.constFirst());
    }

private:
    QListWidget& list_;
};

namespace {

// A selector's edit text as the program sets it, shown from its first
// character rather than scrolled to its end.
void SetEditTextFromStart(QComboBox& box, const QString& text) {
    box.setEditText(text);
    box.lineEdit()->setCursorPosition(0);
}

}  // namespace

// The crossings page's controls as the page logic sees them.
class TMainForm::CrossingsControls : public CrossingsPagePort {
public:
    CrossingsControls(TMainForm& form, Ui::MainForm& ui) : form_(form), ui_(ui) {}

    void AppendCrossingLine(const std::string& line) override {
        ui_.CrossingsList->addItem(FromCp1251(line));
    }
    void ClearItems(CrossingSelector selector) override { Selector(selector).clear(); }
    void AddItem(CrossingSelector selector, const std::string& text) override {
        QComboBox& box = Selector(selector);
        // Adding an item must not replace the text of the edit field, which
        // a Qt combo box does when it gets its first item.
        const QString editText = box.currentText();
        box.addItem(FromCp1251(text));
        if (box.currentIndex() != -1) {
            box.setCurrentIndex(-1);
        }
        SetEditTextFromStart(box, editText);
    }
    void SetText(CrossingSelector selector, const std::string& text) override {
        SetEditTextFromStart(Selector(selector), FromCp1251(text));
    }
    std::string Text(CrossingSelector selector) const override {
        return QStringToCp1251(Selector(selector).currentText());
    }
    // Emptied by a search and by leaving the page: no line is chosen any more.
    void ClearCrossingsList() override {
        ui_.CrossingsList->clear();
        ui_.Image1->ClearMark();
    }
    std::optional<int> SelectedCrossingIndex() const override {
        const QList<QListWidgetItem*> selected = ui_.CrossingsList->selectedItems();
        if (selected.isEmpty()) {
            return std::nullopt;
        }
        return ui_.CrossingsList->row(selected.constFirst());
    }
    // Shows the point of the chosen line: in the middle of the view as far as
    // the scroll bounds allow, and marked until the next press on the picture.
    void ScrollToPoint(std::int32_t x, std::int32_t y) override {
        form_.ScrollToPoint(x, y);
        ui_.Image1->MarkPoint(QPoint(x, y));
    }
    void SetActivePage(CrossingsPageChoice page) override {
        ui_.MultiPages->setCurrentWidget(
            page == CrossingsPageChoice::PageCrossings ? ui_.PageCrossings : ui_.PageFunction);
    }

private:
    QComboBox& Selector(CrossingSelector selector) const {
        return selector == CrossingSelector::FirstFunc ? *ui_.FirstFunc : *ui_.SecondFunc;
    }

    TMainForm& form_;
    Ui::MainForm& ui_;
};

// The dialogs as «Открыть» sees them when the file is already chosen: the
// open dialog answers with it at once, everything else asks the user.
class TMainForm::GivenFileDialogs : public DialogPort {
public:
    GivenFileDialogs(DialogPort& dialogs, QString path)
        : dialogs_(dialogs), path_(std::move(path)) {}

    void ShowInformation(const std::string& text) override { dialogs_.ShowInformation(text); }
    void ShowError(const std::string& text) override { dialogs_.ShowError(text); }
    Answer AskYesNo(const std::string& text) override { return dialogs_.AskYesNo(text); }
    Answer AskYesNoCancel(const std::string& text) override {
        return dialogs_.AskYesNoCancel(text);
    }
    std::optional<FileChoice> ChooseOpenFile(const FileDialogRequest&) override {
        return FileChoice{path_, 0};
    }
    std::optional<FileChoice> ChooseSaveFile(const FileDialogRequest& request) override {
        return dialogs_.ChooseSaveFile(request);
    }

private:
    DialogPort& dialogs_;
    QString path_;
};

TMainForm::TMainForm(AppDialogs& dialogs, QString settingsPath, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::MainForm>()),
      dialogs_(dialogs),
      settingsPath_(std::move(settingsPath)),
      recent_(settingsPath_) {
    InitAppResources();
    ui_->setupUi(this);
    statusLine_ = std::make_unique<StatusLine>(*this);
    listMirror_ = std::make_unique<FunctionListMirror>(*ui_->FunctionList);
    plot_ = std::make_unique<PlotView>(view_, grid_, table_, *statusLine_);
    progress_ = std::make_unique<ProgressDialogPort>(*this, [this] { ui_->Image1->update(); });
    plot_->SetProgress(progress_.get());
    pointer_ = std::make_unique<PointerHandler>(*plot_);
    crossingsControls_ = std::make_unique<CrossingsControls>(*this, *ui_);
    crossingsPage_ = std::make_unique<CrossingsPage>(crossings_, view_, table_, *statusLine_,
                                                     *crossingsControls_);
    BuildControls();
    ConnectControls();
    RunGuarded(dialogs_, [this] { FormCreate(); });
    recent_.Load();
    RebuildRecentMenu();
}

TMainForm::~TMainForm() {
    // The controls outlive the state they report to: deleting them may still
    // raise their signals (a page control losing its pages changes its page),
    // which must not reach the handlers any more.
    for (QObject* child : findChildren<QObject*>()) {
        child->disconnect(this);
    }
}

template <class Handler>
bool TMainForm::Guarded(Handler&& handler) {
    // A drawing the user stopped ends its command quietly: the status line
    // says so, and what was drawn stays.
    bool cancelled = false;
    const bool completed = RunGuarded(dialogs_,
                                      [&] {
                                          try {
                                              handler();
                                          } catch (const DrawingCancelled&) {
                                              cancelled = true;
                                          }
                                      }) &&
                           !cancelled;
    // The commands draw on the canvas picture behind the widget's back; the
    // widget repaints only what is visible of it.
    ui_->Image1->update();
    return completed;
}

FunctionCommandPorts TMainForm::Ports() {
    return FunctionCommandPorts{table_, *listMirror_, *statusLine_, dialogs_, *plot_};
}

void TMainForm::ShowStatus(const std::string& text) {
    Status->setText(FromCp1251(text));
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

    ui_->MOpen->setIcon(MenuGlyph("document-open"));
    ui_->MSave->setIcon(MenuGlyph("document-save"));
    ui_->SaveImage->setIcon(MenuGlyph("image-save"));
    ui_->MPrint->setIcon(MenuGlyph("document-print"));
    ui_->MExit->setIcon(MenuGlyph("application-exit"));
    ui_->Mhelp->setIcon(MenuGlyph("help-contents"));

    recentMenu_ = new QMenu(QStringLiteral("Недавние файлы"), this);
    recentMenu_->setObjectName(QStringLiteral("MRecentFiles"));
    ui_->MFileMenu->insertMenu(ui_->SaveImage, recentMenu_);

    FitCrossingLines(*ui_->CrossingsList);
    ui_->MultiPages->setCurrentIndex(0);
    panelWidth_ = PanelWidth(*ui_->MultiPages);
    ui_->centralwidget->setMouseTracking(true);
    ui_->centralwidget->installEventFilter(this);
}

void TMainForm::ConnectControls() {
    auto onClick = [this](QAbstractButton* button, void (TMainForm::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(ui_->Build, &TMainForm::BuildClick);
    onClick(ui_->ClearInputLine, &TMainForm::ClearInputLineClick);
    onClick(ui_->DeleteSelected, &TMainForm::DeleteSelectedClick);
    onClick(ui_->ReBuildAll, &TMainForm::ReBuildAllClick);
    onClick(ui_->ClearPoleButton, &TMainForm::ClearPoleButtonClick);
    onClick(ui_->EdinRefresh, &TMainForm::EdinRefreshClick);
    onClick(ui_->ZenaRefresh, &TMainForm::ZenaRefreshClick);

    auto onPage = [this](QAbstractButton* button, void (CrossingsPage::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { Guarded([this, handler] { ((*crossingsPage_).*handler)(); }); });
    };
    onPage(ui_->FindCrossingsButton, &CrossingsPage::FindCrossingsButtonClick);
    onPage(ui_->EndCrossing, &CrossingsPage::EndCrossingClick);
    connect(ui_->Button1, &QAbstractButton::clicked, this,
            [this] { Guarded([this] { crossingsPage_->Button1Click(); }); });
    connect(ui_->MultiPages, &QTabWidget::currentChanged, this,
            [this](int index) { Guarded([this, index] { MultiPagesChange(index); }); });
    // A click on a line, and a line chosen with the keys, scroll to its point.
    auto crossingsListClick = [this] { Guarded([this] { crossingsPage_->CrossingsListClick(); }); };
    connect(ui_->CrossingsList, &QListWidget::itemClicked, this, crossingsListClick);
    connect(ui_->CrossingsList, &QListWidget::itemSelectionChanged, this, crossingsListClick);

    // The picture's events; a move changes only the status line.
    CanvasWidget* picture = ui_->Image1;
    connect(picture, &CanvasWidget::pressed, this, [this](Qt::MouseButton, int x, int y) {
        RunGuarded(dialogs_, [this, x, y] { pointer_->Image1MouseDown(x, y); });
    });
    connect(picture, &CanvasWidget::moved, this, [this](int x, int y) {
        RunGuarded(dialogs_, [this, x, y] { pointer_->Image1MouseMove(x, y); });
    });
    // The click comes first within the handling of the same release; an
    // error in it ends that handling, so the release's frame is not drawn.
    connect(picture, &CanvasWidget::clicked, this, [this] {
        clickFailed_ = !Guarded([this] {
            const BusyCursor busy;
            pointer_->Image1Click();
        });
    });
    connect(picture, &CanvasWidget::released, this, [this](Qt::MouseButton, int x, int y) {
        if (std::exchange(clickFailed_, false)) {
            return;
        }
        Guarded([this, x, y] { pointer_->Image1MouseUp(x, y); });
    });

    // Marking an option, by the user or by start-up, raises its handler; the
    // handlers do nothing until start-up has finished.
    auto onStyle = [this](QAbstractButton* option, void (*handler)(PlotView&, bool)) {
        connect(option, &QAbstractButton::toggled, this, [this, handler](bool checked) {
            if (checked) {
                Guarded([this, handler] {
                    const BusyCursor busy;
                    handler(*plot_, formReady_);
                });
            }
        });
    };
    onStyle(ui_->style1, &kurvana::style1Click);
    onStyle(ui_->style2, &kurvana::style2Click);
    onStyle(ui_->style4, &kurvana::style4Click);
    // Only the user's choice is a change: start-up's selection raises none.
    connect(ui_->GridColor, &QComboBox::activated, this,
            [this] { Guarded([this] { GridColorChange(); }); });

    auto onMenu = [this](QAction* action, void (TMainForm::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    onMenu(ui_->MOpen, &TMainForm::MOpenClick);
    onMenu(ui_->MSave, &TMainForm::MSaveClick);
    onMenu(ui_->SaveImage, &TMainForm::SaveImageClick);
    onMenu(ui_->MPrint, &TMainForm::MPrintClick);
    onMenu(ui_->MExit, &TMainForm::MExitClick);
    onMenu(ui_->Mhelp, &TMainForm::MhelpClick);
    onMenu(ui_->MAbout, &TMainForm::MAboutClick);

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
void TMainForm::FormCreate() {
    formReady_ = false;
    const FileVersion version = GetFileVersion();
    setWindowTitle(CaptionText(version));
    move(0, 0);
    const QSize frameExtra = frameGeometry().size() - size();
    resize(640 - frameExtra.width(), 580 - frameExtra.height());

    const Settings settings = ReadSettings(settingsPath_);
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
    RunGuarded(dialogs_, [this] { FormResize(); });
}

void TMainForm::FormResize() {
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

void TMainForm::closeEvent(QCloseEvent* event) {
    // Closing by any means asks first while functions are listed, as
    // "Выход" does; "Нет" keeps the window and the list.
    if (table_.FuncCount != 0 &&
        dialogs_.AskYesNo(ToCp1251("Вы действительно хотите выйти?")) != Answer::Yes) {
        event->ignore();
        return;
    }
    RunGuarded(dialogs_, [this] { FormClose(); });
    // A settings file that cannot be written has been reported; the window
    // closes all the same rather than trapping the user.
    event->accept();
    if (aboutBox_ != nullptr) {
        aboutBox_->hide();
    }
    if (help_ != nullptr) {
        help_->close();
    }
}

void TMainForm::FormClose() {
    WriteSettings(settingsPath_, CaptureSettings(ui_->SaveOptions->isChecked(), view_, grid_));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->centralwidget && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Moves over controls bubble up to the window; only the bare
        // background counts.
        if (ui_->centralwidget->childAt(move->position().toPoint()) == nullptr) {
            RunGuarded(dialogs_, [this] { pointer_->FormMouseMove(); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::BuildClick() {
    const BusyCursor busy;
    kurvana::BuildClick(Ports(), QStringToCp1251(ui_->InputString->text()),
                        QStringToCp1251(ui_->FuncWidth->text()),
                        ui_->FuncColor->SelectedColor().value_or(clBlack));
}

void TMainForm::DeleteSelectedClick() {
    const BusyCursor busy;
    kurvana::DeleteSelectedClick(Ports());
}

void TMainForm::ClearInputLineClick() {
    ui_->InputString->clear();
    ui_->InputString->setFocus();
}

void TMainForm::ReBuildAllClick() {
    const BusyCursor busy;
    plot_->ReBuildAllClick();
}

void TMainForm::ClearPoleButtonClick() {
    const BusyCursor busy;
    plot_->ClearPoleButtonClick();
}

void TMainForm::EdinRefreshClick() {
    const BusyCursor busy;
    kurvana::EdinRefreshClick(*plot_, dialogs_, QStringToCp1251(ui_->EdinEdit->text()));
}

void TMainForm::ZenaRefreshClick() {
    const BusyCursor busy;
    kurvana::ZenaRefreshClick(*plot_, dialogs_, QStringToCp1251(ui_->ZenaEdit->text()));
}

void TMainForm::GridColorChange() {
    const BusyCursor busy;
    if (const std::optional<Color> color = ui_->GridColor->SelectedColor()) {
        kurvana::GridColorChange(*plot_, *color);
    }
}

// The question with a listed function is the close's own (closeEvent).
void TMainForm::MExitClick() {
    close();
}

void TMainForm::MhelpClick() {
    if (help_ == nullptr) {
        help_ = new HelpWindow(this);
    }
    help_->ShowContents();
}

void TMainForm::MAboutClick() {
    if (aboutBox_ != nullptr) {
        aboutBox_->ShowAbout();
    }
}

void TMainForm::MOpenClick() {
    const BusyCursor busy;
    NoteRecentFile(kurvana::MOpenClick(Ports()));
}

void TMainForm::MSaveClick() {
    NoteRecentFile(kurvana::MSaveClick(Ports()));
}

void TMainForm::OpenFunctionFile(const QString& path) {
    Guarded([this, &path] {
        GivenFileDialogs given(dialogs_, path);
        NoteRecentFile(kurvana::MOpenClick(
            FunctionCommandPorts{table_, *listMirror_, *statusLine_, given, *plot_}));
    });
}

void TMainForm::OpenRecentFile(const QString& path) {
    if (QFileInfo::exists(path)) {
        OpenFunctionFile(path);
        return;
    }
    Guarded([this, &path] {
        try {
            recent_.Remove(path);
        } catch (...) {
            RebuildRecentMenu();
            throw;
        }
        RebuildRecentMenu();
        dialogs_.ShowInformation(ToCp1251("Файл ") + QStringToCp1251(path) +
                                 ToCp1251(" не найден и убран из списка недавних файлов."));
    });
}

void TMainForm::NoteRecentFile(const std::optional<QString>& path) {
    if (!path) {
        return;
    }
    try {
        recent_.Add(*path);
    } catch (...) {
        RebuildRecentMenu();  // the list has changed all the same
        throw;
    }
    RebuildRecentMenu();
}

void TMainForm::RebuildRecentMenu() {
    recentMenu_->clear();
    const QStringList& paths = recent_.Paths();
    for (int index = 0; index < paths.size(); ++index) {
        const QString path = paths[index];
        QString caption = QDir::toNativeSeparators(path);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action =
            recentMenu_->addAction(QStringLiteral("&%1 %2").arg(index + 1).arg(caption));
        connect(action, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    recentMenu_->setEnabled(!paths.isEmpty());
}

void TMainForm::SaveImageClick() {
    output_.SaveImageClick(plot_->GetCanvas(), pointer_->Selection, dialogs_);
}

void TMainForm::MPrintClick() {
    output_.MPrintClick(plot_->GetCanvas().Image(), pointer_->Selection, dialogs_, dialogs_);
}

// The crossings page's own events: it is hidden when another page becomes
// current, and shown when it becomes current itself.
void TMainForm::MultiPagesChange(int index) {
    const int crossingsPage = ui_->MultiPages->indexOf(ui_->PageCrossings);
    const int previous = currentPage_;
    currentPage_ = index;
    if (previous == crossingsPage && index != crossingsPage) {
        crossingsPage_->PageCrossingsHide();
    }
    if (index == crossingsPage && previous != crossingsPage) {
        crossingsPage_->PageCrossingsShow();
    }
}

}  // namespace kurvana
