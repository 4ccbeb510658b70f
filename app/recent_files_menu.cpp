/*
 * Shows the stored list as menu entries. Each change goes to the list first and then to Rebuild,
 * which makes all the entries anew, so numbers and order follow the list.
 */
#include "app/recent_files_menu.h"

#include <utility>

#include <QAction>
#include <QDir>
#include <QMenu>

namespace kurvana {

RecentFilesMenu::RecentFilesMenu(QString settingsPath, QWidget& window,
                                 std::function<void(const QString&)> open)
    : window_(window),
      files_(std::move(settingsPath)),
      menu_(new QMenu(QStringLiteral("Недавние файлы"), &window)),
      open_(std::move(open)) {}

void RecentFilesMenu::Load() {
    files_.Load();
    Rebuild();
}

void RecentFilesMenu::Note(const std::optional<QString>& path) {
    if (!path) {
        return;
    }
    try {
        files_.Add(*path);
    } catch (...) {
        Rebuild();  // the list has changed all the same
        throw;
    }
    Rebuild();
}

void RecentFilesMenu::Forget(const QString& path) {
    try {
        files_.Remove(path);
    } catch (...) {
        Rebuild();
        throw;
    }
    Rebuild();
}

void RecentFilesMenu::Rebuild() {
    menu_->clear();
    const QStringList& paths = files_.Paths();
    for (int index = 0; index < paths.size(); ++index) {
        const QString path = paths[index];
        QString caption = QDir::toNativeSeparators(path);
        // A single ampersand would mark a shortcut letter: "R&D" becomes "R&&D" and shows as
        // typed.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The caption goes in last, so a "%1" within a path is not taken for a place to fill.
        QAction* action = menu_->addAction(QStringLiteral("&%1 %2").arg(index + 1).arg(caption));
        // The connection holds its own copy of the path and does not depend on a place in the
        // list.
        QObject::connect(action, &QAction::triggered, &window_, [this, path] { open_(path); });
    }
    menu_->setEnabled(!paths.isEmpty());
}

}  // namespace kurvana
