/*
 * Reads and edits INI text in memory, with thin file access around it. Reads go through ReadAll,
 * which loads the file and parses it into the maps of a ProfileValues; the typed reads build on
 * its ReadString. Writes check their entries, load the file, pass the text through SetProfileValue
 * once per entry and hand the outcome to ReplaceFile. The map parser and the line-based search
 * share the same helpers for headers, keys and case, so both must keep agreeing on which line
 * counts: the first match.
 */
#include "files/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include <QFile>

#include "files/replace_file.h"
#include "text/codepage.h"
#include "text/errors.h"
#include "text/integer_text.h"

namespace kurvana {

namespace {

// Counting "\r" as a blank lets parsing work on lines whose carriage return was not split off.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Folds a to z only, whatever the locale. Bytes above ASCII pass through, so Cyrillic names that
// differ in case are different names.
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiUpperText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = AsciiUpper(c);
    }
    return upper;
}

// Must fold case exactly as AsciiUpperText does, or the line search and the maps of ProfileValues
// would find different keys.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

// One line of the file: its text without the line break, and the break
// itself ("\n", "\r\n", or nothing for a last line without one).
struct Line {
    std::string_view text;
    std::string_view ending;
};

// Joining the text and ending of the lines in order gives back the contents byte for byte, which
// SetProfileValue relies on. "a\r\nb" gives {"a", "\r\n"} and {"b", ""}; a final line break adds
// no empty line after it. The views point into contents, which must outlive them.
std::vector<Line> SplitLines(std::string_view contents) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < contents.size()) {
        const std::size_t newline = contents.find('\n', start);
        if (newline == std::string_view::npos) {
            lines.push_back({contents.substr(start), {}});
            break;
        }
        std::size_t end = newline;
        // The test against start keeps an empty line from looking at the character before it,
        // which at the very beginning would lie outside the contents.
        if (end > start && contents[end - 1] == '\r') {
            --end;
        }
        lines.push_back(
            {contents.substr(start, end - start), contents.substr(end, newline + 1 - end)});
        start = newline + 1;
    }
    return lines;
}

// The section name of a header line "[name]", if the line is one.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    line.remove_prefix(1);
    const std::size_t close = line.find(']');
    // Text after the bracket is ignored, so "[Main] x" names "Main"; a header without a closing
    // bracket, "[Main", takes the rest of the line.
    return Trim(close == std::string_view::npos ? line : line.substr(0, close));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// The key and value of a "key=value" line; comments and lines without "="
// are none.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') {
        return std::nullopt;
    }
    // The first "=" divides the line: "a=b=c" has the key "a" and the value "b=c". A ";" further
    // along is no comment but part of the value.
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyLine{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

// Where a section stands: its header line and the line after its last line.
struct SectionSpan {
    std::size_t header;
    std::size_t end;
};

// Takes the first section of that name. Its end is the next header of whatever name, or the number
// of lines, so a second section of the same name is not part of the span.
std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i].text);
        if (name && SameName(*name, section)) {
            std::size_t end = i + 1;
            while (end < lines.size() && !SectionName(lines[end].text)) {
                ++end;
            }
            return SectionSpan{i, end};
        }
    }
    return std::nullopt;
}

bool HasLineBreak(std::string_view text) {
    return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

// Refuses names and values that would not read back as one header or one key line. A "]" would cut
// the section name short, an "=" would move the end of the key, and a key starting with ";" or "["
// would be skipped as a comment or a header. A value may hold "=" because the line is divided at
// the first one.
void CheckWritable(std::string_view section, std::string_view key, std::string_view value) {
    if (HasLineBreak(section) || section.find(']') != std::string_view::npos) {
        throw std::invalid_argument("profile section name with a line break or ']'");
    }
    if (HasLineBreak(key) || key.find('=') != std::string_view::npos || Trim(key).empty() ||
        Trim(key).front() == ';' || Trim(key).front() == '[') {
        throw std::invalid_argument("profile key name that is no key");
    }
    if (HasLineBreak(value)) {
        throw std::invalid_argument("profile value with a line break");
    }
}

// The native (file system) bytes of a path.
std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// What reading the whole file found.
struct FileContents {
    enum class State { Missing, Read, Unreadable, TooLarge } state = State::Missing;
    std::string bytes;
};

// The whole file. A folder or a pipe of that name counts as unreadable and
// never blocks; a file larger than the limit is not read beyond it.
FileContents ReadWholeFile(const std::string& path) {
    FileContents result;
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer; the fstat check below then
    // turns the pipe away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // The difference matters to WriteStrings: a missing file is created, while one that exists
        // but cannot be opened must not be replaced.
        result.state =
            errno == ENOENT ? FileContents::State::Missing : FileContents::State::Unreadable;
        return result;
    }
    // Set ahead of the checks so that the early returns below report a failure; Read is set once
    // the end of the file is reached.
    result.state = FileContents::State::Unreadable;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return result;
    }
    // A file of exactly the limit, 1048576 bytes, is still read; one byte more is too large.
    if (static_cast<std::uintmax_t>(status.st_size) > kProfileFileSizeLimit) {
        ::close(fd);
        result.state = FileContents::State::TooLarge;
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before it delivered data, so it is simply repeated.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ::close(fd);
            // Bytes read so far are dropped, so a partial file is not handed on as contents.
            result.bytes.clear();
            return result;
        }
        if (count == 0) {
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(count));
        if (result.bytes.size() > kProfileFileSizeLimit) {
            // Grown since, or a file whose size the system does not know.
            ::close(fd);
            result.bytes.clear();
            result.state = FileContents::State::TooLarge;
            return result;
        }
    }
    ::close(fd);
    result.state = FileContents::State::Read;
    return result;
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view contents, std::string_view section,
                                            std::string_view key) {
    const std::vector<Line> lines = SplitLines(contents);
    const auto span = FindSection(lines, section);
    if (!span) {
        return std::nullopt;
    }
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        const auto entry = ParseKeyLine(lines[i].text);
        if (entry && SameName(entry->key, key)) {
            return std::string(entry->value);
        }
    }
    return std::nullopt;
}

