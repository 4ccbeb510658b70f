#include "app/caption_fit.h"

#include <QAbstractButton>
#include <QFont>
#include <QWidget>

namespace kurvana {
namespace {

bool Fits(const QAbstractButton& button) {
    return button.sizeHint().width() <= button.width();
}

void FitCaption(QAbstractButton& button) {
    if (Fits(button)) {
        return;
    }
    const QFont original = button.font();
    for (const int stretch : {QFont::SemiCondensed, QFont::Condensed}) {
        QFont narrower = original;
        narrower.setStretch(stretch);
        button.setFont(narrower);
        if (Fits(button)) {
            return;
        }
    }
    QFont smaller = button.font();
    for (qreal points = original.pointSizeF() - 0.5; points >= 6; points -= 0.5) {
        smaller.setPointSizeF(points);
        button.setFont(smaller);
        if (Fits(button)) {
            return;
        }
    }
}

}  // namespace

void FitButtonCaptions(QWidget* root) {
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        // Only the designed controls: the tab bar's and the scroll bars'
        // own buttons have no caption to fit.
        if (!button->objectName().isEmpty() && !button->text().isEmpty()) {
            FitCaption(*button);
        }
    }
}

}  // namespace kurvana
