// «Недавние файлы»: the submenu of «Файл» that offers the recent function
// files, the latest first, as "&1 path" (an ampersand in a path shown as it
// is), and is disabled while there are none. Choosing an entry hands its
// path to the window's open command.
#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "app/recent_files.h"

class QMenu;
class QWidget;

namespace kurvana {

class RecentFilesMenu {
public:
    // The menu belongs to window, which is also the context of its
    // entries' connections; open runs when an entry is chosen.
    RecentFilesMenu(QString settingsPath, QWidget& window,
                    std::function<void(const QString&)> open);

    QMenu& Menu() const { return *menu_; }
    const QStringList& Paths() const { return files_.Paths(); }

    // Reads the list from the settings file and shows it; never throws.
    void Load();
    // Puts a function file just opened or saved first; nothing for nullopt.
    // The menu shows the list as it stands even when writing it failed
    // (WriteError passes on).
    void Note(const std::optional<QString>& path);
    // Drops a file from the list, as Note.
    void Forget(const QString& path);

private:
    void Rebuild();

    QWidget& window_;
    RecentFiles files_;
    QMenu* menu_;
    std::function<void(const QString&)> open_;
};

}  // namespace kurvana
