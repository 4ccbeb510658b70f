// Windows-1251, the 8-bit code page of every text inside the logic (formulas,
// status texts, the function table and file). Conversions happen only at the
// boundary to Qt widgets and to UTF-8 sources.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kurvana {

// UTF-8 (the program's own literals) to Windows-1251; a character outside
// the code page becomes "?".
std::string ToCp1251(std::string_view utf8);
// Windows-1251 to UTF-8.
std::string Cp1251ToUtf8(std::string_view cp1251);
QString FromCp1251(std::string_view cp1251);
// A character outside the code page becomes "?".
std::string QStringToCp1251(const QString& text);

}  // namespace kurvana
