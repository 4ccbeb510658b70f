// The one way the program writes a file: the whole new contents go to a
// temporary file in the target's folder, are flushed to disk, and only then
// take the target's name. A reader, a crash or a kill never sees a half
// written file, and a failed write leaves the target byte for byte as it was.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include <QString>

namespace kurvana {

struct ReplaceFileOptions {
    // When set, an existing file in a folder that takes no new file (the one
    // case a rename cannot serve) is rewritten where it stands: the new
    // contents, lengthened with this byte to the old length when shorter,
    // go over the old ones with one write call, and only then is the file
    // cut to its new length. The byte must be one the file's format ignores
    // at its end (a line break, for a file of lines): a kill finds the old
    // file, the new one with padding or the new one, never a torn or an
    // empty file, as long as the contents fit in one page of the cache.
    std::optional<char> inPlacePadding;
    // false: a named temporary file, as on a file system without anonymous
    // ones, even where the file system has them.
    bool anonymousTemporary = true;
};

// Replaces the file at path with contents, or creates it.
//
// A symbolic link is followed: the file it points to is replaced, the link
// stays. An existing target keeps its permission bits (and its owner, where
// the process may give it). Refused before anything is written: a target
// that exists and may not be written by this user ("File access denied"), a
// folder or anything else that is not a regular file ("Invalid filename").
//
// The temporary file is anonymous where the file system allows it, so that a
// kill leaves nothing behind; it is named for an instant only (between
// linking and renaming) when it replaces an existing file, and always named
// where anonymous files are not available. Named temporary files follow one
// pattern (IsTemporaryFileName) that names the process writing them. Before
// each write, this user's leftovers in the folder are removed: at once when
// the process that wrote them is gone, never while it runs, and after
// kStaleTemporaryAge when the writer cannot be told (a name without one, or
// one of another machine or pid namespace).
//
// Throws InOutError with the class library's text ("File not found",
// "Disk full", "I/O error %d", ...) on any failure, after removing the
// temporary file.
void ReplaceFile(const QString& path, std::string_view contents,
                 const ReplaceFileOptions& options = {});

// The clean-up of leftover temporary files that ReplaceFile makes before it
// writes, alone, in the folder of the file at path (a symbolic link
// followed): for a writer that finds the file already holds what it would
// write. Never throws; a folder that cannot be read is left as it is.
void RemoveLeftoversBeside(const QString& path) noexcept;

// Whether name (without folder) is one of the temporary files above.
bool IsTemporaryFileName(std::string_view name);

// A temporary file this old is a leftover: no write takes so long.
inline constexpr std::chrono::hours kStaleTemporaryAge{24};

}  // namespace kurvana
