/*
 * Tells the recovery files of dead instances from those of running ones by probing lock files. The
 * constructor of InstanceLock creates and locks a file under a passing name, renames it, and from
 * then on the open descriptor marks the instance as alive. FindLeftovers takes that lock's path to
 * leave its own instance out, probes the others with IsLockHeld and lists the recovery files with
 * no live owner. A listed file keeps its lock file until RemoveLeftover or SetLeftoverAside deals
 * with the pair. The folder's file names are the only state shared between processes, so the
 * suffixes and the order of renames and removals matter.
 */
#include "files/recovery_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "files/io_error.h"

namespace kurvana {
namespace {

const QString kRecoveryPrefix = QStringLiteral("kurvana3-");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kRecoverySuffix = QStringLiteral(".fif");
const QString kNewLockSuffix = QStringLiteral(".lock.new");
const QString kAsideSuffix = QStringLiteral(".unreadable");
constexpr int kAsideAttempts = 1000;
// A lock file not yet named is free only for the instant between its
// creation and its lock; one older than this is a crash's leftover.
constexpr qint64 kFreshLockSeconds = 60;

std::string Native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

[[noreturn]] void FailFromErrno(int errorNumber) {
    throw InOutErrorFromErrno(errorNumber);
}

// A missing file counts as removed, so a call can be repeated after a partial clean-up.
void RemoveIfThere(const QString& path) {
    if (::unlink(Native(path).c_str()) != 0 && errno != ENOENT) {
        FailFromErrno(errno);
    }
}

// Creates every missing folder of the path, readable by this user only.
void MakeFolders(const QString& folder) {
    const std::string path = Native(QDir::cleanPath(folder));
    // The search starts at 1 to skip the root slash: "/home/a/b" makes "/home", "/home/a", then,
    // with end at npos, the whole path.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            FailFromErrno(errno);
        }
        if (end == std::string::npos) {
            break;
        }
    }
    // EEXIST is also what mkdir reports when a plain file has the name, so the end result is
    // checked. stat follows links, so a link to a folder passes.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        FailFromErrno(errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        FailFromErrno(ENOTDIR);
    }
}

// The path must end in ".fif", since the suffix is cut by length alone: "kurvana3-12-5.fif" gives
// "kurvana3-12-5.lock".
QString LockPathOf(const QString& recoveryPath) {
    QString path = recoveryPath;
    path.chop(kRecoverySuffix.size());
    return path + kLockSuffix;
}

