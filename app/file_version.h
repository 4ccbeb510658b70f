// The program's four version numbers and the two texts made of them. The
// numbers are fixed when the program is built (an ELF executable carries no
// version resource), from the top-level project version.
#pragma once

#include <cstdint>

#include <QString>

namespace kurvana {

struct FileVersion {
    std::int32_t Major = -1;
    std::int32_t Minor = -1;
    std::int32_t Release = -1;
    std::int32_t Build = -1;
};

// The version of the running program.
FileVersion GetFileVersion();

// "Kurvana " + major.minor.build: the release number is not shown.
QString CaptionText(const FileVersion& version);
// "Версия " + major.minor.release.build.
QString VersionLineText(const FileVersion& version);

}  // namespace kurvana
