/*
 * Asks and tells the user things through Qt's message, file and print dialogs, and turns the
 * outcome into the program's own answer types. Message boxes all pass through PrepareBox. Opening
 * and saving share ChooseFile, which adds a preview, a legend box and a scale list to Qt's own
 * file dialog as the request calls for them, and remembers the last file type chosen for each set
 * of filters. Each dialog is modal and lives only for its call, so choices are read from its
 * widgets before the function returns.
 */
#include "app/widget_dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "app/application_title.h"
#include "app/busy_cursor.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

QString Caption() {
    return ApplicationTitle();
}

// A dialog whose filters are all picture filters offers a preview.
bool IsPictureRequest(const FileDialogRequest& request) {
    // An empty list would pass the loop below without a single test and count as a picture
    // request.
    if (request.filters.isEmpty()) {
        return false;
    }
    // One known pattern is enough for a filter, but every filter needs one: "JPEG (*.jpg *.jpeg)"
    // alone qualifies, and adding "All files (*)" makes the answer false.
    for (const QString& filter : request.filters) {
        const bool picture =
            filter.contains(QLatin1String("*.jpg")) || filter.contains(QLatin1String("*.png")) ||
            filter.contains(QLatin1String("*.svg")) || filter.contains(QLatin1String("*.pdf"));
        if (!picture) {
            return false;
        }
    }
    return true;
}

// A preview beside the file list of Qt's own file dialog: the chosen picture,
// scaled down while it is decoded.
void AddPicturePreview(QFileDialog& dialog) {
    // Only Qt's own dialog has this grid of widgets. With a native dialog the cast gives null and
    // the preview is left out, so the caller turns the native dialog off first.
    auto* layout = qobject_cast<QGridLayout*>(dialog.layout());
    if (layout == nullptr) {
        return;
    }
    auto* preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("PicturePreview"));
    preview->setFixedSize(180, 180);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // The column count is the index of the first free column, so the preview stands to the right
    // of everything, over the full height of the grid.
    layout->addWidget(preview, 0, layout->columnCount(), layout->rowCount(), 1);
    QObject::connect(
        &dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
            QImageReader reader(path);
            const QSize size = reader.size();
            // A folder, an unreadable file or a format that does not tell its size in advance
            // clears the preview, so the previous picture does not remain beside a new name.
            if (!reader.canRead() || !size.isValid()) {
                preview->clear();
                return;
            }
            // The frame leaves 180 - 8 = 172 pixels each way. A picture of 1000 by 500 is read as
            // 172 by 86; one of 100 by 50 is enlarged to the same size.
            reader.setScaledSize(size.scaled(preview->size() - QSize(8, 8), Qt::KeepAspectRatio));
            preview->setPixmap(QPixmap::fromImage(reader.read()));
        });
}

// The width a title bar needs besides its text: the window manager's icon
// and buttons, and its margins.
constexpr int kTitleBarExtra = 160;

// The scale of a picture beside the file types, for the one type that has
// it; returns the choice, which the other types leave disabled.
QComboBox* AddScaleChoice(QFileDialog& dialog, const FileDialogRequest& request) {
    auto* layout = qobject_cast<QGridLayout*>(dialog.layout());
    if (layout == nullptr || request.scales.empty()) {
        return nullptr;
    }
    auto* label = new QLabel(QStringLiteral("Масштаб:"), &dialog);
    auto* scales = new QComboBox(&dialog);
    scales->setObjectName(QStringLiteral("PictureScale"));
    label->setBuddy(scales);
    for (const int scale : request.scales) {
        // The number travels as the item's data, so the choice is read back without parsing the
        // "×2" shown.
        scales->addItem(QStringLiteral("×%1").arg(scale), scale);
    }
    // findData() gives -1 for a scale that is not offered, and max() turns that into the first
    // item. With scales 1, 2 and 4, an initial 2 selects index 1 and an initial 3 selects index 0.
    scales->setCurrentIndex(std::max(0, scales->findData(request.initialScale)));
    // The row is taken once, because adding the label raises rowCount() and the list would
    // otherwise land one row lower.
    const int row = layout->rowCount();
    layout->addWidget(label, row, 0);
    layout->addWidget(scales, row, 1);
    const QString scaleFilter = request.filters.value(request.scaleFilter);
    const auto follow = [label, scales, scaleFilter](const QString& filter) {
        label->setEnabled(filter == scaleFilter);
        scales->setEnabled(filter == scaleFilter);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, scales, follow);
    // The signal reports later choices only, so the type selected at the start is applied by hand.
    // The caller must have selected that type before this function runs.
    follow(dialog.selectedNameFilter());
    return scales;
}

