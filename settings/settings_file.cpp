/*
 * Carries the canvas and grid options between an INI file and the program's view and grid state.
 * At the start the path from SettingsFilePath goes to ReadSettingsFile, and ApplySettings puts the
 * result into ViewState and GridSettings; CaptureSettings gathers the same fields again for
 * WriteSettings. The SAVE flag governs both directions: when it is off, the other options are
 * neither read nor handed to the write.
 */
#include "settings/settings_file.h"

#include <unistd.h>

#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "files/profile_file.h"
#include "text/errors.h"

namespace kurvana {

namespace {

constexpr char kSaveSection[] = "SAVEOPTIONS";
constexpr char kOptionsSection[] = "OPTIONS";
constexpr char kFileName[] = "Kurvana3options.ini";

}  // namespace

// Drops the refusal text, so a caller that must know whether the file was refused needs
// ReadSettingsFile.
Settings ReadSettings(const QString& path) {
    return ReadSettingsFile(path).settings;
}

SettingsReading ReadSettingsFile(const QString& path) {
    const ProfileSnapshot snapshot = ProfileFile(path).ReadAll();
    SettingsReading reading;
    // The settings stay at their built-in values here. WriteSettings knows nothing of the refusal,
    // so the caller must hold back the write at exit.
    if (snapshot.tooLarge) {
        reading.refusal =
            QStringLiteral(
                "Файл настроек %1 больше %2 МиБ: он не прочитан, используются встроенные "
                "значения, и при выходе файл не перезаписывается.")
                .arg(QDir::toNativeSeparators(path))
                .arg(kProfileFileSizeLimit >> 20);
        return reading;
    }
    const ProfileValues& file = snapshot.values;
    Settings& settings = reading.settings;
    settings.Save = file.ReadBool(kSaveSection, "SAVE", true);
    // With SAVE off the stored options are ignored, and the caller gets the built-in ones with
    // Save false.
    if (!settings.Save) {
        return reading;
    }
    settings.Edin = file.ReadInteger(kOptionsSection, "EDIN", settings.Edin);
    settings.Zena = file.ReadInteger(kOptionsSection, "ZENA", settings.Zena);
    settings.PoleHeight = file.ReadInteger(kOptionsSection, "HEIGHT", settings.PoleHeight);
    settings.PoleWidth = file.ReadInteger(kOptionsSection, "WIDTH", settings.PoleWidth);
    // The built-in colour is passed as text, so the fallback goes through the same conversion as a
    // stored value.
    try {
        settings.PoleColor = TextToColor(
            file.ReadString(kOptionsSection, "POLECOLOR", ColorToText(settings.PoleColor)));
    } catch (const ConvertError&) {
        // A colour the program cannot read must not stop the start-up.
        settings.PoleColor = Settings{}.PoleColor;
    }
    settings.PoleStyle = file.ReadInteger(kOptionsSection, "POLESTYLE", settings.PoleStyle);
    return reading;
}

void WriteSettings(const QString& path, const Settings& settings) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);  // a failure shows as the write's own failure
    }
    // SAVE is written even when it is 0, since the next reading stops on it.
    std::vector<ProfileEntry> entries = {{kSaveSection, "SAVE", settings.Save ? "1" : "0"}};
    if (settings.Save) {
        const auto integer = [](std::int32_t value) { return std::to_string(value); };
        entries.insert(entries.end(),
                       {{kOptionsSection, "EDIN", integer(settings.Edin)},
                        {kOptionsSection, "ZENA", integer(settings.Zena)},
                        {kOptionsSection, "POLECOLOR", ColorToText(settings.PoleColor)},
                        {kOptionsSection, "POLESTYLE", integer(settings.PoleStyle)},
                        {kOptionsSection, "HEIGHT", integer(settings.PoleHeight)},
                        {kOptionsSection, "WIDTH", integer(settings.PoleWidth)}});
    }
    ProfileFile(path).WriteStrings(entries);
}

// Returns a message for the user when the canvas size had to be replaced, nullopt otherwise. A
// zero Edin or Zena is replaced silently.
std::optional<QString> ApplySettings(const Settings& settings, ViewState& view,
                                     GridSettings& grid) {
    const ViewState builtIn;
    view.Edin = settings.Edin != 0 ? settings.Edin : builtIn.Edin;
    view.Zena = settings.Zena != 0 ? settings.Zena : builtIn.Zena;
    view.PoleHeight = settings.PoleHeight;
    view.PoleWidth = settings.PoleWidth;
    grid.PoleColor = settings.PoleColor;
    ApplyGridStyleCode(grid, settings.PoleStyle);
    // The size is judged as a pair: one unsuitable side puts both back to the built-in values.
    if (IsSupportedCanvasSize(settings.PoleWidth, settings.PoleHeight)) {
        return std::nullopt;
    }
    view.PoleHeight = builtIn.PoleHeight;
    view.PoleWidth = builtIn.PoleWidth;
    return QStringLiteral("Размер холста в файле настроек недопустим (%1×%2); используется %3×%4.")
        .arg(settings.PoleHeight)
        .arg(settings.PoleWidth)
        .arg(builtIn.PoleHeight)
        .arg(builtIn.PoleWidth);
}

Settings CaptureSettings(bool save, const ViewState& view, const GridSettings& grid) {
    Settings settings;
    settings.Save = save;
    settings.Edin = view.Edin;
    settings.Zena = view.Zena;
    settings.PoleHeight = view.PoleHeight;
    settings.PoleWidth = view.PoleWidth;
    settings.PoleColor = grid.PoleColor;
    settings.PoleStyle = grid.PoleStyle;
    return settings;
}

QString SettingsFilePath(const QString& executableFolder) {
    const QString beside = QDir(executableFolder).filePath(kFileName);
    const QByteArray nativeFolder = QFile::encodeName(executableFolder);
    // A file already beside the program wins even in a read-only folder. Without one, the folder
    // must allow both writing and searching, which creating a file there needs.
    if (QFileInfo::exists(beside) || ::access(nativeFolder.constData(), W_OK | X_OK) == 0) {
        return beside;
    }
    // This folder may not exist yet; WriteSettings creates it before writing.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(kFileName);
}

}  // namespace kurvana
