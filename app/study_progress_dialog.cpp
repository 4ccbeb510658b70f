#include "app/study_progress_dialog.h"

#include <algorithm>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QProgressDialog>

#include "app/application_title.h"
#include "app/progress_dialog.h"

namespace kurvana {

namespace {

// How often the window's events are handled while the dialog is up.
constexpr int kEventsEveryMilliseconds = 30;

}  // namespace

StudyProgressDialog::StudyProgressDialog(QWidget& window) : window_(window) {}

StudyProgressDialog::~StudyProgressDialog() {
    End();
}

void StudyProgressDialog::Begin() {
    End();
    cancelled_ = false;
    running_.start();
}

void StudyProgressDialog::Show() {
    auto dialog = std::make_unique<QProgressDialog>(&window_);
    dialog->setObjectName(QStringLiteral("StudyProgress"));
    dialog->setWindowTitle(ApplicationTitle());
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    dialog->setCancelButtonText(QStringLiteral("Отмена"));
    dialog->setLabelText(QStringLiteral("Исследование функции"));
    dialog->setRange(0, 1000);
    dialog->setMinimumWidth(
        dialog->fontMetrics().horizontalAdvance(QStringLiteral("Исследование функции")) * 2);
    dialog->setValue(0);
    dialog->show();
    dialog_ = std::move(dialog);
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    cursorPushed_ = true;
    sinceEvents_.invalidate();
}

bool StudyProgressDialog::Advance(int permille) {
    if (cancelled_) {
        return false;
    }
    if (!dialog_) {
        if (!running_.isValid() ||
            running_.elapsed() < ProgressDialogPort::kShowAfterMilliseconds) {
            return true;
        }
        Show();
    }
    if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kEventsEveryMilliseconds) {
        dialog_->setValue(std::clamp(permille, 0, 1000));
        QCoreApplication::processEvents();
        sinceEvents_.start();
    }
    if (dialog_ && dialog_->wasCanceled()) {
        cancelled_ = true;
    }
    return !cancelled_;
}

void StudyProgressDialog::End() {
    dialog_.reset();
    if (cursorPushed_) {
        QGuiApplication::restoreOverrideCursor();
        cursorPushed_ = false;
    }
    running_.invalidate();
}

}  // namespace kurvana
