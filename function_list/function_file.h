// The function file (".fif"): a header-less sequence of 232-byte TFuncRec
// records, byte for byte as they lie in the table. Every failure is an
// InOutError with the class library's input/output text.
#pragma once

#include <cstdint>
#include <span>

#include <QString>

#include "function_list/function_table.h"

namespace kurvana {

constexpr std::int64_t kRecordSize = sizeof(TFuncRec);

// The name a save writes to: the chosen name, with ".fif" appended unless it
// already ends in ".fif" in any letter case.
QString FunctionFileName(const QString& chosen);

// Writes the records in order, each as its whole 232 bytes, through
// ReplaceFile: a failure leaves an existing file as it was and no partial
// file behind, and an existing target that may not be written is refused
// ("File access denied") rather than replaced.
void WriteFunctionFile(const QString& path, std::span<const TFuncRec> records);

// A function file opened for one load. The number of records is the file's
// size divided by 232, rounded down, taken when the file is opened; the bytes
// after the last whole record are never read.
class FunctionFileReader {
public:
    // Opens the file; throws InOutError ("File not found", ...).
    explicit FunctionFileReader(const QString& path);
    ~FunctionFileReader();
    FunctionFileReader(const FunctionFileReader&) = delete;
    FunctionFileReader& operator=(const FunctionFileReader&) = delete;

    std::int64_t RecordCount() const { return recordCount_; }

    struct ReadResult {
        int loaded = 0;            // records appended to the table
        std::int64_t notRead = 0;  // records left in the file for want of free slots
    };

    // Appends the unread records to the table's free slots, each shown and
    // with its list line "y=" + Expr, and stops when the table is full. A text count byte
    // above 100 is stored as 100, so every entry holds at most 100 characters;
    // all other bytes are kept as read. On a failure (InOutError) the records
    // read completely before it stay in the table.
    ReadResult ReadInto(FunctionTable& table, ListMirror& list);

    // Closes the file; throws InOutError when the system reports a failure.
    void Close();

private:
    int descriptor_ = -1;
    std::int64_t recordCount_ = 0;
    std::int64_t position_ = 0;  // in records
};

}  // namespace kurvana
