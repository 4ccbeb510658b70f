// The window's side of a long drawing. A drawing that has run for half a
// second shows a modal progress dialog: "curve i of n" while a list is
// drawn, the share of samples and the formula while one curve is, and
// «Отмена», which stops the drawing at its next question. While the dialog is up the window goes
// on repainting, with what has been drawn so far. A drawing that ends
// sooner shows nothing.
#pragma once

#include <functional>
#include <string>

#include <QString>

#include "app/delayed_progress.h"
#include "view/drawing_progress.h"

class QFontMetrics;
class QProgressDialog;
class QWidget;

namespace kurvana {

// The dialog's text while one curve is drawn: «Построение графика: » and the
// formula, cut with «…» where the whole would be wider than width pixels;
// «Построение графика» alone without a formula.
QString CurveCaption(const QString& formula, const QFontMetrics& metrics, int width);

class ProgressDialogPort : public DrawingProgress {
public:
    // The dialog is modal over window; repaint shows the canvas as drawn.
    ProgressDialogPort(QWidget& window, std::function<void()> repaint);
    ~ProgressDialogPort() override;

    void Begin(int curves) override;
    void Formula(const std::string& formula) override;
    bool Advance(int curve, int samples) override;
    void End() override;

private:
    void SetUp(QProgressDialog& dialog) const;

    std::function<void()> repaint_;
    int curves_ = 0;
    QString formula_;
    DelayedProgress progress_;
};

}  // namespace kurvana
