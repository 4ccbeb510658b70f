/*
 * Holds the curve count and the current formula of a drawing and turns the drawing's progress into
 * the dialog's range, text and value. Begin comes first, as it clears the formula; Advance then
 * reports progress and answers whether to go on, and End closes the drawing.
 */
#include "app/progress_dialog.h"

#include <algorithm>
#include <utility>

#include <QFontMetrics>
#include <QProgressDialog>
#include <QStyle>

#include "text/codepage.h"
#include "view/curve_samples.h"

namespace kurvana {

// Only the formula is shortened, to the width left after the prefix; where the prefix alone is too
// wide, that width is held at 0.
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
    : repaint_(std::move(repaint)), progress_(window, QStringLiteral("DrawingProgress")) {}

ProgressDialogPort::~ProgressDialogPort() {
    // Closes a drawing that was left early, for example by an exception.
    End();
}

void ProgressDialogPort::Begin(int curves) {
    progress_.Begin();
    // At least 1, so the choice between curves and samples, and the range, never rest on 0.
    curves_ = std::max(curves, 1);
    formula_.clear();
}

void ProgressDialogPort::Formula(const std::string& formula) {
    formula_ = FromCp1251(formula);
}

void ProgressDialogPort::SetUp(QProgressDialog& dialog) const {
    // A list counts whole curves, a single curve counts its samples.
    dialog.setRange(0, curves_ > 1 ? curves_ : kSampleCount);
    // Wide enough for the longest text of a list, with room to spare; a
    // formula is cut to the width its text has there.
    const int width =
        dialog.fontMetrics().horizontalAdvance(QStringLiteral("Построение графиков: 257 из 257")) *
        3 / 2;
    dialog.setMinimumWidth(width);
    const int margin = dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &dialog);
    dialog.setLabelText(curves_ > 1
                            ? QStringLiteral("Построение графиков")
                            : CurveCaption(formula_, dialog.fontMetrics(), width - 2 * margin));
}

bool ProgressDialogPort::Advance(int curve, int samples) {
    if (progress_.Cancelled()) {
        return false;
    }
    QProgressDialog* dialog = progress_.Dialog([this](QProgressDialog& shown) { SetUp(shown); });
    // No dialog is up, so there is nothing to update and the drawing goes on.
    if (dialog == nullptr) {
        return true;
    }
    if (curves_ > 1) {
        // The text counts from 1 and the value counts finished curves: curve 0 of 3 reads as 1 of
        // 3 with the bar at 0.
        dialog->setLabelText(QStringLiteral("Построение графиков: %1 из %2")
                                 .arg(std::min(curve + 1, curves_))
                                 .arg(curves_));
        dialog->setValue(std::clamp(curve, 0, curves_));
    } else {
        dialog->setValue(std::clamp(samples, 0, kSampleCount));
    }
    return progress_.HandleEvents(repaint_);
}

void ProgressDialogPort::End() {
    progress_.End();
}

}  // namespace kurvana
