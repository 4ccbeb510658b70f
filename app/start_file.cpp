#include "app/start_file.h"

#include <QFileInfo>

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
    const QString path = QFileInfo(startFolder, named.front()).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        dialogs.ShowError(ToCp1251("Файл «") + QStringToCp1251(named.front()) +
                          ToCp1251("» не найден."));
        return std::nullopt;
    }
    return path;
}

}  // namespace kurvana
