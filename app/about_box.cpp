#include "app/about_box.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include "app/file_version.h"
#include "app/glyphs.h"
#include "app/logo.h"
#include "ui_about_box.h"

namespace kurvana {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::AboutBox>()) {
    InitAppResources();
    ui_->setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The logo keeps clear of the name and the version beside it, which start
    // where the picture's place ends.
    constexpr int kLogoGap = 8;
    ui_->Image1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Painted at the screen's pixel ratio, so that it is sharp on every screen.
    const qreal ratio = devicePixelRatioF();
    QPixmap logo = PaintLogo((QSizeF(ui_->Image1->size() - QSize(kLogoGap, 0)) * ratio).toSize());
    logo.setDevicePixelRatio(ratio);
    ui_->Image1->setPixmap(logo);
    // The description was laid out for a narrower face: where it would be cut
    // off, it takes the width of the panel.
    QLabel* comments = ui_->Comments;
    if (comments->heightForWidth(comments->width()) > comments->height()) {
        const int width = ui_->Panel1->width() - 2 * comments->x();
        comments->setGeometry(comments->x(), comments->y(), width,
                              std::max(comments->height(), comments->heightForWidth(width)));
    }
    connect(ui_->OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::ShowAbout() {
    if (!isVisible()) {
        show();
    }
    raise();
    activateWindow();
}

void TAboutBox::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TAboutBox::FormShow() {
    ui_->Version->setText(VersionLineText(GetFileVersion()));
    QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect bounds = frameGeometry();
        bounds.moveCenter(screen->availableGeometry().center());
        move(bounds.topLeft());
    }
}

void TAboutBox::OKButtonClick() {
    close();
}

}  // namespace kurvana
