/*
 * Loads and stores the program's options in an INI file and decides where that file lives. The
 * path comes from a separate lookup, which the caller passes to the read and write functions; no
 * state is kept between calls. One SAVE flag governs both directions: when it is off, the
 * remaining options are neither read nor written.
 */
#include "platform/settings_file.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/errors.h"
#include "platform/profile_file.h"

namespace kurvana {

namespace {

constexpr char kSaveSection[] = "SAVEOPTIONS";
constexpr char kOptionsSection[] = "OPTIONS";
constexpr char kFileName[] = "Kurvana3options.ini";

}  // namespace

Settings ReadSettings(const QString& path) {
    const ProfileFile file(path);
    Settings settings;
    settings.Save = file.ReadBool(kSaveSection, "SAVE", true);
    // With SAVE off the caller gets the defaults of Settings, whatever values the options section
    // still holds.
    if (!settings.Save) {
        return settings;
    }
    // The current member value serves as the fallback, so the defaults stay defined in Settings
    // alone.
    settings.Edin = file.ReadInteger(kOptionsSection, "EDIN", settings.Edin);
    settings.Zena = file.ReadInteger(kOptionsSection, "ZENA", settings.Zena);
    settings.PoleHeight = file.ReadInteger(kOptionsSection, "HEIGHT", settings.PoleHeight);
    settings.PoleWidth = file.ReadInteger(kOptionsSection, "WIDTH", settings.PoleWidth);
    try {
        settings.PoleColor =
            TextToColor(file.ReadString(kOptionsSection, "POLECOLOR", "clMedGray"));
    } catch (const ConvertError&) {
        // A colour the program cannot read must not stop the start-up.
        settings.PoleColor = clMedGray;
    }
    settings.PoleStyle = file.ReadInteger(kOptionsSection, "POLESTYLE", settings.PoleStyle);
    return settings;
}

void WriteSettings(const QString& path, const Settings& settings) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);  // a failure shows as the write's own failure
    }
    ProfileFile file(path);
    // Only the flag is written here, so the next read stops at it and returns defaults.
    if (!settings.Save) {
        file.WriteBool(kSaveSection, "SAVE", false);
        return;
    }
    file.WriteBool(kSaveSection, "SAVE", true);
    file.WriteInteger(kOptionsSection, "EDIN", settings.Edin);
    file.WriteInteger(kOptionsSection, "ZENA", settings.Zena);
    file.WriteString(kOptionsSection, "POLECOLOR", ColorToText(settings.PoleColor));
    file.WriteInteger(kOptionsSection, "POLESTYLE", settings.PoleStyle);
    file.WriteInteger(kOptionsSection, "HEIGHT", settings.PoleHeight);
    file.WriteInteger(kOptionsSection, "WIDTH", settings.PoleWidth);
}

QString SettingsFilePath(const QString& executableFolder) {
    const QString beside = QDir(executableFolder).filePath(kFileName);
    const QByteArray nativeFolder = QFile::encodeName(executableFolder);
    // An existing file wins before the folder's permissions are looked at. Otherwise the folder
    // must grant both write and search permission, since creating a file in a directory needs
    // both; with write alone the per-user configuration folder is used.
    if (QFileInfo::exists(beside) || ::access(nativeFolder.constData(), W_OK | X_OK) == 0) {
        return beside;
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(kFileName);
}

}  // namespace kurvana