// Whether a process of the id in the lock file is alive; for file systems
// without locks.
bool NamesLiveProcess(int descriptor) {
    // One byte is held back from the read, so the zeroed buffer still ends the text for strtol.
    char text[32] = {};
    const ssize_t count = ::pread(descriptor, text, sizeof text - 1, 0);
    if (count <= 0) {
        return false;
    }
    char* end = nullptr;
    const long id = std::strtol(text, &end, 10);
    // Zero and negative ids would make kill address process groups instead of one process.
    if (end == text || id <= 0) {
        return false;
    }
    // Signal 0 delivers nothing and only tests for existence. EPERM means the process exists but
    // belongs to someone else.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace

QString RecoveryFolder() {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = !state.isEmpty() && QDir::isAbsolutePath(state)
                             ? state
                             : QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/Kurvana3"));
}

InstanceLock::InstanceLock(const QString& folder) : folder_(QDir::cleanPath(folder)) {
    MakeFolders(folder_);
    const QString id = QString::number(::getpid());
    for (qint64 stamp = QDateTime::currentMSecsSinceEpoch();; ++stamp) {
        const QString base = folder_ + QLatin1Char('/') + kRecoveryPrefix + id + QLatin1Char('-') +
                             QString::number(stamp);
        // An existing recovery file also rules a name out, or this instance would take over
        // another's data. The stamp then grows by one until a name is free.
        if (QFileInfo::exists(base + kLockSuffix) || QFileInfo::exists(base + kRecoverySuffix) ||
            QFileInfo::exists(base + kNewLockSuffix)) {
            continue;
        }
        // Locked under a name no search looks at, then renamed: a lock file
        // is never seen unlocked while its instance lives.
        const std::string fresh = Native(base + kNewLockSuffix);
        // O_CLOEXEC matters for the lock too: a started program that inherited the descriptor
        // would keep it held after this process ends.
        descriptor_ = ::open(fresh.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (descriptor_ < 0) {
            // Another process created the name after the check above, so the next stamp is tried.
            if (errno == EEXIST) {
                continue;
            }
            FailFromErrno(errno);
        }
        const int failure = [&] {
            // A file system without locks is accepted, because IsLockHeld can then go by the
            // process id written next.
            if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK &&
                errno != EOPNOTSUPP) {
                return errno;
            }
            const std::string text = id.toStdString() + "\n";
            if (::write(descriptor_, text.data(), text.size()) !=
                static_cast<ssize_t>(text.size())) {
                return errno != 0 ? errno : EIO;
            }
            // The lock belongs to the open file and not to its name, so it survives the rename.
            // The id is already inside when the final name appears.
            if (::rename(fresh.c_str(), Native(base + kLockSuffix).c_str()) != 0) {
                return errno;
            }
            return 0;
        }();
        // A constructor that throws gets no destructor call, so the file and descriptor are given
        // up here.
        if (failure != 0) {
            ::unlink(fresh.c_str());
            ::close(descriptor_);
            descriptor_ = -1;
            FailFromErrno(failure);
        }
        lockPath_ = base + kLockSuffix;
        recoveryPath_ = base + kRecoverySuffix;
        return;
    }
}

// The name goes before the lock is released, so no search finds this file free. The recovery file
// is not touched: if it still exists, a later FindLeftovers can list it.
InstanceLock::~InstanceLock() {
    ::unlink(Native(lockPath_).c_str());
    ::close(descriptor_);
}

bool IsLockHeld(const QString& lockPath) {
    // O_NONBLOCK keeps the open from hanging if the name turns out to be a pipe.
    const int descriptor = ::open(Native(lockPath).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return false;
    }
    bool held = false;
    // A shared lock is refused while an owner holds its exclusive one, yet two probes at once do
    // not take each other for an owner.
    if (::flock(descriptor, LOCK_SH | LOCK_NB) == 0) {
        ::flock(descriptor, LOCK_UN);
    } else if (errno == EWOULDBLOCK) {
        held = true;
    } else {
        held = NamesLiveProcess(descriptor);
    }
    ::close(descriptor);
    return held;
}

Leftovers FindLeftovers(const QString& folder, const QString& ownLockPath) {
    Leftovers found;
    const QDir directory(folder);
    const QString own = QFileInfo(ownLockPath).fileName();
    const QFileInfoList locks =
        directory.entryInfoList({kRecoveryPrefix + QStringLiteral("*") + kLockSuffix,
                                 kRecoveryPrefix + QStringLiteral("*") + kNewLockSuffix},
                                QDir::Files | QDir::Hidden | QDir::System);
    std::vector<QString> freeLocks;
    for (const QFileInfo& lock : locks) {
        // A lock taken through another descriptor conflicts even within one process, so without
        // this skip the caller's own lock would count as another instance.
        if (lock.fileName() == own) {
            continue;
        }
        // A free ".lock" is listed for removal at once, a free ".lock.new" only past the age
        // limit: at 60 seconds it stays, at 61 it is listed.
        if (IsLockHeld(lock.filePath())) {
            found.otherInstanceRunning = true;
        } else if (!lock.fileName().endsWith(kNewLockSuffix) ||
                   lock.lastModified().secsTo(QDateTime::currentDateTime()) > kFreshLockSeconds) {
            freeLocks.push_back(lock.filePath());
        }
    }

    QFileInfoList recoveries = directory.entryInfoList(
        {kRecoveryPrefix + QStringLiteral("*") + kRecoverySuffix},
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Time);
    for (const QFileInfo& recovery : recoveries) {
        const QString lock = LockPathOf(recovery.filePath());
        // The lock is probed again, as its owner may have ended or another instance started since
        // the first pass. A missing lock file counts as not held.
        if (QFileInfo(lock).fileName() == own || IsLockHeld(lock)) {
            continue;
        }
        found.recoveryFiles.push_back(recovery.filePath());
        // The lock file stays beside its recovery file until the caller settles the pair.
        freeLocks.erase(std::remove(freeLocks.begin(), freeLocks.end(), lock), freeLocks.end());
    }
    // What an instance that left no list behind still holds. A lock file is
    // taken away only while it is free, so a running instance keeps its own.
    for (const QString& lock : freeLocks) {
        ::unlink(Native(lock).c_str());
    }
    return found;
}

// The recovery file goes first: if removing the lock file then fails, what remains is a lone free
// lock that FindLeftovers clears.
void RemoveLeftover(const QString& recoveryPath) {
    RemoveIfThere(recoveryPath);
    RemoveIfThere(LockPathOf(recoveryPath));
}

QString SetLeftoverAside(const QString& recoveryPath) {
    const std::string from = Native(recoveryPath);
    // The first name has no number, the next ends in "-2" and the last in "-1000". None ends in
    // ".fif", so FindLeftovers passes them by.
    for (int attempt = 1; attempt <= kAsideAttempts; ++attempt) {
        const QString aside = recoveryPath + kAsideSuffix +
                              (attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt));
        const std::string to = Native(aside);
        // The kernel checks and renames in one step, so a file set aside earlier is not
        // overwritten.
        int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            // A file system that cannot refuse to replace: look first.
            if (QFileInfo::exists(aside)) {
                continue;
            }
            result = ::rename(from.c_str(), to.c_str());
        }
        if (result == 0) {
            RemoveIfThere(LockPathOf(recoveryPath));
            return aside;
        }
        // Only a taken name leads to another attempt; other errors would not change with the name.
        if (errno != EEXIST) {
            FailFromErrno(errno);
        }
    }
    FailFromErrno(EEXIST);
}

}  // namespace kurvana
