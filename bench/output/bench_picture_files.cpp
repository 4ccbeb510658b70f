// Writing the plotted canvas to each picture file: JPEG, PNG, SVG and PDF of
// the default 2000 x 2000 plane with one curve and with a full list of 257,
// and JPEG and PNG of the largest canvas, 20000 x 5000, with 257 curves; and
// setting up the empty plane (raster and axes) at both sizes. The
// FromDrawing writers take a canvas whose raster is never made (the command
// line's): JPEG and PNG drawn band by band, SVG and PDF from the drawing. The writers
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
#include "raster/banded_drawing.h"
#include "raster/canvas.h"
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
const kurvana::Canvas& PlottedCanvas(
    int width, int height, int functions,
    kurvana::Canvas::RasterMaking making = kurvana::Canvas::RasterMaking::Now) {
    static std::map<std::array<int, 4>, std::unique_ptr<kurvana::bench::PlottedPlane>> planes;
    std::unique_ptr<kurvana::bench::PlottedPlane>& plane =
        planes[{width, height, functions, static_cast<int>(making)}];
    if (!plane) {
        plane = std::make_unique<kurvana::bench::PlottedPlane>(width, height, making);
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

void WriteFromDrawing(benchmark::State& state, PictureFormat format, const char* name) {
    const kurvana::Canvas& canvas =
        PlottedCanvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                      static_cast<int>(state.range(2)), kurvana::Canvas::RasterMaking::OnDemand);
    QTemporaryDir directory;
    const QString path = directory.filePath(QString::fromLatin1(name));
    for (auto _ : state) {
        kurvana::WriteCanvasFile(canvas, QRect(0, 0, canvas.Width(), canvas.Height()), path,
                                 format);
    }
    if (canvas.HasRaster()) {
        state.SkipWithError("the raster was made");
    }
    ReportPeak(state);
}

void BM_WriteJpegFromDrawing(benchmark::State& state) {
    WriteFromDrawing(state, PictureFormat::Jpeg, "plane.jpg");
}
void BM_WritePngFromDrawing(benchmark::State& state) {
    WriteFromDrawing(state, PictureFormat::Png, "plane.png");
}
void BM_WriteSvgFromDrawing(benchmark::State& state) {
    WriteFromDrawing(state, PictureFormat::Svg, "plane.svg");
}
void BM_WritePdfFromDrawing(benchmark::State& state) {
    WriteFromDrawing(state, PictureFormat::Pdf, "plane.pdf");
}

// The drawing sorted into bands and every band drawn once, on one thread:
// what the banded writers add to the encoders' own work. Arguments: width,
// height, functions and the band's rows (0: the writers' own choice; the
// height: one band, the whole raster drawn again).
void BM_DrawBands(benchmark::State& state) {
    const kurvana::Canvas& canvas =
        PlottedCanvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                      static_cast<int>(state.range(2)), kurvana::Canvas::RasterMaking::OnDemand);
    for (auto _ : state) {
        const kurvana::BandedDrawing drawing(canvas.Drawing(), canvas.Width(), canvas.Height(),
                                             static_cast<int>(state.range(3)));
        std::unique_ptr<kurvana::Canvas> window =
            kurvana::Canvas::Window(canvas.Width(), canvas.Height(), drawing.BandRows());
        for (int band = 0; band < drawing.BandCount(); ++band) {
            drawing.DrawBand(*window, band);
        }
        benchmark::DoNotOptimize(window->Image().constBits());
    }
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
BENCHMARK(BM_DrawBands)
    ->ArgNames({"width", "height", "functions", "rows"})
    ->Args({2000, 2000, 1, 0})
    ->Args({2000, 2000, 257, 0})
    ->Args({2000, 2000, 257, 2000})
    ->Args({20000, 5000, 257, 0})
    ->Args({20000, 5000, 257, 5000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJpegFromDrawing)->Apply(AllPlanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePngFromDrawing)->Apply(AllPlanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSvgFromDrawing)->Apply(DefaultPlanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePdfFromDrawing)->Apply(DefaultPlanes)->Unit(benchmark::kMillisecond);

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
