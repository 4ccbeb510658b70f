/*
 * Shows how far a long study has come and passes on the user's wish to stop. The timing and the
 * dialog belong to DelayedProgress; Advance checks for a cancellation, then moves the bar if there
 * is a dialog.
 */
#include "app/study_progress_dialog.h"

#include <algorithm>

#include <QProgressDialog>

namespace kurvana {

StudyProgressDialog::StudyProgressDialog(QWidget& window)
    : progress_(window, QStringLiteral("StudyProgress")) {}

StudyProgressDialog::~StudyProgressDialog() {
    End();
}

void StudyProgressDialog::Begin() {
    progress_.Begin();
}

bool StudyProgressDialog::Advance(int permille) {
    if (progress_.Cancelled()) {
        return false;
    }
    QProgressDialog* dialog = progress_.Dialog([](QProgressDialog& shown) {
        shown.setLabelText(QStringLiteral("Исследование функции"));
        shown.setRange(0, 1000);
        shown.setMinimumWidth(
            shown.fontMetrics().horizontalAdvance(QStringLiteral("Исследование функции")) * 2);
    });
    // No dialog yet is no reason to stop, so the study is told to go on.
    if (dialog == nullptr) {
        return true;
    }
    // setValue() of a modal progress dialog processes events itself, hence the call inside
    // HandleEvents. A value of 1200 is shown as 1000.
    return progress_.HandleEvents([&] { dialog->setValue(std::clamp(permille, 0, 1000)); });
}

void StudyProgressDialog::End() {
    progress_.End();
}

}  // namespace kurvana
