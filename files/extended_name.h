// The question after a save dialog whose chosen name the program extends
// (".fif", ".jpg" and the like): the dialog asked about replacing the name it
// returned, and a file under the extended name has not been asked about yet.
#pragma once

#include <functional>
#include <string>

#include <QString>

#include "ports/dialog_port.h"

namespace kurvana {

// Whether the file may be written under path, the extended form of the name
// chosen in the dialog: yes when the two are the same name or nothing is
// there under path; otherwise the user is asked question(file name) in a
// Yes/No box and "Да" lets the write go on. Names and the question are
// Windows-1251.
bool ConfirmReplacingExtendedName(DialogPort& dialogs, const QString& chosen, const QString& path,
                                  const std::function<std::string(const std::string&)>& question);

}  // namespace kurvana
