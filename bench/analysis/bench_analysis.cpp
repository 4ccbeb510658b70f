// The study of sin(x) over the default band, with every zero, extremum and
// inflection point refined (31 + 32 + 31 points), and, for comparison in the
// same run, the plain crossing search of sin(x) against 0, which finds the
// zeros only at the samples' resolution. Run it on one CPU (taskset -c N).
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/function_study.h"
#include "bench/support/crossing_sinks.h"
#include "crossings/crossing_search.h"
#include "engine/solver.h"

namespace {

using kurvana::bench::KeptLines;
using kurvana::bench::LastStatus;

void BM_StudySine(benchmark::State& state) {
    solver::SetDecimalSeparator('.');
    const kurvana::ViewState view;
    std::size_t points = 0;
    for (auto _ : state) {
        const kurvana::StudyResult result = kurvana::StudyFunction("sin(x)", view);
        points = result.points.size();
        benchmark::DoNotOptimize(result.points.data());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_StudySine)->Unit(benchmark::kMillisecond);

void BM_CrossingSearchSineAgainstZero(benchmark::State& state) {
    solver::SetDecimalSeparator('.');
    const kurvana::ViewState view;
    kurvana::CrossingsState crossings;
    LastStatus status;
    std::size_t found = 0;
    for (auto _ : state) {
        KeptLines list;
        kurvana::FindCrossings(crossings, view, status, list, "sin(x)", "0");
        found = list.lines.size();
        benchmark::DoNotOptimize(list.lines.data());
    }
    state.counters["lines"] = static_cast<double>(found);
}
BENCHMARK(BM_CrossingSearchSineAgainstZero)->Unit(benchmark::kMillisecond);

}  // namespace