// Rebuilds the text from its lines in one of three ways: section missing, key found, or key
// missing from its section. The views in lines refer to contents, so the result is built in a
// separate string.
std::string SetProfileValue(std::string_view contents, std::string_view section,
                            std::string_view key, std::string_view value) {
    const std::vector<Line> lines = SplitLines(contents);
    // New lines follow the file's own line breaks.
    const std::string_view lineBreak =
        !lines.empty() && lines.front().ending == "\r\n" ? "\r\n" : "\n";
    std::string result;
    result.reserve(contents.size() + section.size() + key.size() + value.size() + 8);
    auto append = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            result.append(lines[i].text);
            result.append(lines[i].ending);
        }
    };
    // Appends a line after result, giving an unterminated last line its break.
    auto appendLine = [&](std::string_view text) {
        if (!result.empty() && result.back() != '\n') {
            result.append(lineBreak);
        }
        result.append(text);
        result.append(lineBreak);
    };
    const std::string keyValue = std::string(key) + "=" + std::string(value);

    const auto span = FindSection(lines, section);
    if (!span) {
        // Without the section, everything is kept and the new one follows: "[A]\nx=1" with y=2 in
        // section B becomes "[A]\nx=1\n[B]\ny=2\n".
        append(0, lines.size());
        std::string header(1, '[');
        header.append(section);
        header.push_back(']');
        appendLine(header);
        appendLine(keyValue);
        return result;
    }
    // Index of the line the new key goes after. Starting at the header puts the first key of an
    // empty section directly below it.
    std::size_t lastKey = span->header;
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        const auto entry = ParseKeyLine(lines[i].text);
        if (!entry) {
            continue;
        }
        if (SameName(entry->key, key)) {
            // The key keeps its spelling and its line break.
            append(0, i);
            // Blanks around the key and the "=" are not kept: "  Key = old" becomes "Key=new".
            // Later lines with the same key stay, as readers take the first.
            result.append(entry->key);
            result.append("=");
            result.append(value);
            result.append(lines[i].ending);
            append(i + 1, lines.size());
            return result;
        }
        lastKey = i;
    }
    // Blank lines and comments after the last key stay behind the new one. With the lines "[A]",
    // "x=1", "" and "[B]", lastKey is 1, so the key lands above the blank line that sets off
    // "[B]".
    append(0, lastKey + 1);
    appendLine(keyValue);
    append(lastKey + 1, lines.size());
    return result;
}

// Copies names and values into the maps, so the object does not depend on contents afterwards.
// Lines ahead of the first header belong to no section and are skipped.
ProfileValues::ProfileValues(std::string_view contents) {
    std::unordered_map<std::string, std::string>* keys = nullptr;  // of the current section
    std::size_t start = 0;
    while (start < contents.size()) {
        const std::size_t newline = contents.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? contents.size() : newline;
        // A "\r" before the break is a blank to the trimming below.
        const std::string_view line = contents.substr(start, end - start);
        // After a last line without a break this is one past the size, which ends the loop.
        start = end + 1;
        if (const auto name = SectionName(line)) {
            // A section's later headers of the same name are never looked in.
            auto [section, added] = sections_.try_emplace(AsciiUpperText(*name));
            // The pointer stays valid while more sections are added, since rehashing an
            // unordered_map does not move its elements. For a repeated name it becomes null, and
            // the lines up to the next header are passed over.
            keys = added ? &section->second : nullptr;
            continue;
        }
        if (keys == nullptr) {
            continue;
        }
        if (const auto entry = ParseKeyLine(line)) {
            // try_emplace leaves an existing entry alone, which makes the first line of a key win.
            keys->try_emplace(AsciiUpperText(entry->key), entry->value);
        }
    }
}

