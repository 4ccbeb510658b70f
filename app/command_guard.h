// How the window runs its commands: inside the application error report's
// guard, so that no exception leaves a command; a drawing the user stopped
// ends its command quietly (the status line says so, and what was drawn
// stays); and after every command the picture is repainted, since the
// commands draw on the canvas behind the widget's back. Connect ties a
// control's signal to a command; where the signal's arguments matter, the
// window's own connection calls Run.
#pragma once

#include <functional>
#include <utility>

#include <QObject>

#include "app/error_guard.h"
#include "view/drawing_progress.h"

namespace kurvana {

class CommandGuard {
public:
    // reporter shows what a command let escape; repaint shows what the
    // command drew.
    CommandGuard(ErrorReporter& reporter, std::function<void()> repaint)
        : reporter_(reporter), repaint_(std::move(repaint)) {}

    // Runs command and repaints; false when the command failed (and was
    // reported) or its drawing was stopped.
    template <class Command>
    bool Run(Command&& command) {
        bool cancelled = false;
        const bool completed = RunGuarded(reporter_,
                                          [&] {
                                              try {
                                                  command();
                                              } catch (const DrawingCancelled&) {
                                                  cancelled = true;
                                              }
                                          }) &&
                               !cancelled;
        repaint_();
        return completed;
    }

    // Every emission of signal runs command through Run; the signal's
    // arguments are not passed on. The connection ends with context, and the
    // guard must outlive it.
    template <class Sender, class Signal, class Command>
    QMetaObject::Connection Connect(Sender* sender, Signal signal, QObject* context,
                                    Command command) {
        return QObject::connect(sender, signal, context,
                                [this, command = std::move(command)] { Run(command); });
    }

private:
    ErrorReporter& reporter_;
    std::function<void()> repaint_;
};

}  // namespace kurvana
