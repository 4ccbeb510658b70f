// The window's own speed: start-up to the window shown with the empty plane
// drawn, and a plot of sin(x) from the click on "Построить график" to its
// list line. Runs offscreen unless a platform is set.
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_form.h"
#include "engine/solver.h"

namespace kurvana {
namespace {

// Answers nothing: the benchmarks ask no questions.
class SilentDialogs : public AppDialogs {
public:
    void ShowInformation(const std::string&) override {}
    void ShowError(const std::string&) override {}
    Answer AskYesNo(const std::string&) override { return Answer::No; }
    Answer AskYesNoCancel(const std::string&) override { return Answer::Cancel; }
    std::optional<FileChoice> ChooseOpenFile(const FileDialogRequest&) override { return {}; }
    std::optional<FileChoice> ChooseSaveFile(const FileDialogRequest&) override { return {}; }
    void ReportError(const std::string&) override {}
    bool RunPrintDialog(QPrinter&) override { return false; }
};

QString SettingsPath() {
    static QTemporaryDir directory;
    return directory.filePath(QStringLiteral("Kurvana3options.ini"));
}

void BM_StartUpToTheShownWindow(benchmark::State& state) {
    SilentDialogs dialogs;
    for (auto _ : state) {
        auto form = std::make_unique<TMainForm>(dialogs, SettingsPath());
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) {
            state.SkipWithError("the window was not exposed");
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
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        state.SkipWithError("the window was not exposed");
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
