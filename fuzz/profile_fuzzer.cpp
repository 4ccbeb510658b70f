// libFuzzer target for the profile (INI) file reader and its line editor.
// The first three input bytes give the lengths of a section name, a key and
// a value that follow; the rest is the file. Whatever the file holds, reading
// must neither crash nor hang, a found value must come back trimmed, the
// one-pass reader must find what the line-by-line lookup finds, and
// setting a value must change at most the one line of its key (or add the key
// and perhaps its section) and read back as written.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "files/profile_file.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "profile invariant broken: %s\n", what);
        std::abort();
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool Writable(std::string_view section, std::string_view key, std::string_view value) {
    auto hasBreak = [](std::string_view text) {
        return text.find_first_of("\r\n") != std::string_view::npos;
    };
    std::string_view trimmedKey = key;
    while (!trimmedKey.empty() && IsBlank(trimmedKey.front())) {
        trimmedKey.remove_prefix(1);
    }
    while (!trimmedKey.empty() && IsBlank(trimmedKey.back())) {
        trimmedKey.remove_suffix(1);
    }
    // Only names that read back as themselves: no blanks around them.
    const bool tidy = !section.empty() && !IsBlank(section.front()) && !IsBlank(section.back()) &&
                      trimmedKey == key && !key.empty() && key.front() != ';' && key.front() != '[';
    const bool tidyValue = value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back()));
    return tidy && tidyValue && !hasBreak(section) && !hasBreak(key) && !hasBreak(value) &&
           section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, stop - start));
        start = stop;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t position = 3;
    auto take = [&](std::size_t length) {
        length = std::min(length, input.size() - position);
        const std::string_view part = input.substr(position, length);
        position += length;
        return part;
    };
    const std::string_view section = take(data[0] % 16);
    const std::string_view key = take(data[1] % 16);
    const std::string_view value = take(data[2] % 16);
    const std::string_view contents = input.substr(position);

    const auto found = kurvana::FindProfileValue(contents, section, key);
    if (found) {
        Check(found->empty() || (!IsBlank(found->front()) && !IsBlank(found->back())),
              "a value is trimmed");
    }
    Check(kurvana::ProfileValues(contents).Find(section, key) == found,
          "the one-pass reader finds what the line-by-line lookup finds");

    // The same through a file: an in-memory one, so that the file system
    // does not slow the search down.
    const int fd = ::memfd_create("profile", 0);
    if (fd >= 0) {
        if (::write(fd, contents.data(), contents.size()) ==
            static_cast<ssize_t>(contents.size())) {
            const kurvana::ProfileFile file(QString("/proc/self/fd/%1").arg(fd));
            const std::string sectionText(section);
            const std::string keyText(key);
            (void)file.ReadInteger(sectionText, keyText, 20);
            (void)file.ReadBool(sectionText, keyText, true);
            (void)file.ReadString(sectionText, keyText, "default");
        }
        ::close(fd);
    }

    if (!Writable(section, key, value)) {
        return 0;
    }
    const std::string updated = kurvana::SetProfileValue(contents, section, key, value);
    Check(kurvana::FindProfileValue(updated, section, key) == std::string(value),
          "a set value reads back");
    // Apart from the key's own line, every line is kept, in order.
    const auto before = Lines(contents);
    const auto after = Lines(updated);
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    Check(before.size() - prefix - suffix <= 1, "at most one old line changes");
    Check(after.size() - prefix - suffix <= 3,
          "at most a section, a key and a line break are added");
    return 0;
}
