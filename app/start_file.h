// The function file named on the command line when the program starts from
// the desktop (a file manager's "open with", a desktop entry). The window
// program has no terminal, so what cannot be opened is said in a box over the
// main window, and the program starts with the empty list.
#pragma once

#include <functional>
#include <optional>

#include <QDir>
#include <QString>
#include <QStringList>

#include "ports/dialog_port.h"

class QWidget;

namespace kurvana {

// The file to open, as a whole path from startFolder, or nullopt: none was
// named, more than one was («Можно открыть только один файл функций.»), or
// the one named is not there («Файл «имя» не найден.», the name as given).
std::optional<QString> StartFile(const QStringList& named, const QDir& startFolder,
                                 DialogPort& dialogs);

// Runs action once the window is on the screen at its size (its first
// exposure, a maximized window maximized by then), so that a box it shows
// stands in the middle of the window rather than of where the window was
// about to be.
void WhenFirstShown(QWidget& window, std::function<void()> action);

}  // namespace kurvana
