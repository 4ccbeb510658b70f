// One plot's worth of evaluations of six formulas, per abscissa: the
// compiled formula, the floor kernel that does the same arithmetic with
// nothing to interpret, and the text path (substitute, then evaluate the
// text, a failure thrown); and the compilation itself. Engine/Floor is the
// ratio to watch; the rows of one run are comparable, rows of different runs
// are not.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/solver.h"
#include "tests/oracles/floor_kernels.h"
#include "tests/support/prepared.h"
#include "tests/support/separator_guard.h"

namespace {

using kurvana::floor_kernels::Kernel;
using kurvana::testing::Prepared;
using kurvana::testing::SeparatorGuard;

// Each iteration evaluates the next abscissa of the plot, round and round.
void Engine(benchmark::State& state, const Kernel& kernel) {
    const SeparatorGuard separator('.');
    const solver::Formula formula(Prepared(kernel.formula), 'x');
    const std::vector<long double> xs = kurvana::floor_kernels::PlotAbscissas();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formula.TryEvaluate(xs[i]));
        i = i + 1 == xs.size() ? 0 : i + 1;
    }
}

// The whole plot in one call, reported per abscissa.
void EngineMany(benchmark::State& state, const Kernel& kernel) {
    const SeparatorGuard separator('.');
    const solver::Formula formula(Prepared(kernel.formula), 'x');
    const std::vector<long double> xs = kurvana::floor_kernels::PlotAbscissas();
    std::vector<solver::Result<long double>> results(xs.size());
    for (auto _ : state) {
        formula.TryEvaluateMany(xs, results);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * xs.size()));
    state.counters["ns_per_x"] =
        benchmark::Counter(static_cast<double>(state.iterations() * xs.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Compiling the formula, which a caller pays once per formula.
void Compile(benchmark::State& state, const Kernel& kernel) {
    const SeparatorGuard separator('.');
    const std::string prepared = Prepared(kernel.formula);
    for (auto _ : state) {
        const solver::Formula formula(prepared, 'x');
        benchmark::DoNotOptimize(&formula);
    }
}

void Floor(benchmark::State& state, const Kernel& kernel) {
    const std::vector<long double> xs = kurvana::floor_kernels::PlotAbscissas();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel.evaluate(xs[i]));
        i = i + 1 == xs.size() ? 0 : i + 1;
    }
}

void Text(benchmark::State& state, const Kernel& kernel) {
    const SeparatorGuard separator('.');
    const std::string prepared = Prepared(kernel.formula);
    const std::vector<long double> xs = kurvana::floor_kernels::PlotAbscissas();
    std::size_t i = 0;
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(
                solver::EvaluateExpression(solver::SubstituteVariable(prepared, 'x', xs[i])));
        } catch (const solver::Error&) {
        } catch (const solver::ArithmeticError&) {
        }
        i = i + 1 == xs.size() ? 0 : i + 1;
    }
}

const bool registered = [] {
    for (const Kernel& kernel : kurvana::floor_kernels::Kernels()) {
        const std::string name = std::string("Plot/") + kernel.name;
        benchmark::RegisterBenchmark((name + "/Engine").c_str(), Engine, kernel);
        benchmark::RegisterBenchmark((name + "/Floor").c_str(), Floor, kernel);
        benchmark::RegisterBenchmark((name + "/EngineMany").c_str(), EngineMany, kernel);
        benchmark::RegisterBenchmark((name + "/Text").c_str(), Text, kernel);
        benchmark::RegisterBenchmark((name + "/Compile").c_str(), Compile, kernel);
    }
    return true;
}();

}  // namespace
