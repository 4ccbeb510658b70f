/*
 * Shows a cancellable progress dialog for work that runs in the window's own thread. After Begin
 * starts the clock, the work keeps calling Dialog, which builds the dialog on the first call past
 * the delay, and HandleEvents, whose result tells it whether to go on. End takes down the dialog,
 * the cursor and the clock together. Begin and the destructor go through it too, so nothing of one
 * run reaches the next.
 */
#include "app/delayed_progress.h"

#include <utility>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QProgressDialog>

#include "app/application_title.h"

namespace kurvana {

namespace {

// How often the window's events are handled while the dialog is up.
constexpr int kEventsEveryMilliseconds = 30;

}  // namespace

DelayedProgress::DelayedProgress(QWidget& window, QString objectName)
    : window_(window), objectName_(std::move(objectName)) {}

DelayedProgress::~DelayedProgress() {
    End();
}

void DelayedProgress::Begin() {
    End();
    cancelled_ = false;
    running_.start();
}

QProgressDialog* DelayedProgress::Dialog(const std::function<void(QProgressDialog&)>& setUp) {
    if (dialog_ || !running_.isValid() || running_.elapsed() < kShowAfterMilliseconds) {
        return dialog_.get();
    }
    auto dialog = std::make_unique<QProgressDialog>(&window_);
    dialog->setObjectName(objectName_);
    dialog->setWindowTitle(ApplicationTitle());
    dialog->setWindowModality(Qt::ApplicationModal);
    // Without these two, reaching the maximum would hide or reset the dialog while work may still
    // follow; here it goes only in End.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    // The delay has already been measured by running_, so Qt's own is switched off.
    dialog->setMinimumDuration(0);
    dialog->setCancelButtonText(QStringLiteral("Отмена"));
    setUp(*dialog);
    dialog->setValue(0);
    dialog->show();
    dialog_ = std::move(dialog);
    // The arrow with the sign of work: the work goes on, «Отмена» can be
    // pressed.
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    cursorPushed_ = true;
    // An invalid timer makes the next HandleEvents run at once, so the new dialog need not wait
    // out the interval.
    sinceEvents_.invalidate();
    return dialog_.get();
}

bool DelayedProgress::HandleEvents(const std::function<void()>& update) {
    if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kEventsEveryMilliseconds) {
        update();
        QCoreApplication::processEvents();
        sinceEvents_.start();
    }
    // The press is kept in cancelled_, which outlives the dialog and stays set until the next
    // Begin.
    if (dialog_ && dialog_->wasCanceled()) {
        cancelled_ = true;
    }
    return !cancelled_;
}

void DelayedProgress::End() {
    dialog_.reset();
    // Override cursors form a stack, so exactly one is popped for the one Dialog pushed.
    if (cursorPushed_) {
        QGuiApplication::restoreOverrideCursor();
        cursorPushed_ = false;
    }
    running_.invalidate();
}

}  // namespace kurvana
