/*
 * Turns the names given on the command line into one absolute path, or into a message and no path,
 * and holds an action back until a window has been exposed. The two functions share no state. The
 * held action goes through a zero-length timer either way, so it runs from the event loop and not
 * inside the call or the expose event.
 */
#include "app/start_file.h"

#include <utility>

#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "text/codepage.h"

namespace kurvana {

std::optional<QString> StartFile(const QStringList& named, const QDir& startFolder,
                                 DialogPort& dialogs) {
    if (named.isEmpty()) {
        return std::nullopt;
    }
    if (named.size() > 1) {
        dialogs.ShowInformation(ToCp1251("Можно открыть только один файл функций."));
        return std::nullopt;
    }
    // A relative name is joined to the start folder: "a.txt" from /home/u gives /home/u/a.txt. An
    // absolute name ignores the folder.
    const QString path = QFileInfo(startFolder, named.front()).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        dialogs.ShowError(ToCp1251("Файл «") + QStringToCp1251(named.front()) +
                          ToCp1251("» не найден."));
        return std::nullopt;
    }
    return path;
}

namespace {

class FirstExposure : public QObject {
public:
    FirstExposure(QWidget& window, std::function<void()> action)
        : QObject(&window), window_(&window), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && window_->windowHandle() != nullptr &&
            window_->windowHandle()->isExposed()) {
            // One exposure is enough: the action is moved out just below, so a second expose event
            // must not reach this filter.
            watched->removeEventFilter(this);
            // After the exposure has been handled and painted.
            QTimer::singleShot(0, window_, [action = std::move(action_)] { action(); });
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> action_;
};

}  // namespace

void WhenFirstShown(QWidget& window, std::function<void()> action) {
    QWindow* handle = window.windowHandle();
    if (handle != nullptr && handle->isExposed()) {
        QTimer::singleShot(0, &window, std::move(action));
        return;
    }
    // Asking for the id creates the native window; before that windowHandle() may be null.
    window.winId();  // the window's handle, to watch
    window.windowHandle()->installEventFilter(new FirstExposure(window, std::move(action)));
}

}  // namespace kurvana