QString LegendChoiceText() {
    return QStringLiteral("Добавить легенду");
}

// The check box «Добавить легенду» under the file list of Qt's own file
// dialog, clear at first.
QCheckBox* AddLegendChoice(QFileDialog& dialog) {
    auto* layout = qobject_cast<QGridLayout*>(dialog.layout());
    if (layout == nullptr) {
        return nullptr;
    }
    auto* choice = new QCheckBox(LegendChoiceText(), &dialog);
    choice->setObjectName(QStringLiteral("AddLegend"));
    layout->addWidget(choice, layout->rowCount(), 0, 1, layout->columnCount());
    return choice;
}

// A box with the text as it is: reports quote what the user typed, which
// may look like markup; and a box at least as wide as its title needs, so
// that a short text does not make the window manager cut the title.
void PrepareBox(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    // A message box works out its size from its layout, so a plain resize would not last. An empty
    // row across all columns sets the least width instead: a title 240 pixels wide asks for 240 +
    // 160 = 400.
    if (auto* layout = qobject_cast<QGridLayout*>(box.layout())) {
        const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
        const int width = title.horizontalAdvance(box.windowTitle()) + kTitleBarExtra;
        layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                        layout->rowCount(), 0, 1, layout->columnCount());
    }
}

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    const ArrowWhileAsking arrow;
    QMessageBox box(icon, Caption(), text, QMessageBox::Ok, parent);
    PrepareBox(box);
    box.exec();
}

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text) {
    ShowBox(parent, icon, FromCp1251(text));
}

}  // namespace

void WidgetDialogs::ShowInformation(const std::string& text) {
    ShowBox(parent_, QMessageBox::Information, text);
}

void WidgetDialogs::ShowInformationText(const QString& text) {
    ShowBox(parent_, QMessageBox::Information, text);
}

void WidgetDialogs::ShowError(const std::string& text) {
    ShowBox(parent_, QMessageBox::Critical, text);
}

void WidgetDialogs::ReportError(const std::string& text) {
    ShowBox(parent_, QMessageBox::Critical, text);
}

