// What the window's progress dialogs share: a modal QProgressDialog that
// appears only once its work has run for half a second, with «Отмена», the
// busy arrow while it is up, and the window's events handled at most every
// 30 ms so that the window goes on painting. Work that ends sooner shows
// nothing.
#pragma once

#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace kurvana {

class DelayedProgress {
public:
    // How long the work runs before the dialog appears.
    static constexpr int kShowAfterMilliseconds = 500;

    // The dialog is modal over window and carries objectName.
    DelayedProgress(QWidget& window, QString objectName);
    ~DelayedProgress();

    // The work starts: the clock runs, nothing is shown, «Отмена» is reset.
    void Begin();
    // The dialog, shown now (and set up by setUp) once the work has run for
    // long enough; nullptr before.
    QProgressDialog* Dialog(const std::function<void(QProgressDialog&)>& setUp);
    // Whether the events are due; when they are, runs update and then the
    // window's events. Returns false once «Отмена» was pressed.
    bool HandleEvents(const std::function<void()>& update);
    bool Cancelled() const { return cancelled_; }
    // The work has ended: the dialog goes, the arrow is the usual one.
    void End();

private:
    QWidget& window_;
    QString objectName_;
    QElapsedTimer running_;
    QElapsedTimer sinceEvents_;
    bool cancelled_ = false;
    bool cursorPushed_ = false;
    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace kurvana
