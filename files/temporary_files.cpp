#include "files/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string_view>

#include "files/replace_file.h"

namespace kurvana {
namespace {

constexpr std::string_view kPrefix = ".kurvana3-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomDigits = 12;
constexpr std::size_t kBootDigits = 32;
constexpr std::size_t kMaxNumberDigits = 20;  // a 64-bit number

// The process that writes a temporary file.
struct Writer {
    std::string boot;  // the boot's id, 32 lower-case hexadecimal digits
    std::uint64_t pidNamespace = 0;
    std::uint64_t process = 0;
    std::uint64_t startTime = 0;  // clock ticks after boot

    bool operator==(const Writer&) const = default;
};

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool AllHex(std::string_view text) {
    for (const char c : text) {
        if (!IsHexDigit(c)) {
            return false;
        }
    }
    return true;
}

// A small file's contents (a /proc entry); nullopt with the system's error.
std::optional<std::string> ReadSmallFile(const std::string& path, int& error) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
        return std::nullopt;
    }
    std::string contents;
    char buffer[1024];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            error = errno;
            ::close(descriptor);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
        if (contents.size() > 4096) {
            break;  // more than any of them holds
        }
    }
    ::close(descriptor);
    return contents;
}

std::optional<std::string> BootId() {
    int error = 0;
    const std::optional<std::string> text = ReadSmallFile("/proc/sys/kernel/random/boot_id", error);
    if (!text) {
        return std::nullopt;
    }
    std::string digits;
    for (const char c : *text) {
        if (c != '-' && c != '\n') {
            digits.push_back(c);
        }
    }
    if (digits.size() != kBootDigits || !AllHex(digits)) {
        return std::nullopt;
    }
    return digits;
}

std::optional<std::uint64_t> PidNamespace() {
    struct stat status {};
    if (::stat("/proc/self/ns/pid", &status) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_ino);
}

// What the system says of a process id.
struct ProcessLookup {
    enum class State { Present, Missing, Unknown } state = State::Unknown;
    std::uint64_t startTime = 0;
};

// Field 22 of the process's stat line, its start time. The name in field 2
// stands in parentheses and may hold anything, ")" included, so fields are
// counted from the last ")".
ProcessLookup LookUpProcess(std::uint64_t process) {
    ProcessLookup lookup;
    if (process == 0 || process > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) {
        return lookup;  // no process has such an id
    }
    int error = 0;
    const std::optional<std::string> line =
        ReadSmallFile("/proc/" + std::to_string(process) + "/stat", error);
    if (!line) {
        // A /proc that hides other users' processes hides them from the
        // listing alone; a signal still finds every process.
        if ((error == ENOENT || error == ESRCH) && ::kill(static_cast<pid_t>(process), 0) != 0 &&
            errno == ESRCH) {
            lookup.state = ProcessLookup::State::Missing;
        }
        return lookup;
    }
    std::size_t at = line->rfind(')');
    if (at == std::string::npos) {
        return lookup;
    }
    ++at;
    for (int field = 3; field <= 22; ++field) {
        while (at < line->size() && (*line)[at] == ' ') {
            ++at;
        }
        const std::size_t end = std::min(line->find(' ', at), line->size());
        if (field == 22) {
            const char* first = line->data() + at;
            const char* last = line->data() + end;
            const auto result = std::from_chars(first, last, lookup.startTime);
            if (result.ec == std::errc() && result.ptr == last && first != last) {
                lookup.state = ProcessLookup::State::Present;
            }
            return lookup;
        }
        at = end;
    }
    return lookup;
}

// This process, or nullopt when it cannot be named: without /proc, or with
// a /proc of another pid namespace, whose process ids are not this
// process's.
std::optional<Writer> ThisWriter() {
    const auto process = static_cast<std::uint64_t>(::getpid());
    char self[32] = {};
    const ssize_t length = ::readlink("/proc/self", self, sizeof self - 1);
    if (length <= 0 ||
        std::string_view(self, static_cast<std::size_t>(length)) != std::to_string(process)) {
        return std::nullopt;
    }
    std::optional<std::string> boot = BootId();
    const std::optional<std::uint64_t> pidNamespace = PidNamespace();
    const ProcessLookup lookup = LookUpProcess(process);
    if (!boot || !pidNamespace || lookup.state != ProcessLookup::State::Present) {
        return std::nullopt;
    }
    return Writer{std::move(*boot), *pidNamespace, process, lookup.startTime};
}

