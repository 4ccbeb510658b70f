// Crossing search speed on the default view: sin(x) against cos(x), and two
// identical expressions, whose 2001 result lines go into a list. Each runs
// in the program's order (each value evaluated once, compiled) and in the
// straightforward order of the test oracle (six evaluations of the text per
// sample), for the ratio.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/crossing_sinks.h"
#include "crossings/crossing_search.h"
#include "tests/oracles/straightforward_order.h"
#include "tests/support/separator_guard.h"

namespace {

using kurvana::bench::KeptLines;
using kurvana::bench::LastStatus;

void Run(benchmark::State& benchmarkState, const std::string& first, const std::string& second) {
    const kurvana::testing::SeparatorGuard separator('.');
    const kurvana::ViewState view;
    kurvana::CrossingsState crossings;
    LastStatus status;
    const bool straightforward = benchmarkState.range(0) == 0;
    std::size_t found = 0;
    for (auto _ : benchmarkState) {
        KeptLines list;
        if (straightforward) {
            kurvana::testing::StraightforwardFindCrossings(crossings, view, status, list, first,
                                                           second);
        } else {
            kurvana::FindCrossings(crossings, view, status, list, first, second);
        }
        found = list.lines.size();
        benchmark::DoNotOptimize(list.lines.data());
    }
    benchmarkState.counters["lines"] = static_cast<double>(found);
}

// Argument 1: the program's order; 0: straightforward.
void BM_SinAgainstCos(benchmark::State& state) {
    Run(state, "sin(x)", "cos(x)");
}
BENCHMARK(BM_SinAgainstCos)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_IdenticalExpressions(benchmark::State& state) {
    Run(state, "sin(x)", "sin(x)");
}
BENCHMARK(BM_IdenticalExpressions)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
