// A profile (INI) file with the semantics of the original platform's
// profile functions: sections and keys are matched without regard to ASCII
// case, one key=value per line, keys and values trimmed of blanks. Every
// read opens the file afresh (ReadAll reads it once for many values); every
// write reaches the file at once, touching only the lines of its keys:
// comments, blank lines, unknown keys and other sections stay byte for byte
// as they were. A write replaces the whole file at once (ReplaceFile) unless
// the folder takes no new file; then an existing file is rewritten where it
// is. Texts are single-byte (Windows-1251) strings.
//
// A file larger than kProfileFileSizeLimit is no file of settings: it is
// read as if it were absent, and never rewritten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QString>

namespace kurvana {

inline constexpr std::size_t kProfileFileSizeLimit = std::size_t{1} << 20;  // 1 MiB

// The values of a profile file's contents, read in one pass into its
// sections and keys: the values FindProfileValue finds, each looked up in a
// map. The first section of a name counts, and in it the first line of a key.
class ProfileValues {
public:
    ProfileValues() = default;
    explicit ProfileValues(std::string_view contents);

    // The value as it stands, before any quote stripping.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // The reads of ProfileFile below, on these values.
    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

private:
    // By section and key in ASCII capitals.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> sections_;
};

// A whole profile file read once.
struct ProfileSnapshot {
    ProfileValues values;   // none when the file is missing, unreadable or too large
    bool tooLarge = false;  // larger than kProfileFileSizeLimit
};

// One key=value to write.
struct ProfileEntry {
    std::string section;
    std::string key;
    std::string value;
};

class ProfileFile {
public:
    explicit ProfileFile(QString path) : path_(std::move(path)) {}

    const QString& Path() const { return path_; }

    // Every value of the file, read once.
    ProfileSnapshot ReadAll() const;

    // The value of the key, or defaultValue when the file, the section or the
    // key is missing. A value enclosed in a pair of single or double quotes
    // loses them.
    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& defaultValue) const;
    // A value longer than two characters that begins with "0x" or "0X" is
    // hexadecimal; otherwise the class library's integer conversion. A
    // missing, empty or unconvertible value gives defaultValue.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    // ReadInteger with the default as 1 or 0, then "not 0".
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Replaces the key's value where it stands, or adds the key at the end of
    // its section, or the section at the end of the file; the first write
    // creates the file. Throws WriteError "Unable to write to %s" with the
    // path when the file cannot be written (a file this user may not write
    // and one too large to read included), leaving it as it was; throws
    // std::invalid_argument for a name or value that would break the file's
    // lines (a line break, "=" in a key, "]" in a section).
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // The entries applied one after the other, as by WriteString each, and
    // the result written once: the file holds either all of them or none.
    // Nothing is written when any entry is refused.
    void WriteStrings(std::span<const ProfileEntry> entries);
    // Plain decimal, "-" for negatives.
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    // 1 or 0.
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    QString path_;
};

// The text-level halves of the file above, on the file's whole contents.
// The value of a key, if the contents hold it (before any quote stripping).
std::optional<std::string> FindProfileValue(std::string_view contents, std::string_view section,
                                            std::string_view key);
// The contents with the key set to value, every other line unchanged.
std::string SetProfileValue(std::string_view contents, std::string_view section,
                            std::string_view key, std::string_view value);

}  // namespace kurvana