std::string WriterText(const Writer& writer) {
    return writer.boot + "-" + std::to_string(writer.pidNamespace) + "-" +
           std::to_string(writer.process) + "-" + std::to_string(writer.startTime);
}

// Reads one decimal field ended by "-" off the front of text.
std::optional<std::uint64_t> TakeNumber(std::string_view& text) {
    const std::size_t dash = text.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > kMaxNumberDigits) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const char* last = text.data() + dash;
    const auto result = std::from_chars(text.data(), last, value);
    if (result.ec != std::errc() || result.ptr != last) {
        return std::nullopt;
    }
    text.remove_prefix(dash + 1);
    return value;
}

// A temporary name of the pattern, and its writer when it names one.
struct ParsedName {
    bool matches = false;
    std::optional<Writer> writer;
};

ParsedName ParseName(std::string_view name) {
    ParsedName parsed;
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
        return parsed;
    }
    std::string_view middle = name.substr(kPrefix.size());
    middle.remove_suffix(kSuffix.size());
    if (middle.size() < kRandomDigits || !AllHex(middle.substr(middle.size() - kRandomDigits))) {
        return parsed;
    }
    if (middle.size() == kRandomDigits) {
        parsed.matches = true;  // a name without its writer
        return parsed;
    }
    middle.remove_suffix(kRandomDigits);
    if (middle.size() < kBootDigits + 1 || !AllHex(middle.substr(0, kBootDigits)) ||
        middle[kBootDigits] != '-') {
        return parsed;
    }
    Writer writer;
    writer.boot = std::string(middle.substr(0, kBootDigits));
    middle.remove_prefix(kBootDigits + 1);
    const auto pidNamespace = TakeNumber(middle);
    const auto process = pidNamespace ? TakeNumber(middle) : std::nullopt;
    const auto startTime = process ? TakeNumber(middle) : std::nullopt;
    if (!startTime || !middle.empty()) {
        return parsed;
    }
    writer.pidNamespace = *pidNamespace;
    writer.process = *process;
    writer.startTime = *startTime;
    parsed.matches = true;
    parsed.writer = std::move(writer);
    return parsed;
}

std::string RandomDigits() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        // No entropy yet: digits unlikely to be taken; O_EXCL settles the rest.
        static std::atomic<std::uint64_t> counter{0};
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        bits = static_cast<std::uint64_t>(now.tv_nsec) ^
               (static_cast<std::uint64_t>(::getpid()) << 32) ^ (counter++ * 0x9E3779B97F4A7C15ull);
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string digits;
    for (std::size_t i = 0; i < kRandomDigits; ++i) {
        digits += kDigits[bits & 15];
        bits >>= 4;
    }
    return digits;
}

// Whether a leftover of this writer goes: at once when its process is gone,
// never while it runs, by its age when that cannot be told here.
bool IsToBeRemoved(const std::optional<Writer>& writer, const std::optional<Writer>& self,
                   bool stale) {
    if (!writer || !self || writer->boot != self->boot ||
        writer->pidNamespace != self->pidNamespace) {
        return stale;
    }
    const ProcessLookup lookup = LookUpProcess(writer->process);
    switch (lookup.state) {
        case ProcessLookup::State::Missing:
            return true;
        case ProcessLookup::State::Present:
            // The same id with another start time is another process.
            return lookup.startTime != writer->startTime;
        case ProcessLookup::State::Unknown:
            break;
    }
    return stale;
}

}  // namespace

std::string TemporaryFileName() {
    std::string name(kPrefix);
    if (const std::optional<Writer> self = ThisWriter()) {
        name += WriterText(*self);
        name += '-';
    }
    name += RandomDigits();
    name += kSuffix;
    return name;
}

void RemoveLeftoverTemporaries(int folder) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return;
    }
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    const std::optional<Writer> self = ThisWriter();
    const std::time_t now = std::time(nullptr);
    const auto staleAge = std::chrono::seconds(kStaleTemporaryAge).count();
    while (const dirent* entry = ::readdir(entries)) {
        const ParsedName parsed = ParseName(entry->d_name);
        if (!parsed.matches) {
            continue;
        }
        struct stat status {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
            continue;
        }
        if (IsToBeRemoved(parsed.writer, self, now - status.st_mtime > staleAge)) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
    ::closedir(entries);
}

bool IsTemporaryFileName(std::string_view name) {
    return ParseName(name).matches;
}

}  // namespace kurvana
