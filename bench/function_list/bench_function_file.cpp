// Loading a function file of 257 records into an empty table, without the
// redraw: the file reader alone, and the whole open command with ports that
// only keep what they are given.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "function_list/function_commands.h"
#include "function_list/function_file.h"
#include "tests/support/recording_ports.h"

namespace kurvana {
namespace {

using testing::RecordingList;
using testing::RecordingStatus;

// Stands in for the plot so the open command's time holds no drawing: DrawFunction reports success
// at once, and the other two calls do nothing.
class NoPlot : public PlotPort {
public:
    bool DrawFunction(const std::string&, Color, std::int32_t, bool) override { return true; }
    void DrawAxes() override {}
    void DrawAllFunctions(bool) override {}
};

// Plays the user's part in the open command: both file dialogs return the path given at
// construction, questions get No, and messages are dropped, so a failure has to be noticed some
// other way.
class ChosenFile : public DialogPort {
public:
    explicit ChosenFile(QString path) : path_(std::move(path)) {}
    void ShowInformation(const std::string&) override {}
    void ShowError(const std::string&) override {}
    Answer AskYesNo(const std::string&) override { return Answer::No; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::No; }
    std::optional<FileChoice> ChooseOpenFile(const FileDialogRequest&) override {
        return FileChoice{path_, 0};
    }
    std::optional<FileChoice> ChooseSaveFile(const FileDialogRequest&) override {
        return FileChoice{path_, 0};
    }

private:
    QString path_;
};

// A file of 257 records with typical expressions.
QString MakeFile(const QTemporaryDir& folder) {
    const char* expressions[] = {"x^2-3*x+1", "sin(x)", "cos(2*x)/x", "ln(x)",  "|x|-2",
                                 "exp(x/4)",  "tg(x)",  "1/x",        "x^3/10", "arcctg(x)"};
    std::vector<TFuncRec> records(kFunctionCapacity);
    for (int i = 0; i < kFunctionCapacity; ++i) {
        std::memset(&records[i], 0, sizeof(TFuncRec));
        SetRecordText(records[i].Name, "function");
        // The divisor must match the ten expressions above. Record 256, the last, takes index 6,
        // tg(x).
        SetRecordText(records[i].Expr, expressions[i % 10]);
        records[i].Color = i;
        // Widths run from 1 to 20 and start over: record 19 gets 20, record 20 gets 1.
        records[i].Width = i % 20 + 1;
    }
    // The file goes when the caller's folder object is destroyed, so that object must outlive
    // every use of the returned path.
    const QString path = folder.filePath("bench.fif");
    WriteFunctionFile(path, records);
    return path;
}

void BM_ReadFunctionFile(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = MakeFile(folder);
    auto table = std::make_unique<FunctionTable>();
    RecordingList list;
    for (auto _ : state) {
        // Each pass must start from an empty table, or the second would find the 257 records of
        // the first; the kept lines would likewise pile up.
        table->FuncCount = 0;
        list.lines.clear();
        // A new reader for each pass puts its construction and Close into the measured time.
        FunctionFileReader reader(path);
        const FunctionFileContents contents = reader.ReadAll();
        reader.Close();
        const AppendResult result = AppendRecords(*table, list, contents);
        benchmark::DoNotOptimize(result);
    }
    // The count is reset in every pass, so this checks the last one.
    if (table->FuncCount != kFunctionCapacity) {
        state.SkipWithError("not every record was loaded");
    }
}
BENCHMARK(BM_ReadFunctionFile)->Unit(benchmark::kMicrosecond);

void BM_OpenCommandWithoutRedraw(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = MakeFile(folder);
    auto table = std::make_unique<FunctionTable>();
    RecordingList list;
    RecordingStatus status;
    NoPlot plot;
    ChosenFile dialogs(path);
    const FunctionCommandPorts ports{*table, list, status, dialogs, plot};
    for (auto _ : state) {
        table->FuncCount = 0;
        list.lines.clear();
        OpenFunctionFile(ports);
    }
    // With ShowError silent, the record count is what reveals a failed open here.
    if (table->FuncCount != kFunctionCapacity) {
        state.SkipWithError("not every record was loaded");
    }
}
BENCHMARK(BM_OpenCommandWithoutRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kurvana
