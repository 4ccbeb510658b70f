// The function file (".fif"): a header-less sequence of 232-byte TFuncRec
// records, byte for byte as they lie in the table. Every failure is an
// InOutError with the class library's input/output text.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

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

// Whether a record can be a function's as this program and its peers write
// them: an expression of at least one character, none of them a control
// character (a byte below 32). A text file, or most any other file, fails at
// its first record.
bool IsFunctionRecord(const TFuncRec& record);

// What a load takes from a function file, read and checked whole before the
// list is touched.
struct FunctionFileContents {
    // The first kFunctionCapacity whole records in file order, a text count
    // above 100 stored as 100 and every other byte as read. Empty when the
    // file holds a record that is not a function's.
    std::vector<TFuncRec> records;
    std::int64_t recordCount = 0;   // whole records in the file
    std::int64_t partialBytes = 0;  // bytes after the last whole record, never read
    bool functionRecords = true;    // every whole record passed IsFunctionRecord
};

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

    // Reads and checks every whole record, keeping the first
    // kFunctionCapacity, and stops at the first one that is not a function's.
    // Throws InOutError ("Read beyond end of file" for a file that ends
    // sooner than its size said); nothing read is kept then.
    FunctionFileContents ReadAll();

    // Closes the file; throws InOutError when the system reports a failure.
    void Close();

private:
    int descriptor_ = -1;
    std::int64_t recordCount_ = 0;
    std::int64_t partialBytes_ = 0;
};

struct AppendResult {
    int loaded = 0;            // records appended to the table
    std::int64_t notRead = 0;  // records of the file left out for want of free slots
};

// Appends the records to the table's free slots, each with its list line
// "y=" + Expr, and stops when the table is full.
AppendResult AppendRecords(FunctionTable& table, ListMirror& list,
                           const FunctionFileContents& contents);

}  // namespace kurvana
