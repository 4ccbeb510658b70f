#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <QFile>

#include "files/io_error.h"
#include "files/temporary_files.h"

namespace kurvana {
namespace {

constexpr int kMaxLinksFollowed = 40;  // the kernel's own limit
constexpr int kNameAttempts = 100;

[[noreturn]] void Fail(int errorNumber) {
    throw InOutErrorFromErrno(errorNumber);
}

// A file descriptor closed on every way out.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return descriptor_; }
    void Reset(int descriptor = -1) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = descriptor;
    }
    // Closes now; 0 or the system's error, which may report a lost write.
    int Close() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return descriptor >= 0 && ::close(descriptor) != 0 ? errno : 0;
    }

private:
    int descriptor_;
};

// The path up to and including its last "/", or "" for a bare name.
std::string FolderPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FolderOf(const std::string& path) {
    const std::string prefix = FolderPrefix(path);
    return prefix.empty() ? std::string(".") : prefix;
}

std::string NameOf(const std::string& path) {
    return path.substr(FolderPrefix(path).size());
}

// The file a write replaces: symbolic links in the last component are
// followed, a dangling one to the name it points to, so the links stay.
std::string FollowLinks(std::string path) {
    for (int followed = 0;; ++followed) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;  // a missing name or a folder error shows in the checks that follow
        }
        if (followed == kMaxLinksFollowed) {
            Fail(ELOOP);
        }
        std::string link(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0) {
            Fail(errno);
        }
        if (length == 0 || static_cast<std::size_t>(length) >= link.size()) {
            Fail(length == 0 ? ENOENT : EAGAIN);  // empty, or changed while read
        }
        link.resize(static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : FolderPrefix(path) + link;
    }
}

