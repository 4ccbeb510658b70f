// The files of «Недавние файлы»: the last five function files opened or
// saved, the latest first. They live in the settings file in a section of
// their own, [RECENT], as FILE1 .. FILE5, written through the profile file
// as soon as the list changes, all five in one write, so that the file holds
// the old list or the new one and never a mixture; the readers of the other
// sections never look at it, and a writer of the other sections leaves it as
// it is. Each path is kept as a file URL (percent-encoded UTF-8), so every
// name the system allows survives the single-byte settings file.
#pragma once

#include <QString>
#include <QStringList>

namespace kurvana {

constexpr int kRecentFileCount = 5;

// The list with the path first and any earlier place of it dropped, cut to
// the five latest.
QStringList WithRecentFile(const QStringList& paths, const QString& path);

// The settings file's text for a path, and the path of such a text (empty
// for a text that is not a local file's URL).
QByteArray RecentFileText(const QString& path);
QString RecentFilePath(const QByteArray& text);

class RecentFiles {
public:
    explicit RecentFiles(QString settingsPath) : settingsPath_(std::move(settingsPath)) {}

    // Reads the list from the settings file: entries that are empty or not a
    // file's URL are skipped, a repeated one counts once. Never throws. A
    // settings file too large to read gives an empty list, which then lives
    // for this run only: that file is never written.
    void Load();
    const QStringList& Paths() const { return paths_; }

    // Puts the file (made absolute) first and writes the list; throws
    // WriteError when the settings file cannot be written, with the list
    // changed all the same.
    void Add(const QString& path);
    // Drops the file and writes the list, as Add.
    void Remove(const QString& path);

private:
    void Save() const;

    QString settingsPath_;
    QStringList paths_;
    bool fileRefused_ = false;
};

}  // namespace kurvana
