/*
 * Saves function records to a file and loads them back into the function table and the list that
 * mirrors it. Saving fills a temporary file, flushes it and renames it over the target, so a
 * failed write leaves the old contents in place. Loading counts the whole records when the file is
 * opened; a read then takes as many as the table has free slots for and moves the position on.
 * System errors leave as exceptions made from errno.
 */
#include "functions/function_file.h"

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "platform/io_error.h"

namespace kurvana {

// The file holds the records exactly as they lie in memory.
static_assert(std::endian::native == std::endian::little);
// Record n starts at byte 232 * n, so a change of layout would make files already saved
// unreadable.
static_assert(kRecordSize == 232);

namespace {

// The first byte of Name and of Expr is a character count; a byte from a file can be as large as
// 255.
constexpr std::uint8_t kMaxTextLength = 100;

std::string EncodedPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// "a.fif" gives ".", "/a.fif" gives "/" and "/home/a.fif" gives "/home"; without the root case the
// second would give an empty name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// A symbolic link is followed, so that saving over it replaces the file it
// points to and keeps the link.
std::string ResolveLink(const std::string& path) {
    struct stat status {};
    // lstat looks at the name itself; stat would follow the link and S_ISLNK could not hold.
    if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        if (char* resolved = realpath(path.c_str(), nullptr)) {
            std::string result(resolved);
            std::free(resolved);
            return result;
        }
    }
    return path;
}

// A fresh file in folder that no one else uses, created with the usual
// permissions (0666 less the umask).
int CreateTemporaryFile(const std::string& folder, std::string& name) {
    static std::mt19937_64 generator{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t bits = generator();
        std::string suffix;
        for (int i = 0; i < 12; ++i) {
            suffix += digits[bits & 15];
            bits >>= 4;
        }
        name = folder + "/.kurvana3-" + suffix + ".tmp";
        // O_EXCL makes the open fail if the name is taken, and only that failure is worth another
        // random name.
        const int descriptor =
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    errno = EEXIST;
    return -1;
}

// Fails, before anything is written, when the target is a folder or not a
// plain file, or when an existing file may not be written.
void CheckTarget(const std::string& target, bool& exists, mode_t& mode) {
    struct stat status {};
    if (stat(target.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            exists = false;
            return;
        }
        throw InOutErrorFromErrno(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        throw InOutErrorFromErrno(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        throw InOutErrorFromErrno(EINVAL);
    }
    // Renaming over a file needs rights to the folder, not to the file, so without this probe a
    // read-only file would be replaced. There is no O_TRUNC, so the contents stay.
    const int probe = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) {
        throw InOutErrorFromErrno(errno);
    }
    close(probe);
    exists = true;
    mode = status.st_mode & 07777;
}

}  // namespace

QString FunctionFileName(const QString& chosen) {
    if (chosen.endsWith(QStringLiteral(".fif"), Qt::CaseInsensitive)) {
        return chosen;
    }
    return chosen + QStringLiteral(".fif");
}

void WriteFunctionFile(const QString& path, std::span<const TFuncRec> records) {
    const std::string target = ResolveLink(EncodedPath(path));
    bool exists = false;
    mode_t mode = 0;
    CheckTarget(target, exists, mode);

    std::string temporary;
    // The temporary file lies in the target's own folder because rename cannot move a file across
    // file systems.
    int descriptor = CreateTemporaryFile(FolderOf(target), temporary);
    if (descriptor < 0) {
        throw InOutErrorFromErrno(errno);
    }
    // Drops the temporary file and returns the exception for the caller to throw. The error number
    // comes in as an argument, read before close and unlink can overwrite errno.
    const auto fail = [&](int errorNumber) {
        if (descriptor >= 0) {
            close(descriptor);
        }
        unlink(temporary.c_str());
        return InOutErrorFromErrno(errorNumber);
    };
    if (exists) {
        fchmod(descriptor, mode);  // keeps a private file private; harmless if refused
    }

    const auto* bytes = reinterpret_cast<const char*>(records.data());
    std::size_t remaining = records.size_bytes();
    // write may take only part of the bytes, so the loop goes on from where it stopped. With no
    // records it is skipped and the file comes out empty.
    while (remaining > 0) {
        const ssize_t written = write(descriptor, bytes, remaining);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw fail(errno);
        }
        if (written == 0) {
            throw fail(EIO);
        }
        bytes += written;
        remaining -= static_cast<std::size_t>(written);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (fsync(descriptor) != 0) {
        throw fail(errno);
    }
    const int closed = close(descriptor);
    // Cleared even when close failed, so that fail does not close the same number a second time.
    descriptor = -1;
    if (closed != 0) {
        throw fail(errno);
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        throw fail(errno);
    }
    // Makes the rename itself durable; the data is already safe.
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

FunctionFileReader::FunctionFileReader(const QString& path) {
    const std::string name = EncodedPath(path);
    // Non-blocking, so that a pipe chosen by name cannot hang the open.
    descriptor_ = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0) {
        throw InOutErrorFromErrno(errno);
    }
    struct stat status {};
    if (fstat(descriptor_, &status) != 0) {
        // A constructor that throws gets no destructor call, so the descriptor is closed here,
        // after errno is saved.
        const int errorNumber = errno;
        close(descriptor_);
        descriptor_ = -1;
        throw InOutErrorFromErrno(errorNumber);
    }
    if (S_ISDIR(status.st_mode)) {
        close(descriptor_);
        descriptor_ = -1;
        throw InOutErrorFromErrno(EISDIR);
    }
    // Only a plain file has a size that counts records; anything else holds none.
    recordCount_ = S_ISREG(status.st_mode) ? status.st_size / kRecordSize : 0;
}

FunctionFileReader::~FunctionFileReader() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

FunctionFileReader::ReadResult FunctionFileReader::ReadInto(FunctionTable& table,
                                                            ListMirror& list) {
    ReadResult result;
    const std::int64_t freeSlots =
        std::max<std::int64_t>(0, kFunctionCapacity - std::int64_t{table.FuncCount});
    // With 10 records left in the file and 3 free slots, 3 are wanted and notRead ends as 7.
    const std::int64_t wanted = std::min(recordCount_ - position_, freeSlots);
    if (descriptor_ < 0 || wanted <= 0) {
        result.notRead = recordCount_ - position_;
        return result;
    }

    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(wanted * kRecordSize));
    std::size_t filled = 0;
    // Moves each record that has fully arrived into the table. With 500 bytes filled, two records
    // (464 bytes) are taken and the other 36 wait for the next read.
    const auto commit = [&] {
        while (static_cast<std::size_t>(result.loaded + 1) * kRecordSize <= filled) {
            TFuncRec& slot = table.Functions[static_cast<std::size_t>(table.FuncCount)];
            std::memcpy(&slot, buffer.data() + result.loaded * kRecordSize, kRecordSize);
            // The counts are capped before GetRecordText uses one, so a damaged count byte cannot
            // claim more than 100 characters.
            slot.Name[0] = std::min(slot.Name[0], kMaxTextLength);
            slot.Expr[0] = std::min(slot.Expr[0], kMaxTextLength);
            list.AppendLine("y=" + GetRecordText(slot.Expr));
            ++table.FuncCount;
            ++result.loaded;
            ++position_;
        }
    };
    while (filled < buffer.size()) {
        const ssize_t count = read(descriptor_, buffer.data() + filled, buffer.size() - filled);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int errorNumber = errno;
            // Records that arrived whole stay in the table and the list even though the load then
            // fails.
            commit();
            throw InOutErrorFromErrno(errorNumber);
        }
        // The size was taken at opening, so an early end means the file has since become shorter.
        if (count == 0) {
            commit();
            throw ReadBeyondEndOfFile();
        }
        filled += static_cast<std::size_t>(count);
        commit();
    }
    result.notRead = recordCount_ - position_;
    return result;
}

// Reports a failed close, which the destructor ignores. A second call does nothing.
void FunctionFileReader::Close() {
    if (descriptor_ < 0) {
        return;
    }
    const int closed = close(descriptor_);
    descriptor_ = -1;
    if (closed != 0) {
        throw InOutErrorFromErrno(errno);
    }
}

}  // namespace kurvana
