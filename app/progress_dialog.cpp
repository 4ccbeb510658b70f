#include "app/progress_dialog.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>

#include "app/application_title.h"
#include "view/curve_samples.h"

namespace kurvana {

namespace {

// How often the window's events are handled while the dialog is up.
constexpr int kEventsEveryMilliseconds = 30;

}  // namespace

ProgressDialogPort::ProgressDialogPort(QWidget& window, std::function<void()> repaint)
    : window_(window), repaint_(std::move(repaint)) {}

ProgressDialogPort::~ProgressDialogPort() {
    End();
}

void ProgressDialogPort::Begin(int curves) {
    End();
    curves_ = std::max(curves, 1);
    cancelled_ = false;
    running_.start();
}

void ProgressDialogPort::Show() {
    auto dialog = std::make_unique<QProgressDialog>(&window_);
    dialog->setObjectName(QStringLiteral("DrawingProgress"));
    dialog->setWindowTitle(ApplicationTitle());
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    dialog->setCancelButtonText(QStringLiteral("Отмена"));
    dialog->setLabelText(curves_ > 1 ? QStringLiteral("Построение графиков")
                                     : QStringLiteral("Построение графика"));
    dialog->setRange(0, curves_ > 1 ? curves_ : kSampleCount);
    // Wide enough for the longest text it shows, with room to spare.
    dialog->setMinimumWidth(
        dialog->fontMetrics().horizontalAdvance(QStringLiteral("Построение графиков: 257 из 257")) *
        3 / 2);
    dialog->setValue(0);
    dialog->show();
    dialog_ = std::move(dialog);
    // The arrow with the sign of work: the drawing goes on, «Отмена» can
    // be pressed.
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    cursorPushed_ = true;
    sinceEvents_.invalidate();
}

bool ProgressDialogPort::Advance(int curve, int samples) {
    if (cancelled_) {
        return false;
    }
    if (!dialog_) {
        if (!running_.isValid() || running_.elapsed() < kShowAfterMilliseconds) {
            return true;
        }
        Show();
    }
    if (curves_ > 1) {
        dialog_->setLabelText(QStringLiteral("Построение графиков: %1 из %2")
                                  .arg(std::min(curve + 1, curves_))
                                  .arg(curves_));
        dialog_->setValue(std::clamp(curve, 0, curves_));
    } else {
        dialog_->setValue(std::clamp(samples, 0, kSampleCount));
    }
    if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kEventsEveryMilliseconds) {
        repaint_();
        QCoreApplication::processEvents();
        sinceEvents_.start();
    }
    if (dialog_ && dialog_->wasCanceled()) {
        cancelled_ = true;
    }
    return !cancelled_;
}

void ProgressDialogPort::End() {
    dialog_.reset();
    if (cursorPushed_) {
        QGuiApplication::restoreOverrideCursor();
        cursorPushed_ = false;
    }
    running_.invalidate();
}

}  // namespace kurvana
