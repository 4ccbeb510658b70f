// Writing the plotted canvas to each picture file: JPEG, PNG, SVG and PDF of
// the default 2000 x 2000 plane with one curve and with a full list of 257,
// and JPEG and PNG of the largest canvas, 20000 x 5000, with 257 curves; and
// setting up the empty plane (raster and axes) at both sizes. The writers
// use as many threads as the CPUs the process may run on: run it under
// taskset to choose them. peak_MB is the process's peak memory so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <map>
#include <memory>
#include <utility>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "bench/support/plotted_plane.h"
#include "bench/support/run_benchmarks.h"
#include "function_list/function_table.h"
#include "output/picture_output.h"
#include "raster/colors.h"
#include "tests/support/recording_ports.h"
#include "tests/support/separator_guard.h"
#include "view/plot_view.h"

namespace {

using kurvana::PictureFormat;

// Curve colours as a user picks them from the colour box.
constexpr std::array<kurvana::Color, 8> kColors = {0x000080, 0x008000, 0x800000, 0x808000,
                                                   0x0000FF, 0xFF0000, 0x800080, 0x000000};

// The planes are drawn once and kept: building the large one takes a while.
const kurvana::Canvas& PlottedCanvas(int width, int height, int functions) {
    static std::map<std::array<int, 3>, std::unique_ptr<kurvana::bench::PlottedPlane>> planes;
    std::unique_ptr<kurvana::bench::PlottedPlane>& plane = planes[{width, height, functions}];
    if (!plane) {
        plane = std::make_unique<kurvana::bench::PlottedPlane>(width, height);
        plane->ListTypical(functions, [](int k) { return kColors[k % kColors.size()]; });
        plane->plot.RedrawList();
    }
    return plane->plot.GetCanvas();
}

void ReportPeak(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Arguments: width, height, functions.
void WriteFile(benchmark::State& state, PictureFormat format, const char* name) {
    const kurvana::Canvas& canvas =
        PlottedCanvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                      static_cast<int>(state.range(2)));
    QTemporaryDir directory;
    const QString path = directory.filePath(QString::fromLatin1(name));
    for (auto _ : state) {
        kurvana::WriteCanvasFile(canvas.Image(), &canvas.Drawing(), canvas.Image().rect(), path,
                                 format);
    }
    ReportPeak(state);
}

void BM_WriteJpeg(benchmark::State& state) {
    WriteFile(state, PictureFormat::Jpeg, "plane.jpg");
}
void BM_WritePng(benchmark::State& state) {
    WriteFile(state, PictureFormat::Png, "plane.png");
}
void BM_WriteSvg(benchmark::State& state) {
    WriteFile(state, PictureFormat::Svg, "plane.svg");
}
void BM_WritePdf(benchmark::State& state) {
    WriteFile(state, PictureFormat::Pdf, "plane.pdf");
}

void DefaultPlanes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"width", "height", "functions"});
    benchmark->Args({2000, 2000, 1})->Args({2000, 2000, 257});
}
void AllPlanes(benchmark::internal::Benchmark* benchmark) {
    DefaultPlanes(benchmark);
    benchmark->Args({20000, 5000, 257});
}

BENCHMARK(BM_WriteJpeg)->Apply(AllPlanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePng)->Apply(AllPlanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSvg)->Apply(DefaultPlanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePdf)->Apply(DefaultPlanes)->Unit(benchmark::kMillisecond);

// A new raster, white, with the axes and the grid drawn: what a plot command
// line does before its first sample.
void BM_SetupCanvas(benchmark::State& state) {
    kurvana::testing::SeparatorGuard separator{'.'};
    kurvana::ViewState view;
    kurvana::GridSettings grid;
    kurvana::FunctionTable table;
    kurvana::testing::RecordingStatus status;
    kurvana::PlotView plot{view, grid, table, status};
    for (auto _ : state) {
        plot.SetupCanvas(static_cast<std::int32_t>(state.range(1)),
                         static_cast<std::int32_t>(state.range(0)));
    }
    ReportPeak(state);
}
BENCHMARK(BM_SetupCanvas)
    ->ArgNames({"width", "height"})
    ->Args({2000, 2000})
    ->Args({20000, 5000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kurvana::bench::RunBenchmarks<QGuiApplication>(argc, argv);
}
