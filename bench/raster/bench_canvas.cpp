// The canvas work of one plot: 2001 MoveTo + LineTo pairs along a sine curve
// on the default 2000 x 2000 canvas, as the curve plotting issues them, with
// the pen widths a user picks; and the labels of one empty plane.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "raster/canvas.h"

namespace {

struct Segment {
    std::int32_t x0, y0, x1, y1;
};

// Edin 20, Zena 1: sin(x) sampled at every column of the band around the origin.
std::vector<Segment> SineSegments() {
    std::vector<Segment> segments;
    for (int i = -1000; i <= 1000; ++i) {
        const long double a = i / 20.0L;
        const long double b = (i + 1) / 20.0L;
        segments.push_back(
            {1000 + i, static_cast<std::int32_t>(std::lround(1000 - 20 * std::sin(a))), 1001 + i,
             static_cast<std::int32_t>(std::lround(1000 - 20 * std::sin(b)))});
    }
    return segments;
}

void BM_PlotSine(benchmark::State& state) {
    kurvana::Canvas canvas(2000, 2000);
    // The raster alone: the picture is never cleared here, so a display
    // list would only fill up (BM_RecordSine measures it).
    canvas.SetRecording(false);
    canvas.SetPenWidth(static_cast<int>(state.range(0)));
    canvas.SetPenColor(kurvana::clRed);
    const std::vector<Segment> segments = SineSegments();
    for (auto _ : state) {
        for (const Segment& s : segments) {
            canvas.MoveTo(s.x0, s.y0);
            canvas.LineTo(s.x1, s.y1);
        }
        benchmark::DoNotOptimize(canvas.Pixel(1000, 1000));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size()));
}
BENCHMARK(BM_PlotSine)->Arg(1)->Arg(3)->Arg(20)->Unit(benchmark::kMicrosecond);

// What the display list adds to one plot: the same 2001 segments kept as
// one run, from a cleared list each time.
void BM_RecordSine(benchmark::State& state) {
    kurvana::DisplayList list;
    const kurvana::Pen pen{kurvana::clRed, 3, kurvana::PenStyle::Solid, false};
    const std::vector<Segment> segments = SineSegments();
    for (auto _ : state) {
        list.Clear();
        for (const Segment& s : segments) {
            list.Line(pen, 0, s.x0, s.y0, s.x1, s.y1);
        }
        benchmark::DoNotOptimize(list.MemoryBytes());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size()));
}
BENCHMARK(BM_RecordSine)->Unit(benchmark::kMicrosecond);

// A steep curve whose segments reach far off the canvas, as tg(x) near its
// poles: every segment needs clipping.
void BM_PlotFarSegments(benchmark::State& state) {
    kurvana::Canvas canvas(2000, 2000);
    canvas.SetRecording(false);
    for (auto _ : state) {
        for (int i = -1000; i <= 1000; ++i) {
            canvas.MoveTo(1000 + i, i % 2 == 0 ? -2000000000 : 2000000000);
            canvas.LineTo(1001 + i, i % 2 == 0 ? 2000000000 : -2000000000);
        }
        benchmark::DoNotOptimize(canvas.Pixel(1000, 1000));
    }
}
BENCHMARK(BM_PlotFarSegments)->Unit(benchmark::kMicrosecond);

// The labels of the default plane: 200 short numbers.
void BM_AxisLabels(benchmark::State& state) {
    kurvana::Canvas canvas(2000, 2000);
    canvas.SetRecording(false);
    std::vector<std::string> labels;
    for (int i = 1; i <= 50; ++i) {
        labels.push_back(std::to_string(i));
        labels.push_back(std::to_string(-i));
    }
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            const int p = 20 * (i + 1);
            canvas.TextOut(1000 - p + 1, 1001, labels[2 * i + 1]);
            canvas.TextOut(1000 + p + 1, 1001, labels[2 * i]);
            canvas.TextOut(1001, 1000 + p + 1, labels[2 * i + 1]);
            canvas.TextOut(1001, 1000 - p + 1, labels[2 * i]);
        }
        benchmark::DoNotOptimize(canvas.Pixel(1000, 1000));
    }
}
BENCHMARK(BM_AxisLabels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
