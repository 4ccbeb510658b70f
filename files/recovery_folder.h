// The folder where the program keeps what it needs after a crash, and which
// running instance each file there belongs to.
//
// Every running instance owns two files in the folder under a name of its
// own, "kurvana3-<process id>-<start time in ms>": the lock file ".lock",
// which holds the process id and stays locked (flock) while the process
// lives, and the recovery file ".fif". The kernel drops the lock when the
// process ends, however it ends (kill -9, power loss), so a recovery file
// whose lock file is free, or gone, belongs to an instance that is gone.
// The pair of a process id and a start time keeps a later process of the
// same id (after a reboot) from taking the name of a file left behind.
#pragma once

#include <vector>

#include <QString>

namespace kurvana {

// $XDG_STATE_HOME/Kurvana3 when that variable holds an absolute path, else
// ~/.local/state/Kurvana3.
QString RecoveryFolder();

class InstanceLock {
public:
    // Creates the folder when needed (for this user only) and the lock file,
    // locked from the moment it has its name. Throws InOutError.
    explicit InstanceLock(const QString& folder);
    // Removes the lock file and unlocks it.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    const QString& Folder() const { return folder_; }
    const QString& LockPath() const { return lockPath_; }
    // This instance's recovery file (which may not exist).
    const QString& RecoveryPath() const { return recoveryPath_; }

private:
    QString folder_;
    QString lockPath_;
    QString recoveryPath_;
    int descriptor_ = -1;
};

struct Leftovers {
    // Another instance holds its lock: nothing of the folder is offered.
    bool otherInstanceRunning = false;
    // Recovery files of instances that are gone, the latest written first.
    std::vector<QString> recoveryFiles;
};

// What the folder holds of instances other than the one whose lock file is
// ownLockPath. The lock files of instances that are gone and left no
// recovery file are removed on the way.
Leftovers FindLeftovers(const QString& folder, const QString& ownLockPath);

// Whether the lock file belongs to an instance that is running: it is
// locked, or, where the file system has no locks, it names a live process.
bool IsLockHeld(const QString& lockPath);

// Removes a recovery file left by an instance that is gone, and its lock
// file. Throws InOutError.
void RemoveLeftover(const QString& recoveryPath);

// Renames a recovery file that cannot be read to a name no start looks at
// ("<name>.unreadable", or with "-2", "-3", ... after it), removes its lock
// file and returns the new path. Throws InOutError.
QString SetLeftoverAside(const QString& recoveryPath);

}  // namespace kurvana