std::optional<std::string> ProfileValues::Find(std::string_view section,
                                               std::string_view key) const {
    const auto keys = sections_.find(AsciiUpperText(section));
    if (keys == sections_.end()) {
        return std::nullopt;
    }
    const auto value = keys->second.find(AsciiUpperText(key));
    if (value == keys->second.end()) {
        return std::nullopt;
    }
    return value->second;
}

std::string ProfileValues::ReadString(std::string_view section, std::string_view key,
                                      const std::string& defaultValue) const {
    auto value = Find(section, key);
    // A key that is there with nothing after the "=" gives an empty string, not the default.
    if (!value) {
        return defaultValue;
    }
    // The length test keeps a lone quote from being taken as both ends of a pair. One pair is
    // removed, so quotes inside it remain.
    if (value->size() >= 2 && (value->front() == '"' || value->front() == '\'') &&
        value->back() == value->front()) {
        return value->substr(1, value->size() - 2);
    }
    return *value;
}

std::int32_t ProfileValues::ReadInteger(std::string_view section, std::string_view key,
                                        std::int32_t defaultValue) const {
    // Quotes are already gone here, so a quoted "0x1F" is converted too. The empty default stands
    // for a missing key.
    std::string text = ReadString(section, key, std::string());
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text[1] = '$';  // "0x1F" reads as "$1F"
        text.erase(0, 1);
    }
    return TryStrToInt(text).value_or(defaultValue);
}

// Numbers other than 0 count as true, so "5" is true; a word that does not convert gives the
// default.
bool ProfileValues::ReadBool(std::string_view section, std::string_view key,
                             bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

ProfileSnapshot ProfileFile::ReadAll() const {
    const FileContents contents = ReadWholeFile(NativePath(path_));
    ProfileSnapshot snapshot;
    // Missing and unreadable files both leave an empty snapshot; tooLarge is what sets an
    // oversized file apart from them.
    snapshot.tooLarge = contents.state == FileContents::State::TooLarge;
    if (contents.state == FileContents::State::Read) {
        snapshot.values = ProfileValues(contents.bytes);
    }
    return snapshot;
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    const std::string& defaultValue) const {
    return ReadAll().values.ReadString(section, key, defaultValue);
}

std::int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t defaultValue) const {
    return ReadAll().values.ReadInteger(section, key, defaultValue);
}

bool ProfileFile::ReadBool(std::string_view section, std::string_view key,
                           bool defaultValue) const {
    return ReadAll().values.ReadBool(section, key, defaultValue);
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const ProfileEntry entry{std::string(section), std::string(key), std::string(value)};
    WriteStrings({&entry, 1});
}

void ProfileFile::WriteStrings(std::span<const ProfileEntry> entries) {
    // The entries are checked before the file is touched, so one bad entry stops the whole batch.
    for (const ProfileEntry& entry : entries) {
        CheckWritable(entry.section, entry.key, entry.value);
    }
    const FileContents contents = ReadWholeFile(NativePath(path_));
    const auto fail = [this] { return WriteError("Unable to write to " + QStringToCp1251(path_)); };
    if (contents.state == FileContents::State::Unreadable ||
        contents.state == FileContents::State::TooLarge) {
        throw fail();  // replacing it would lose what it holds
    }
    // Edits build on one another in memory, so a later entry finds a section an earlier one added,
    // and the last value given for a key wins.
    std::string updated = contents.bytes;
    for (const ProfileEntry& entry : entries) {
        updated = SetProfileValue(updated, entry.section, entry.key, entry.value);
    }
    // The state is tested as well because a missing file has empty bytes: with no entries the
    // texts would be equal, yet the file is still to be created.
    if (contents.state == FileContents::State::Read && updated == contents.bytes) {
        // The file already says so; a killed writer's leftovers go all the same.
        RemoveLeftoversBeside(path_);
        return;
    }
    try {
        // Blank lines at the end mean nothing to a reader.
        ReplaceFile(path_, updated, {.inPlacePadding = '\n'});
    } catch (const InOutError&) {
        // Callers get the same WriteError with the path whether reading or replacing failed.
        throw fail();
    }
}

// Goes through WriteString, so the checks and the skipping of unchanged files apply here too.
void ProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

// Writes the digits that ReadBool turns back into the same value by way of ReadInteger.
void ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace kurvana
