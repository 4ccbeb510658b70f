// The settings file "Kurvana3options.ini": the scale, the canvas size and the
// grid look that survive a restart, and whether they are saved at all; and
// how they stand in the program's state.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "raster/colors.h"
#include "view/grid_settings.h"
#include "view/view_state.h"

namespace kurvana {

// The built-in values are those a fresh view and grid start with.
struct Settings {
    bool Save = true;  // the "Сохранять настройки" box
    std::int32_t Edin = ViewState{}.Edin;
    std::int32_t Zena = ViewState{}.Zena;
    std::int32_t PoleHeight = ViewState{}.PoleHeight;
    std::int32_t PoleWidth = ViewState{}.PoleWidth;
    Color PoleColor = GridSettings{}.PoleColor;
    std::int32_t PoleStyle = GridSettings{}.PoleStyle;
};

// SAVE of section SAVEOPTIONS first; when it is true the six keys of
// section OPTIONS, each falling back to its default when missing or
// unreadable (a colour text that is neither a colour name nor an integer
// included); when it is false the built-in values, without reading OPTIONS.
// A missing file gives the defaults. Never throws for the file's contents.
// The file is read once, whatever its size up to the profile file's limit.
Settings ReadSettings(const QString& path);

// What reading the settings file at start gave.
struct SettingsReading {
    Settings settings;
    // Set for a file too large to be a settings file (kProfileFileSizeLimit):
    // the message that it is used as if absent, with the built-in values,
    // and is not written over when the program ends.
    std::optional<QString> refusal;
};

// ReadSettings, and whether the file was refused.
SettingsReading ReadSettingsFile(const QString& path);

// With Save: SAVE=1, then EDIN, ZENA, POLECOLOR, POLESTYLE, HEIGHT and WIDTH;
// without it only SAVE=0, leaving OPTIONS as it is. The keys are applied in
// that order and the file is written once, so it holds all of them or none.
// Creates the file's folder when it is missing. Throws WriteError "Unable to
// write to %s" with the path when the system refuses the write or the file
// may not be written by this user.
void WriteSettings(const QString& path, const Settings& settings);

// Puts the settings into the program's state: the scale and the canvas size
// into the view, the grid colour and style code (with the code's pen style)
// into the grid settings; Save is the caller's, a check box. Values the view
// cannot work with give way to the built-in ones, which CaptureSettings then
// gives back for the file: a zero scale silently (there would be nothing to
// draw), a canvas size beyond what the program makes with the message that
// is returned.
std::optional<QString> ApplySettings(const Settings& settings, ViewState& view, GridSettings& grid);

// The settings the state holds, to be written, with Save as given.
Settings CaptureSettings(bool save, const ViewState& view, const GridSettings& grid);

// Where the settings live: the executable's folder when it is writable or
// already holds the file (a portable program), otherwise the user's
// configuration folder of the application.
QString SettingsFilePath(const QString& executableFolder);

}  // namespace kurvana
