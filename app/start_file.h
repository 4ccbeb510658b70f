// The function file named on the command line when the program starts from
// the desktop (a file manager's "open with", a desktop entry). The window
// program has no terminal, so what cannot be opened is said in a box over the
// main window, and the program starts with the empty list.
#pragma once

#include <optional>

#include <QDir>
#include <QString>
#include <QStringList>

#include "ports/dialog_port.h"

namespace kurvana {

// The file to open, as a whole path from startFolder, or nullopt: none was
// named, more than one was («Можно открыть только один файл функций.»), or
// the one named is not there («Файл «имя» не найден.», the name as given).
std::optional<QString> StartFile(const QStringList& named, const QDir& startFolder,
                                 DialogPort& dialogs);

}  // namespace kurvana
