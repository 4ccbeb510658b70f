/*
 * Converts between the function table's records and the bytes of a function file. The reader
 * measures the file when it opens it, ReadAll then passes every whole record through
 * IsFunctionRecord, and AppendRecords puts the kept ones into the table and its list. Reading and
 * appending are separate steps, so a failed read or a foreign file never reaches the table. System
 * failures are thrown as input/output errors.
 */
#include "function_list/function_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "files/io_error.h"
#include "files/replace_file.h"

namespace kurvana {

// The file holds the records exactly as they lie in memory.
static_assert(std::endian::native == std::endian::little);
static_assert(kRecordSize == 232);

namespace {

// A text field has 101 bytes: the count and at most 100 characters.
constexpr std::uint8_t kMaxCount = 100;

std::string EncodedPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

// "a.FIF" stays as it is, while "a.txt" becomes "a.txt.fif".
QString FunctionFileName(const QString& chosen) {
    if (chosen.endsWith(QStringLiteral(".fif"), Qt::CaseInsensitive)) {
        return chosen;
    }
    return chosen + QStringLiteral(".fif");
}

void WriteFunctionFile(const QString& path, std::span<const TFuncRec> records) {
    ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(records.data()),
                                       records.size_bytes()));
}

// Looks only at the characters Expr counts: with a count of 3, bytes 1 to 3 must be 32 or above
// and the rest is ignored. An empty Expr fails, and a count of 200 is taken as 100. Name is not
// examined.
bool IsFunctionRecord(const TFuncRec& record) {
    const std::size_t length = std::min(record.Expr[0], kMaxCount);
    if (length == 0) {
        return false;
    }
    return std::none_of(record.Expr.begin() + 1, record.Expr.begin() + 1 + length,
                        [](std::uint8_t c) { return c < 32; });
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
        // close may overwrite errno, so it is saved first. The destructor does not run when a
        // constructor throws, hence the close here.
        const int errorNumber = errno;
        close(descriptor_);
        descriptor_ = -1;
        throw InOutErrorFromErrno(errorNumber);
    }
    // A directory can be opened for reading, so open alone does not reject it.
    if (S_ISDIR(status.st_mode)) {
        close(descriptor_);
        descriptor_ = -1;
        throw InOutErrorFromErrno(EISDIR);
    }
    // Only a plain file has a size that counts records; anything else holds none.
    if (S_ISREG(status.st_mode)) {
        // A file of 500 bytes gives 2 records and 36 partial bytes.
        recordCount_ = status.st_size / kRecordSize;
        partialBytes_ = status.st_size % kRecordSize;
    }
}

FunctionFileReader::~FunctionFileReader() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

// Reads on from the descriptor's current position, so it can deliver the records once per reader;
// a second call would meet the end of the file and throw.
FunctionFileContents FunctionFileReader::ReadAll() {
    FunctionFileContents contents;
    contents.recordCount = recordCount_;
    contents.partialBytes = partialBytes_;
    if (descriptor_ < 0 || recordCount_ <= 0) {
        return contents;
    }
    contents.records.reserve(
        static_cast<std::size_t>(std::min<std::int64_t>(recordCount_, kFunctionCapacity)));

    // The records pass in batches, so that a large file needs no more memory
    // than the table does; each is checked as it arrives.
    constexpr std::int64_t kBatchRecords = 64;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kBatchRecords * kRecordSize));
    for (std::int64_t done = 0; done < recordCount_;) {
        // 150 records pass as batches of 64, 64 and 22.
        const std::int64_t batch = std::min(kBatchRecords, recordCount_ - done);
        const std::size_t wanted = static_cast<std::size_t>(batch * kRecordSize);
        std::size_t filled = 0;
        // read may return fewer bytes than asked for, so it is repeated until the batch is full.
        while (filled < wanted) {
            const ssize_t count = read(descriptor_, buffer.data() + filled, wanted - filled);
            if (count < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw InOutErrorFromErrno(errno);
            }
            // The file has become shorter since its size was taken.
            if (count == 0) {
                throw ReadBeyondEndOfFile();
            }
            filled += static_cast<std::size_t>(count);
        }
        for (std::int64_t k = 0; k < batch; ++k) {
            TFuncRec record;
            std::memcpy(&record, buffer.data() + k * kRecordSize, kRecordSize);
            if (!IsFunctionRecord(record)) {
                // One bad record refuses the whole file, so those already collected are dropped.
                contents.records.clear();
                contents.functionRecords = false;
                return contents;
            }
            // Records past the 257th are still checked but not kept, so a bad record 300 refuses
            // the file as well.
            if (contents.records.size() < static_cast<std::size_t>(kFunctionCapacity)) {
                record.Name[0] = std::min(record.Name[0], kMaxCount);
                record.Expr[0] = std::min(record.Expr[0], kMaxCount);
                contents.records.push_back(record);
            }
        }
        done += batch;
    }
    return contents;
}

AppendResult AppendRecords(FunctionTable& table, ListMirror& list,
                           const FunctionFileContents& contents) {
    AppendResult result;
    const std::int64_t freeSlots =
        std::max<std::int64_t>(0, kFunctionCapacity - std::int64_t{table.FuncCount});
    const std::int64_t appended =
        std::min(static_cast<std::int64_t>(contents.records.size()), freeSlots);
    for (std::int64_t k = 0; k < appended; ++k) {
        TFuncRec& slot = table.Functions[static_cast<std::size_t>(table.FuncCount)];
        slot = contents.records[static_cast<std::size_t>(k)];
        table.Hidden[static_cast<std::size_t>(table.FuncCount)] = false;
        list.AppendLine("y=" + GetRecordText(slot.Expr));
        // The count rises only after the list has its line, so if AppendLine throws, the entry is
        // not counted.
        ++table.FuncCount;
        ++result.loaded;
    }
    // Counted from the file's total, because contents.records stops at 257: 300 records into an
    // empty table give 257 loaded and 43 not read.
    result.notRead = contents.recordCount - result.loaded;
    return result;
}

void FunctionFileReader::Close() {
    if (descriptor_ < 0) {
        return;
    }
    const int closed = close(descriptor_);
    // Cleared before the result is tested, so that the destructor cannot close the same number
    // again after the system has reused it.
    descriptor_ = -1;
    if (closed != 0) {
        throw InOutErrorFromErrno(errno);
    }
}

}  // namespace kurvana