Answer WidgetDialogs::AskYesNo(const std::string& text) {
    const ArrowWhileAsking arrow;
    QMessageBox box(QMessageBox::Question, Caption(), FromCp1251(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    PrepareBox(box);
    // Escape and the close button count as No, so leaving the question unanswered never agrees to
    // it.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

Answer WidgetDialogs::AskYesNoCancel(const std::string& text) {
    const ArrowWhileAsking arrow;
    QMessageBox box(QMessageBox::Question, Caption(), FromCp1251(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
    PrepareBox(box);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        // Cancel, Escape and closing the box all come here.
        default:
            return Answer::Cancel;
    }
}

ExitAnswer WidgetDialogs::AskExitSavingFirst(const std::string& text) {
    const ArrowWhileAsking arrow;
    QMessageBox box(QMessageBox::Question, Caption(), FromCp1251(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    PrepareBox(box);
    // Added after PrepareBox, which depends only on the title and the layout, not on the buttons.
    QPushButton* save = box.addButton(QStringLiteral("Сохранить…"), QMessageBox::AcceptRole);
    save->setObjectName(QStringLiteral("SaveFirst"));
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    // For a button added with its own text, exec() returns a value that matches no standard
    // button, so the answer is taken from the button clicked.
    if (box.clickedButton() == save) {
        return ExitAnswer::SaveFirst;
    }
    // Only a click on Yes leaves the program; Escape and closing the box fall to No and so to
    // Stay.
    return box.clickedButton() == box.button(QMessageBox::Yes) ? ExitAnswer::Exit
                                                               : ExitAnswer::Stay;
}

std::optional<FileChoice> WidgetDialogs::ChooseOpenFile(const FileDialogRequest& request) {
    return ChooseFile(request, false);
}

std::optional<FileChoice> WidgetDialogs::ChooseSaveFile(const FileDialogRequest& request) {
    return ChooseFile(request, true);
}

// The order of the steps matters. The native dialog is switched off before widgets are added,
// because they need the layout of Qt's own dialog. The file type is selected before the name, and
// the scale list comes after both, since it starts from the selected type. Nullopt means the user
// chose nothing.
std::optional<FileChoice> WidgetDialogs::ChooseFile(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    // Qt's option is the negative of the request's flag, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (IsPictureRequest(request)) {
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        AddPicturePreview(dialog);
    }
    QCheckBox* legend = nullptr;
    // An open dialog never gets the box, even when the request offers it. The native dialog is
    // switched off here too, since the filters need not be picture filters.
    if (request.offerLegend && save) {
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        legend = AddLegendChoice(dialog);
    }
    // The joined filters identify the kind of dialog, so each kind remembers its own type. An open
    // and a save dialog with identical filters share one entry.
    const QString key = request.filters.join(QStringLiteral(";;"));
    // The type first: choosing it in a save dialog would change the
    // extension of a name already given.
    const QString lastFilter = lastFilters_.value(key);
    // A type is selected only when this request offers it; otherwise the dialog keeps the one it
    // starts with.
    if (request.filters.contains(lastFilter)) {
        dialog.selectNameFilter(lastFilter);
    }
    if (!request.initialPath.isEmpty()) {
        dialog.selectFile(request.initialPath);
    }
    // Once the type is chosen, which the scale follows.
    QComboBox* const scales = IsPictureRequest(request) ? AddScaleChoice(dialog, request) : nullptr;
    const ArrowWhileAsking arrow;
    // A cancelled dialog returns before the insert below, so the type remembered earlier stays.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    FileChoice choice;
    choice.path = dialog.selectedFiles().constFirst();
    const QString filter = dialog.selectedNameFilter();
    // indexOf() gives -1 for a type that is not in the request, and the first filter then stands
    // in for it.
    choice.filterIndex = std::max<qsizetype>(0, request.filters.indexOf(filter));
    // For the other types the list is disabled but still holds a number, so it is read only when
    // the chosen type is the one with a scale.
    if (scales != nullptr && choice.filterIndex == request.scaleFilter) {
        choice.scale = scales->currentData().toInt();
    }
    choice.legend = legend != nullptr && legend->isChecked();
    lastFilters_.insert(key, filter);
    return choice;
}

bool WidgetDialogs::RunPrintDialog(QPrinter& printer) {
    const ArrowWhileAsking arrow;
    // The printer belongs to the caller and may be used again; without the reset, the number of
    // copies set last time would come up in the new dialog.
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, parent_);
    return dialog.exec() == QDialog::Accepted;
}

// The check box on a page of its own among the dialog's option pages.
std::optional<PrintPort::PrintChoice> WidgetDialogs::RunPrintDialogOfferingLegend(
    QPrinter& printer) {
    const ArrowWhileAsking arrow;
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, parent_);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("LegendPage"));
    // The window title serves as the caption of the tab.
    page->setWindowTitle(QStringLiteral("Легенда"));
    auto* legend = new QCheckBox(LegendChoiceText(), page);
    legend->setObjectName(QStringLiteral("AddLegend"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(legend);
    layout->addStretch();
    dialog.setOptionTabs({page});
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The box is read while the dialog still exists. An accepted dialog gives a choice even when
    // the box is clear, so "no legend" stays distinct from nullopt, which means not printing.
    return PrintChoice{legend->isChecked()};
}

}  // namespace kurvana
