#include "app/progress_dialog.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>

#include "app/application_title.h"
#include "text/codepage.h"
#include "view/curve_samples.h"

namespace kurvana {

namespace {

// How often the window's events are handled while the dialog is up.
constexpr int kEventsEveryMilliseconds = 30;

}  // namespace

QString CurveCaption(const QString& formula, const QFontMetrics& metrics, int width) {
    const QString caption = QStringLiteral("Построение графика");
    if (formula.isEmpty()) {
        return caption;
    }
    const QString prefix = caption + QStringLiteral(": ");
    return prefix + metrics.elidedText(formula, Qt::ElideRight,
                                       std::max(width - metrics.horizontalAdvance(prefix), 0));
}

ProgressDialogPort::ProgressDialogPort(QWidget& window, std::function<void()> repaint)
    : window_(window), repaint_(std::move(repaint)) {}

ProgressDialogPort::~ProgressDialogPort() {
    End();
}

void ProgressDialogPort::Begin(int curves) {
    End();
    curves_ = std::max(curves, 1);
    formula_.clear();
    cancelled_ = false;
    running_.start();
}

void ProgressDialogPort::Formula(const std::string& formula) {
    formula_ = FromCp1251(formula);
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
    dialog->setRange(0, curves_ > 1 ? curves_ : kSampleCount);
    // Wide enough for the longest text of a list, with room to spare; a
    // formula is cut to the width its text has there.
    const int width =
        dialog->fontMetrics().horizontalAdvance(QStringLiteral("Построение графиков: 257 из 257")) *
        3 / 2;
    dialog->setMinimumWidth(width);
    const int margin =
        dialog->style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, dialog.get());
    dialog->setLabelText(curves_ > 1
                             ? QStringLiteral("Построение графиков")
                             : CurveCaption(formula_, dialog->fontMetrics(), width - 2 * margin));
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
