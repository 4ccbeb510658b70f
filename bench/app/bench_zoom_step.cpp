// One step of Ctrl + wheel over the picture, from the wheel event to the
// redrawn list painted on the widget: 10 listed functions on one evaluating
// thread, and the full list of 257 on 1, 2 and 4. The steps go in and out
// by turns, so every one redraws at a scale next to the default. Runs
// offscreen unless a platform is set.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "app/canvas_widget.h"
#include "app/main_form.h"
#include "bench/support/run_benchmarks.h"
#include "bench/support/window_setup.h"
#include "engine/solver.h"

namespace kurvana {
namespace {

void BM_CtrlWheelZoomStep(benchmark::State& state) {
    const int functions = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    QTemporaryDir folder;
    bench::SilentDialogs dialogs;
    dialogs.openPath = folder.filePath(QStringLiteral("mix.fif"));
    bench::WriteMixedFunctionFile(dialogs.openPath, functions);

    TMainForm form(dialogs, folder.filePath(QStringLiteral("Kurvana3options.ini")));
    if (!bench::ShowWindow(form, state)) {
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
    solver::SetDecimalSeparator('.');
    return kurvana::bench::RunBenchmarks<QApplication>(argc, argv);
}
