// libFuzzer target for the function-file reader. The first input byte says
// how many entries the table holds before the load (0..257); the rest is the
// file. Whatever the file holds, a file with a record that is not a
// function's must be refused whole, and a load must stop at the free slots,
// keep every byte of a loaded record but the text counts, cap those at 100,
// and mirror each entry with its list line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <QString>

#include "function_list/function_file.h"
#include "function_list/function_table.h"
#include "text/errors.h"

namespace {

class KeptList : public kurvana::ListMirror {
public:
    void AppendLine(const std::string& line) override { lines.push_back(line); }
    void RemoveLine(int index) override { lines.erase(lines.begin() + index); }
    std::optional<int> SelectedIndex() const override { return std::nullopt; }
    std::vector<std::string> lines;
};

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "function file fuzzer: %s\n", what);
        std::abort();
    }
}

// The input file: an in-memory one, so that the file system does not slow
// the search down; the reader opens it by name like any other.
int InputFile() {
    static const int descriptor = memfd_create("function-file", 0);
    Check(descriptor >= 0, "no in-memory file");
    return descriptor;
}

const std::string& InputPath() {
    static const std::string path = "/proc/self/fd/" + std::to_string(InputFile());
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int existing = data[0] % (kurvana::kFunctionCapacity + 1);
    const std::uint8_t* file = data + 1;
    const std::size_t fileSize = size - 1;

    Check(ftruncate(InputFile(), 0) == 0, "cannot empty the input");
    Check(pwrite(InputFile(), file, fileSize, 0) == static_cast<ssize_t>(fileSize), "short write");

    auto table = std::make_unique<kurvana::FunctionTable>();
    table->FuncCount = existing;
    KeptList list;
    kurvana::FunctionFileReader reader(QString::fromStdString(InputPath()));
    const std::int64_t records = static_cast<std::int64_t>(fileSize) / kurvana::kRecordSize;
    Check(reader.RecordCount() == records, "record count");
    const kurvana::FunctionFileContents contents = reader.ReadAll();
    reader.Close();

    // A file is refused whole, with nothing kept, when one of its whole
    // records has an empty expression or a control character in it.
    bool functionRecords = true;
    for (std::int64_t i = 0; i < records; ++i) {
        const std::uint8_t* expr = file + i * kurvana::kRecordSize + 101;
        const std::size_t length = std::min<std::uint8_t>(expr[0], 100);
        functionRecords =
            functionRecords && length > 0 &&
            std::all_of(expr + 1, expr + 1 + length, [](std::uint8_t c) { return c >= 32; });
    }
    Check(contents.functionRecords == functionRecords, "function records");
    Check(contents.recordCount == records, "whole records");
    Check(contents.partialBytes == static_cast<std::int64_t>(fileSize) % kurvana::kRecordSize,
          "partial record");
    if (!functionRecords) {
        Check(contents.records.empty(), "a refused file keeps nothing");
        return 0;
    }
    const auto result = kurvana::AppendRecords(*table, list, contents);

    const std::int64_t expected =
        std::min<std::int64_t>(records, kurvana::kFunctionCapacity - existing);
    Check(result.loaded == expected, "loaded count");
    Check(result.notRead == records - expected, "unread count");
    Check(table->FuncCount == existing + result.loaded, "FuncCount");
    Check(list.lines.size() == static_cast<std::size_t>(result.loaded), "list lines");
    for (int i = 0; i < existing; ++i) {
        const auto& slot = table->Functions[static_cast<std::size_t>(i)];
        Check(slot.Name[0] == 0 && slot.Expr[0] == 0 && slot.Width == 0, "entry before the load");
    }
    for (int i = 0; i < result.loaded; ++i) {
        const auto& slot = table->Functions[static_cast<std::size_t>(existing + i)];
        std::uint8_t stored[sizeof(kurvana::TFuncRec)];
        std::memcpy(stored, &slot, sizeof stored);
        const std::uint8_t* source = file + static_cast<std::size_t>(i) * kurvana::kRecordSize;
        Check(stored[0] == std::min<std::uint8_t>(source[0], 100), "Name count");
        Check(stored[101] == std::min<std::uint8_t>(source[101], 100), "Expr count");
        stored[0] = source[0];
        stored[101] = source[101];
        Check(std::memcmp(stored, source, sizeof stored) == 0, "record bytes");
        Check(list.lines[static_cast<std::size_t>(i)] == "y=" + kurvana::GetRecordText(slot.Expr),
              "list line");
        Check(list.lines[static_cast<std::size_t>(i)].size() <= 102, "list line length");
    }
    return 0;
}
