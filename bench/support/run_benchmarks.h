// The main of a benchmark program that needs Qt: the benchmarks the command
// line names, run inside an application (QGuiApplication for pictures,
// QApplication for widgets) on the offscreen platform unless the
// environment names another.
#pragma once

#include <benchmark/benchmark.h>

#include <QtGlobal>

namespace kurvana::bench {

template <class Application>
int RunBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kurvana::bench
