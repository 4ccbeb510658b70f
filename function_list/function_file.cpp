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

constexpr std::uint8_t kMaxTextLength = 100;

std::string EncodedPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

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

FunctionFileReader::FunctionFileReader(const QString& path) {
    const std::string name = EncodedPath(path);
    // Non-blocking, so that a pipe chosen by name cannot hang the open.
    descriptor_ = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0) {
        throw InOutErrorFromErrno(errno);
    }
    struct stat status {};
    if (fstat(descriptor_, &status) != 0) {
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
    const std::int64_t wanted = std::min(recordCount_ - position_, freeSlots);
    if (descriptor_ < 0 || wanted <= 0) {
        result.notRead = recordCount_ - position_;
        return result;
    }

    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(wanted * kRecordSize));
    std::size_t filled = 0;
    const auto commit = [&] {
        while (static_cast<std::size_t>(result.loaded + 1) * kRecordSize <= filled) {
            TFuncRec& slot = table.Functions[static_cast<std::size_t>(table.FuncCount)];
            std::memcpy(&slot, buffer.data() + result.loaded * kRecordSize, kRecordSize);
            slot.Name[0] = std::min(slot.Name[0], kMaxTextLength);
            slot.Expr[0] = std::min(slot.Expr[0], kMaxTextLength);
            table.Hidden[static_cast<std::size_t>(table.FuncCount)] = false;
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
            commit();
            throw InOutErrorFromErrno(errorNumber);
        }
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
