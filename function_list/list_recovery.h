// The function list kept through a crash. After every change the list goes
// to this instance's recovery file in the function file's format, written
// off the calling thread (BackgroundFileWriter), so that plotting stays as
// fast as without it; an empty list has no file, and a clean end removes it.
// At start, the lists of instances that are gone are offered back, unless
// another instance is running (recovery_folder.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QString>

#include "files/background_file_writer.h"
#include "files/recovery_folder.h"
#include "function_list/function_table.h"
#include "ports/dialog_port.h"

namespace kurvana {

class ListRecovery {
public:
    // Takes this instance's lock in the folder, creating the folder when
    // needed. writer: how the recovery file is written (tests slow it
    // down); ReplaceFile by default. Throws InOutError.
    explicit ListRecovery(const QString& folder, BackgroundFileWriter::Writer writer = {});
    // A clean end: the recovery file is removed, then the lock file.
    ~ListRecovery();

    // Hands the listed records (0 .. FuncCount-1, each its whole 232 bytes)
    // to the writer when they differ from what it was handed last; an empty
    // list removes the file.
    void NoteList(const FunctionTable& table);
    // Returns once the list noted last is on disk (or its write failed).
    void Flush() { writer_.Flush(); }
    // The message of the first write that failed since the last call.
    std::optional<std::string> TakeFailure() { return writer_.TakeFailure(); }

    const QString& Folder() const { return lock_.Folder(); }
    const QString& RecoveryPath() const { return lock_.RecoveryPath(); }
    Leftovers FindLeftovers() const { return kurvana::FindLeftovers(Folder(), lock_.LockPath()); }

private:
    InstanceLock lock_;
    std::string noted_;  // the contents handed to the writer last
    BackgroundFileWriter writer_;
};

// "Программа была закрыта аварийно. Восстановить список функций (N)?"
// (Windows-1251).
std::string RecoveryQuestion(std::int64_t count);

struct RecoveryFileCheck {
    std::optional<std::int64_t> records;  // nullopt: the file cannot be read
    std::string problem;                  // why not (Windows-1251)
};

// Reads the whole file: a recovery file is a plain file of at most 257
// whole records. Anything else, and a file that fails to read, cannot be
// one.
RecoveryFileCheck CheckRecoveryFile(const QString& path);

// Loads a recovery file as «Открыть» loads a file; false when it failed
// (and reported why).
using LoadRecoveryFile = std::function<bool(const QString& path)>;

// Offers every list that instances that are gone left behind, the latest
// first, unless another instance is running. A file that cannot be read is
// set aside under a new name with one message; for every other the user is
// asked RecoveryQuestion with its number of functions: Да loads it into the
// table, and once the table is in this instance's own recovery file the old
// one goes; Нет removes it. A file with no functions is removed without a
// question.
void OfferLeftoverLists(ListRecovery& recovery, const FunctionTable& table, DialogPort& dialogs,
                        const LoadRecoveryFile& load);

}  // namespace kurvana
