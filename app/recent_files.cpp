/*
 * Keeps a short list of paths in memory and mirrors it in the settings file, one URL to a key.
 * Load fills the list and decides whether the file may be written at all; Add and Remove change
 * the list first and then save it.
 */
#include "app/recent_files.h"

#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "files/profile_file.h"

namespace kurvana {
namespace {

constexpr char kSection[] = "RECENT";

std::string KeyOf(int index) {
    return "FILE" + std::to_string(index + 1);
}

// Also resolves "." and ".." parts, so two such spellings of one file compare equal in the list;
// symbolic links are left alone.
QString Absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

// Adding C to A, B, C, D, E gives C, A, B, D, E; adding F gives F, A, B, C, D, and E falls out.
QStringList WithRecentFile(const QStringList& paths, const QString& path) {
    QStringList result{path};
    for (const QString& other : paths) {
        if (other != path && result.size() < kRecentFileCount) {
            result.append(other);
        }
    }
    return result;
}

QByteArray RecentFileText(const QString& path) {
    return QUrl::fromLocalFile(path).toEncoded();
}

QString RecentFilePath(const QByteArray& text) {
    const QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
    // RecentFileText encodes "?" and "#" within a name, so a bare one marks a text it did not
    // write.
    if (!url.isValid() || !url.isLocalFile() || url.hasQuery() || url.hasFragment()) {
        return QString();
    }
    return url.toLocalFile();
}

void RecentFiles::Load() {
    const ProfileSnapshot file = ProfileFile(settingsPath_).ReadAll();
    fileRefused_ = file.tooLarge;
    paths_.clear();
    for (int index = 0; index < kRecentFileCount; ++index) {
        const std::string text = file.values.ReadString(kSection, KeyOf(index), std::string());
        const QString path = RecentFilePath(QByteArray::fromStdString(text));
        if (!path.isEmpty() && !paths_.contains(path)) {
            paths_.append(path);
        }
    }
}

void RecentFiles::Add(const QString& path) {
    paths_ = WithRecentFile(paths_, Absolute(path));
    Save();
}

// The path is compared as it stands, so it has to be spelled as in Paths().
void RecentFiles::Remove(const QString& path) {
    paths_.removeAll(path);
    Save();
}

void RecentFiles::Save() const {
    if (fileRefused_) {
        return;
    }
    const QString folder = QFileInfo(settingsPath_).absolutePath();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);  // a failure shows as the write's own failure
    }
    std::vector<ProfileEntry> entries;
    for (int index = 0; index < kRecentFileCount; ++index) {
        // Places past the end are written empty, which wipes entries left from a longer list.
        const QByteArray text =
            index < paths_.size() ? RecentFileText(paths_[index]) : QByteArray();
        entries.push_back({kSection, KeyOf(index), text.toStdString()});
    }
    ProfileFile(settingsPath_).WriteStrings(entries);
}

}  // namespace kurvana