// Writes all of data, with a single call unless the system takes less;
// 0 or the system's error.
int WriteAll(int descriptor, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(descriptor, data.data(), data.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Gives the anonymous file a name in the folder; 0 or the system's error.
int LinkAnonymous(int file, int folder, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    if (errno != ENOENT) {
        return errno;
    }
    // Without /proc: the direct form, which needs a privilege.
    return ::linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// Errors that say an anonymous file cannot be named here, not that the
// write itself cannot succeed.
bool CannotName(int errorNumber) {
    return errorNumber == ENOENT || errorNumber == EPERM || errorNumber == EOPNOTSUPP ||
           errorNumber == EINVAL || errorNumber == EXDEV;
}

// One replacement of one file.
class Replacement {
public:
    Replacement(std::string target, std::string_view contents, const ReplaceFileOptions& options)
        : target_(std::move(target)),
          name_(NameOf(target_)),
          folderPath_(FolderOf(target_)),
          contents_(contents),
          options_(options) {}

    void Run() {
        if (name_.empty() || name_ == "." || name_ == "..") {
            Fail(EINVAL);
        }
        CheckTarget();
        folder_.Reset(::open(folderPath_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder_.Get() < 0) {
            Fail(errno);
        }
        RemoveLeftoverTemporaries(folder_.Get());
        if (!options_.anonymousTemporary || !ThroughAnonymousFile()) {
            ThroughNamedFile();
        }
        SyncFolder();
    }

private:
    // Refuses a target that is there but is no file this user may write.
    void CheckTarget() {
        exists_ = false;
        if (::stat(target_.c_str(), &status_) != 0) {
            if (errno != ENOENT) {
                Fail(errno);
            }
            return;
        }
        if (S_ISDIR(status_.st_mode)) {
            Fail(EISDIR);
        }
        if (!S_ISREG(status_.st_mode)) {
            Fail(EINVAL);
        }
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
            Fail(errno);
        }
        exists_ = true;
    }

    // False when this file system has no anonymous files or cannot name
    // them, and the target is untouched: the write is to be made through a
    // named file.
    bool ThroughAnonymousFile() {
        Descriptor file(::openat(folder_.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (file.Get() < 0) {
            const int error = errno;
            if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) {
                return false;
            }
            CreationFailed(error);
            return true;
        }
        Fill(file.Get());  // on a failure the file vanishes with its descriptor
        if (!exists_) {
            // A new name in one step: nothing is ever left behind.
            const int error = LinkAnonymous(file.Get(), folder_.Get(), name_);
            if (error == 0) {
                return true;  // flushed already; closing can lose nothing
            }
            if (error == EEXIST) {
                // A file took the name meanwhile: check it, and replace it as
                // any other through a named file.
                CheckTarget();
                return false;
            }
            if (CannotName(error)) {
                return false;
            }
            Fail(error);
        }
        // A link cannot take an existing name, so the file is named for the
        // instant until the rename.
        std::string temporary;
        for (int attempt = 1;; ++attempt) {
            temporary = TemporaryFileName();
            const int error = LinkAnonymous(file.Get(), folder_.Get(), temporary);
            if (error == 0) {
                break;
            }
            if (error == EEXIST && attempt < kNameAttempts) {
                continue;
            }
            if (CannotName(error)) {
                return false;
            }
            Fail(error);
        }
        RenameOverTarget(temporary);  // at once: the window for a stray name stays short
        return true;                  // flushed already; closing can lose nothing
    }

    void ThroughNamedFile() {
        std::string temporary;
        Descriptor file;
        for (int attempt = 1;; ++attempt) {
            temporary = TemporaryFileName();
            file.Reset(::openat(folder_.Get(), temporary.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (file.Get() >= 0) {
                break;
            }
            if (errno == EEXIST && attempt < kNameAttempts) {
                continue;
            }
            CreationFailed(errno);
            return;
        }
        try {
            Fill(file.Get());
        } catch (...) {
            file.Reset();
            Discard(temporary);
            throw;
        }
        if (const int error = file.Close(); error != 0) {
            Discard(temporary);
            Fail(error);
        }
        RenameOverTarget(temporary);
    }

    // The folder takes no new file: an existing file may still be rewritten
    // in place when the caller allows it.
    void CreationFailed(int errorNumber) {
        const bool folderRefuses = errorNumber == EACCES || errorNumber == EPERM;
        if (!(folderRefuses && exists_ && options_.inPlacePadding)) {
            Fail(errorNumber);
        }
        Descriptor file(::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.Get() < 0) {
            Fail(errno);
        }
        struct stat status {};
        if (::fstat(file.Get(), &status) != 0) {
            Fail(errno);
        }
        if (!S_ISREG(status.st_mode)) {
            Fail(EINVAL);
        }
        // The new contents go over the old with one call, padded to cover
        // all of them, and only then is the file cut to its length: a kill
        // finds the old file, the new one with padding or the new one, never
        // a new beginning on an old end and never an empty file.
        const auto oldSize = static_cast<std::size_t>(status.st_size);
        std::string padded(contents_);
        if (padded.size() < oldSize) {
            padded.append(oldSize - padded.size(), *options_.inPlacePadding);
        }
        if (const int error = WriteAll(file.Get(), padded); error != 0) {
            Fail(error);
        }
        if (::fsync(file.Get()) != 0) {
            Fail(errno);
        }
        if (contents_.size() < oldSize) {
            if (::ftruncate(file.Get(), static_cast<off_t>(contents_.size())) != 0 ||
                ::fsync(file.Get()) != 0) {
                Fail(errno);
            }
        }
        if (const int error = file.Close(); error != 0) {
            Fail(error);
        }
    }

    // The new file's permissions and contents, flushed to disk.
    void Fill(int file) {
        if (exists_) {
            // Only a privileged process may give the file to its old owner.
            [[maybe_unused]] const int owned = ::fchown(file, status_.st_uid, status_.st_gid);
            const mode_t wanted = status_.st_mode & 0777;
            if (::fchmod(file, wanted) != 0) {
                // A file system without permission bits may refuse; that is
                // harmless while the new file is no more open than the old.
                const int error = errno;
                struct stat now {};
                if (::fstat(file, &now) != 0 || (now.st_mode & 0777 & ~wanted) != 0) {
                    Fail(error);
                }
            }
        }
        if (const int error = WriteAll(file, contents_); error != 0) {
            Fail(error);
        }
        if (::fsync(file) != 0) {
            Fail(errno);
        }
    }

    void RenameOverTarget(const std::string& temporary) {
        if (::renameat(folder_.Get(), temporary.c_str(), folder_.Get(), name_.c_str()) != 0) {
            const int error = errno;
            Discard(temporary);
            Fail(error);
        }
    }

    void Discard(const std::string& temporary) { ::unlinkat(folder_.Get(), temporary.c_str(), 0); }

    // Makes the new name itself durable; the contents are safe already.
    void SyncFolder() {
        Descriptor folder(::open(folderPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() >= 0) {
            ::fsync(folder.Get());
        }
    }

    const std::string target_;
    const std::string name_;
    const std::string folderPath_;
    const std::string_view contents_;
    const ReplaceFileOptions options_;
    Descriptor folder_;
    bool exists_ = false;
    struct stat status_ {};
};

}  // namespace

void ReplaceFile(const QString& path, std::string_view contents,
                 const ReplaceFileOptions& options) {
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty()) {
        Fail(EINVAL);
    }
    Replacement(FollowLinks(native.toStdString()), contents, options).Run();
}

void RemoveLeftoversBeside(const QString& path) noexcept {
    try {
        const QByteArray native = QFile::encodeName(path);
        if (native.isEmpty()) {
            return;
        }
        const Descriptor folder(::open(FolderOf(FollowLinks(native.toStdString())).c_str(),
                                       O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() >= 0) {
            RemoveLeftoverTemporaries(folder.Get());
        }
    } catch (...) {
        // A link that cannot be followed, or no memory: nothing to clean.
    }
}

}  // namespace kurvana
