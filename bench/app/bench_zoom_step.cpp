// One step of Ctrl + wheel over the picture, from the wheel event to the
// redrawn list painted on the widget: 10 listed functions on one evaluating
// thread, and the full list of 257 on 1, 2 and 4. The steps go in and out
// by turns, so every one redraws at a scale next to the default. Runs
// offscreen unless a platform is set.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "app/canvas_widget.h"
#include "app/main_form.h"
#include "engine/solver.h"
#include "function_list/function_file.h"
#include "function_list/function_table.h"

namespace kurvana {
namespace {

// Answers the open dialog with the file of functions, and nothing else.
class OpeningDialogs : public AppDialogs {
public:
    void ShowInformation(const std::string&) override {}
    void ShowError(const std::string&) override {}
    Answer AskYesNo(const std::string&) override { return Answer::No; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::Cancel; }
    std::optional<FileChoice> ChooseOpenFile(const FileDialogRequest&) override {
        return FileChoice{openPath, 0};
    }
    std::optional<FileChoice> ChooseSaveFile(const FileDialogRequest&) override { return {}; }
    void ReportError(const std::string&) override {}
    bool RunPrintDialog(QPrinter&) override { return false; }

    QString openPath;
};

void BM_CtrlWheelZoomStep(benchmark::State& state) {
    const int functions = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    static const char* const kMix[] = {"x^2-3",    "sin(x)",   "1/x",     "ln(x)", "|x|-2",
                                       "exp(x/5)", "x^3/20-x", "cos(2x)", "tg(x)", "sin(x)*x/4"};
    QTemporaryDir folder;
    std::vector<TFuncRec> records(static_cast<std::size_t>(functions));
    for (int k = 0; k < functions; ++k) {
        TFuncRec& record = records[static_cast<std::size_t>(k)];
        record = TFuncRec{};
        SetRecordText(record.Name, "function");
        SetRecordText(record.Expr, kMix[k % 10]);
        record.Color = 0x0000FF;
        record.Width = 1 + k % 3;
    }
    OpeningDialogs dialogs;
    dialogs.openPath = folder.filePath(QStringLiteral("mix.fif"));
    WriteFunctionFile(dialogs.openPath, records);

    TMainForm form(dialogs, folder.filePath(QStringLiteral("Kurvana3options.ini")));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    form.Plot().SetThreadCount(threads);
    form.findChild<QAction*>(QStringLiteral("MOpen"))->trigger();
    if (form.findChild<QListWidget*>(QStringLiteral("FunctionList"))->count() != functions) {
        state.SkipWithError("the functions were not loaded");
        return;
    }
    auto* picture = form.findChild<CanvasWidget*>(QStringLiteral("Image1"));
    const auto* box = form.findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    QApplication::processEvents();

    int turn = 120;
    for (auto _ : state) {
        const QPoint pointer(box->horizontalScrollBar()->value() + box->viewport()->width() / 2,
                             box->verticalScrollBar()->value() + box->viewport()->height() / 2);
        QWheelEvent wheel(pointer, picture->mapToGlobal(pointer), QPoint(), QPoint(0, turn),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture, &wheel);
        QApplication::processEvents();  // the widget paints the new picture
        turn = -turn;
    }
    if (form.View().Edin != 20 && form.View().Edin != 40) {
        state.SkipWithError("the steps did not zoom");
    }
    form.Plot().SetThreadCount(1);
    dialogs.openPath.clear();
}
BENCHMARK(BM_CtrlWheelZoomStep)
    ->ArgNames({"functions", "threads"})
    ->Args({10, 1})
    ->Args({257, 1})
    ->Args({257, 2})
    ->Args({257, 4})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace kurvana

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    solver::SetDecimalSeparator('.');
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
