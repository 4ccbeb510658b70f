/*
 * Mirrors the listed records as raw bytes into a recovery file and, at start, goes through the
 * files left by other instances. NoteList compares the new bytes with those handed over last and
 * posts a write or a removal to the background writer. OfferLeftoverLists checks each leftover,
 * asks about it, loads it, and removes it after the loaded list has been noted and flushed. A
 * leftover that fails its check or its load is renamed and reported, and the loop goes on to the
 * next.
 */
#include "function_list/list_recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <vector>

#include <QFile>

#include "files/io_error.h"
#include "function_list/function_file.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

// With 257 records of 232 bytes this is 59624 bytes.
constexpr std::int64_t kMaxRecoveryBytes = kFunctionCapacity * kRecordSize;

// Copies whole records, padding included, so a change in any of their bytes makes NoteList post
// again. Hidden lies outside the records, so hiding an entry does not.
std::string ListBytes(const FunctionTable& table) {
    const int count = std::clamp(table.FuncCount, 0, kFunctionCapacity);
    return std::string(reinterpret_cast<const char*>(table.Functions.data()),
                       static_cast<std::size_t>(count) * sizeof(TFuncRec));
}

RecoveryFileCheck Unreadable(std::string problem) {
    return RecoveryFileCheck{std::nullopt, std::move(problem)};
}

RecoveryFileCheck Unreadable(int errorNumber) {
    return Unreadable(InOutErrorFromErrno(errorNumber).what());
}

// The message for a recovery file set aside (or that could not be).
std::string SetAsideMessage(const QString& path, const std::string& problem) {
    std::string text = ToCp1251("Файл восстановления ") + QStringToCp1251(path) +
                       ToCp1251(" не удалось прочитать (") + problem + ").";
    // A failed rename becomes part of the message instead of leaving this function, so the
    // remaining leftovers still get their turn.
    try {
        const QString aside = SetLeftoverAside(path);
        text += ToCp1251(" Он сохранён под именем ") + QStringToCp1251(aside) + ".";
    } catch (const std::exception& error) {
        text += ToCp1251(" Переименовать его тоже не удалось (") + error.what() + ").";
    }
    return text;
}

}  // namespace

// lock_ is declared before writer_ and so is built first, which the writer's path depends on.
// Destruction runs the other way: the writer goes while the lock is still held.
ListRecovery::ListRecovery(const QString& folder, BackgroundFileWriter::Writer writer)
    : lock_(folder), writer_(lock_.RecoveryPath(), std::move(writer)) {}

ListRecovery::~ListRecovery() {
    writer_.PostRemoval();
}

void ListRecovery::NoteList(const FunctionTable& table) {
    std::string contents = ListBytes(table);
    // noted_ starts empty, so noting an empty list first posts nothing, not even a removal.
    if (contents == noted_) {
        return;
    }
    noted_ = contents;
    if (contents.empty()) {
        writer_.PostRemoval();
    } else {
        writer_.Post(std::move(contents));
    }
}

std::string RecoveryQuestion(std::int64_t count) {
    return ToCp1251("Программа была закрыта аварийно. Восстановить список функций (") +
           std::to_string(count) + ")?";
}

RecoveryFileCheck CheckRecoveryFile(const QString& path) {
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return Unreadable(errno);
    }
    // Closes the descriptor on every return below. Where errno is reported, it is read before this
    // close can change it.
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return Unreadable(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return Unreadable(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    }
    // 464 bytes pass as two records, while 500 leave a remainder of 36 and are refused. An empty
    // file passes with zero records.
    if (status.st_size % kRecordSize != 0) {
        return Unreadable(ToCp1251("размер не кратен ") + std::to_string(kRecordSize) +
                          ToCp1251(" байтам"));
    }
    if (status.st_size > kMaxRecoveryBytes) {
        return Unreadable(ToCp1251("больше ") + std::to_string(kFunctionCapacity) +
                          ToCp1251(" функций"));
    }
    // The spare byte reveals a file that grew after fstat: filling the buffer means more than
    // st_size bytes were there. It also keeps each read's length above zero, so a count of 0 means
    // end of file.
    std::vector<char> bytes(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        const ssize_t count = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return Unreadable(errno);
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
        if (filled == bytes.size()) {
            return Unreadable(ToCp1251("размер файла изменился во время чтения"));
        }
    }
    // Fewer bytes than fstat reported means the file shrank in the meantime.
    if (static_cast<off_t>(filled) != status.st_size) {
        return Unreadable(ReadBeyondEndOfFile().what());
    }
    return RecoveryFileCheck{static_cast<std::int64_t>(filled) / kRecordSize, {}};
}

void OfferLeftoverLists(ListRecovery& recovery, const FunctionTable& table, DialogPort& dialogs,
                        const LoadRecoveryFile& load) {
    const Leftovers leftovers = recovery.FindLeftovers();
    if (leftovers.otherInstanceRunning) {
        return;
    }
    for (const QString& path : leftovers.recoveryFiles) {
        const RecoveryFileCheck check = CheckRecoveryFile(path);
        if (!check.records) {
            dialogs.ShowInformation(SetAsideMessage(path, check.problem));
            continue;
        }
        if (*check.records == 0) {
            RemoveLeftover(path);
            continue;
        }
        if (dialogs.AskYesNo(RecoveryQuestion(*check.records)) != Answer::Yes) {
            RemoveLeftover(path);
            continue;
        }
        if (!load(path)) {
            dialogs.ShowInformation(SetAsideMessage(path, ToCp1251("загрузка не удалась")));
            continue;
        }
        // The list is safe in this instance's own file before the old one goes.
        recovery.NoteList(table);
        // The write runs in the background, so the old file must wait for Flush; removing it
        // earlier could leave neither file holding the list if the program died in between.
        recovery.Flush();
        RemoveLeftover(path);
    }
}

}  // namespace kurvana
