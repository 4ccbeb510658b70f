// The window's side of a long study or table of values: one that has run for
// half a second shows a modal progress dialog «Исследование функции» with
// «Отмена», which stops it at its next question; one that ends sooner shows
// nothing.
#pragma once

#include "analysis/study_progress.h"
#include "app/delayed_progress.h"

class QWidget;

namespace kurvana {

class StudyProgressDialog : public StudyProgress {
public:
    // The dialog is modal over window.
    explicit StudyProgressDialog(QWidget& window);
    ~StudyProgressDialog() override;

    void Begin() override;
    bool Advance(int permille) override;
    void End() override;

private:
    DelayedProgress progress_;
};

}  // namespace kurvana
