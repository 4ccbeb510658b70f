// Paths given as the system's bytes, such as the words of a command line.
// The program's file routines take a QString and hand the file system its
// UTF-8 form; bytes that are not UTF-8 would come out as other bytes (each
// bad one as U+FFFD) and name another file, so such a path is refused rather
// than taken for another's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace kurvana {

// The QString that reaches the file system as exactly these bytes, or
// nullopt when there is none.
std::optional<QString> PathFromNativeBytes(std::string_view bytes);

// The same; throws InOutError "Invalid filename" when there is none.
QString PathFromNativeBytesOrRefuse(std::string_view bytes);

// The path made absolute against the current folder, byte for byte (so that
// a folder whose name is not UTF-8 is kept as it is, or refused later, but
// never changed); an absolute path, or one whose folder cannot be found, as
// it is.
std::string AbsoluteNativePath(std::string_view bytes);

}  // namespace kurvana
