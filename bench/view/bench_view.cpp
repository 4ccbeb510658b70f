// Plotting speed on the default canvas: one curve, the whole rebuild of a
// full list of 257 functions (also without the display list the vector
// files are written from), and one pointer move over that list. Argument 1
// runs the program as it is (compiled formulas, each sample once, curves
// evaluated on as many threads as the CPUs the process may run on: run it
// under taskset to choose them); argument 0 the straightforward order of
// the test oracle, for the ratio.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>

#include <array>
#include <optional>
#include <string>

#include "bench/support/plotted_plane.h"
#include "bench/support/run_benchmarks.h"
#include "function_list/function_table.h"
#include "tests/oracles/straightforward_order.h"
#include "view/plot_view.h"
#include "view/pointer.h"

namespace {

// The default plane with functions listed, none drawn.
struct Plane : kurvana::bench::PlottedPlane {
    explicit Plane(int functions) { ListTypical(functions, kurvana::bench::ShadeOfBlue); }
};

bool Straightforward(const benchmark::State& state) {
    return state.range(0) == 0;
}

void BM_DrawFunctionSin(benchmark::State& state) {
    Plane plane(0);
    const bool straightforward = Straightforward(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(straightforward
                                     ? kurvana::testing::StraightforwardDrawFunction(
                                           plane.plot, "sin(x)", 0x0000FF, 1, true)
                                     : plane.plot.DrawFunction("sin(x)", 0x0000FF, 1, true));
    }
}
BENCHMARK(BM_DrawFunctionSin)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void ReBuildAll(Plane& plane, bool straightforward) {
    if (straightforward) {
        kurvana::testing::StraightforwardReBuildAll(plane.plot);
    } else {
        plane.plot.RedrawList();
    }
}

void BM_ReBuildAll257(benchmark::State& state) {
    Plane plane(kurvana::kFunctionCapacity);
    const bool straightforward = Straightforward(state);
    for (auto _ : state) {
        ReBuildAll(plane, straightforward);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ReBuildAll257)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same rebuild with the canvas's display list switched off: the cost of
// keeping the drawing for the vector files is the difference.
void BM_ReBuildAll257NotRecorded(benchmark::State& state) {
    Plane plane(kurvana::kFunctionCapacity);
    const bool straightforward = Straightforward(state);
    plane.plot.GetCanvas().SetRecording(false);
    for (auto _ : state) {
        ReBuildAll(plane, straightforward);
    }
}
BENCHMARK(BM_ReBuildAll257NotRecorded)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// What the display list holds after a full rebuild, the reserve included.
void BM_DisplayListAfterReBuildAll257(benchmark::State& state) {
    Plane plane(kurvana::kFunctionCapacity);
    for (auto _ : state) {
        ReBuildAll(plane, false);
    }
    state.counters["list_MB"] =
        static_cast<double>(plane.plot.GetCanvas().Drawing().MemoryBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DisplayListAfterReBuildAll257)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PointerMove257(benchmark::State& state) {
    Plane plane(kurvana::kFunctionCapacity);
    kurvana::PointerHandler pointer(plane.plot);
    int x = 700;
    for (auto _ : state) {
        pointer.PointerMoved(x, 980);
        x = x == 1300 ? 700 : x + 1;
    }
}
BENCHMARK(BM_PointerMove257)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kurvana::bench::RunBenchmarks<QGuiApplication>(argc, argv);
}
