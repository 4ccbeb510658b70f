// The settings file "Kurvana3options.ini": the scale, the canvas size and the
// grid look that survive a restart, and whether they are saved at all.
#pragma once

#include <cstdint>

#include <QString>

#include "platform/colors.h"

namespace kurvana {

struct Settings {
    bool Save = true;  // the "Сохранять настройки" box
    std::int32_t Edin = 20;
    std::int32_t Zena = 1;
    std::int32_t PoleHeight = 2000;
    std::int32_t PoleWidth = 2000;
    Color PoleColor = clMedGray;
    std::int32_t PoleStyle = 1;
};

// SAVE of section SAVEOPTIONS first; when it is true the six keys of
// section OPTIONS, each falling back to its default when missing or
// unreadable (a colour text that is neither a colour name nor an integer
// included); when it is false the built-in values, without reading OPTIONS.
// A missing file gives the defaults. Never throws for the file's contents.
Settings ReadSettings(const QString& path);

// With Save: SAVE=1, then EDIN, ZENA, POLECOLOR, POLESTYLE, HEIGHT and WIDTH;
// without it only SAVE=0, leaving OPTIONS as it is. The keys are applied in
// that order and the file is written once, so it holds all of them or none.
// Creates the file's folder when it is missing. Throws WriteError "Unable to
// write to %s" with the path when the system refuses the write or the file
// may not be written by this user.
void WriteSettings(const QString& path, const Settings& settings);

// Where the settings live: the executable's folder when it is writable or
// already holds the file (a portable program), otherwise the user's
// configuration folder of the application.
QString SettingsFilePath(const QString& executableFolder);

}  // namespace kurvana
