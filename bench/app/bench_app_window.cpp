// The window's own speed: start-up to the window shown with the empty plane
// drawn, a plot of sin(x) from the click on "Построить график" to its list
// line, a crossing search from the click to the filled result list, and the
// load of a full function file with its redraw, and fifty builds with and
// without the list kept for a crash. Runs offscreen unless a platform is
// set.
#include <memory>

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_form.h"
#include "bench/support/run_benchmarks.h"
#include "bench/support/window_setup.h"
#include "engine/solver.h"
#include "function_list/function_table.h"

namespace kurvana {
namespace {

using bench::ShowWindow;
using bench::SilentDialogs;

QString SettingsPath() {
    static QTemporaryDir directory;
    return directory.filePath(QStringLiteral("Kurvana3options.ini"));
}

void BM_StartUpToTheShownWindow(benchmark::State& state) {
    SilentDialogs dialogs;
    for (auto _ : state) {
        auto form = std::make_unique<TMainForm>(dialogs, SettingsPath());
        if (!ShowWindow(*form, state)) {
            break;
        }
        QApplication::processEvents();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
// The first window of the process also pays for loading fonts and styles.
BENCHMARK(BM_StartUpToTheShownWindow)
    ->Name("BM_FirstStartUpOfTheProcess")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StartUpToTheShownWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlotSineFromClickToListLine(benchmark::State& state) {
    SilentDialogs dialogs;
    TMainForm form(dialogs, SettingsPath());
    if (!ShowWindow(form, state)) {
        return;
    }
    auto* input = form.findChild<QLineEdit*>(QStringLiteral("InputString"));
    auto* build = form.findChild<QPushButton*>(QStringLiteral("Build"));
    auto* list = form.findChild<QListWidget*>(QStringLiteral("FunctionList"));
    auto* remove = form.findChild<QPushButton*>(QStringLiteral("DeleteSelected"));
    input->setText(QStringLiteral("sin(x)"));
    for (auto _ : state) {
        build->click();
        if (list->count() != 1) {
            state.SkipWithError("sin(x) was not listed");
            break;
        }
        state.PauseTiming();
        list->setCurrentRow(0);
        remove->click();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlotSineFromClickToListLine)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// "Найти точки пересечений" on the crossings page, from the click to the
// last line in the result list: sin(x) against cos(x) (64 lines), and two
// identical expressions (2001 lines).
void BM_CrossingsIntoTheList(benchmark::State& state, const char* second, int lines) {
    SilentDialogs dialogs;
    TMainForm form(dialogs, SettingsPath());
    if (!ShowWindow(form, state)) {
        return;
    }
    form.findChild<QTabWidget*>(QStringLiteral("MultiPages"))->setCurrentIndex(2);
    form.findChild<QComboBox*>(QStringLiteral("FirstFunc"))->setEditText(QStringLiteral("sin(x)"));
    form.findChild<QComboBox*>(QStringLiteral("SecondFunc"))
        ->setEditText(QString::fromUtf8(second));
    auto* search = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* results = form.findChild<QListWidget*>(QStringLiteral("CrossingsList"));
    for (auto _ : state) {
        search->click();
        if (results->count() != lines) {
            state.SkipWithError("the search did not list the expected lines");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_CrossingsIntoTheList, SinAgainstCos, "cos(x)", 64)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrossingsIntoTheList, IdenticalExpressions, "sin(x)", 2001)
    ->Unit(benchmark::kMillisecond);

// "Открыть" of a file of 257 records (a mix of ten typical expressions) into
// an empty list, with its redraw, from the menu command to the last curve.
void BM_OpenFullFileAndRedraw(benchmark::State& state) {
    QTemporaryDir folder;
    SilentDialogs dialogs;
    dialogs.openPath = folder.filePath(QStringLiteral("mix.fif"));
    bench::WriteMixedFunctionFile(dialogs.openPath, kFunctionCapacity);
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TMainForm>(dialogs, SettingsPath());
        if (!ShowWindow(*form, state)) {
            break;
        }
        auto* open = form->findChild<QAction*>(QStringLiteral("MOpen"));
        auto* list = form->findChild<QListWidget*>(QStringLiteral("FunctionList"));
        state.ResumeTiming();
        open->trigger();
        if (list->count() != kFunctionCapacity) {
            state.SkipWithError("the file was not loaded");
            break;
        }
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFullFileAndRedraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Fifty short functions typed and built one after the other, without and
// with the list kept for a crash (written after every build, off the GUI
// thread): the difference is what keeping the list costs the typing.
void BM_BuildFiftyFunctions(benchmark::State& state) {
    const bool recovery = state.range(0) != 0;
    SilentDialogs dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        auto form = std::make_unique<TMainForm>(dialogs, SettingsPath());
        if (!ShowWindow(*form, state)) {
            break;
        }
        if (recovery) {
            form->StartRecovery(folder.filePath(QStringLiteral("Kurvana3")));
        }
        auto* input = form->findChild<QLineEdit*>(QStringLiteral("InputString"));
        auto* build = form->findChild<QPushButton*>(QStringLiteral("Build"));
        state.ResumeTiming();
        for (int k = 0; k < 50; ++k) {
            input->setText(QStringLiteral("%1").arg(k));
            build->click();
        }
        state.PauseTiming();
        if (form->Table().FuncCount != 50) {
            state.SkipWithError("not every function was listed");
            break;
        }
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildFiftyFunctions)
    ->ArgName("recovery")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace kurvana

int main(int argc, char** argv) {
    solver::SetDecimalSeparator('.');
    return kurvana::bench::RunBenchmarks<QApplication>(argc, argv);
}
