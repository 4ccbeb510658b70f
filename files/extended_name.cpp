/*
 * Settles the cases that need no question first, so the question callback runs only for a
 * differing path that exists, and gets its bare file name.
 */
#include "files/extended_name.h"

#include <QFileInfo>

#include "text/codepage.h"

namespace kurvana {

bool ConfirmReplacingExtendedName(DialogPort& dialogs, const QString& chosen, const QString& path,
                                  const std::function<std::string(const std::string&)>& question) {
    if (path == chosen || !QFileInfo::exists(path)) {
        return true;
    }
    return dialogs.AskYesNo(question(QStringToCp1251(QFileInfo(path).fileName()))) == Answer::Yes;
}

}  // namespace kurvana
