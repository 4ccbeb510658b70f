// The text path, substitute + evaluate per sample point, against the plain
// path: the literal text rewriting with the exact snprintf/strtold
// conversions. Also the conversions alone and the longest inputs the input
// line allows. (The compiled formula and the floor kernels: bench_plot.cpp.)
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/detail/number_text.h"
#include "engine/solver.h"
#include "tests/oracles/engine_reference.h"
#include "tests/support/prepared.h"
#include "tests/support/separator_guard.h"

namespace {

namespace number_text = solver::number_text;
using kurvana::testing::Prepared;
using kurvana::testing::SeparatorGuard;
using solver::reference::Conversions;

constexpr const char* kWorkedExample = "2,5 * Sin(X) + |x| : PI";

// The abscissas of one plot: i / 20 for the 2001 steps.
std::vector<long double> Abscissas() {
    std::vector<long double> values;
    for (int i = -1000; i <= 1000; ++i) {
        // The division is in long double, since an integer one would drop the fraction: i = 30
        // gives 1.5, and the whole range is -50 to 50 in steps of 0.05.
        values.push_back(static_cast<long double>(i) / 20.0L);
    }
    return values;
}

// Each iteration handles one abscissa, so the reported time is that of a single point, averaged
// over the sweep. Preparing the formula stays outside the loop.
void Evaluate(benchmark::State& state, const char* formula) {
    const SeparatorGuard separator('.');
    const std::string prepared = Prepared(formula);
    const std::vector<long double> xs = Abscissas();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string text = solver::SubstituteVariable(prepared, 'x', xs[i]);
        // A point that throws solver::Error does not stop the run, and its time still counts. The
        // Functions formula, for one, asks for ln of 0 at x = -0.5.
        try {
            benchmark::DoNotOptimize(solver::EvaluateExpression(text));
        } catch (const solver::Error&) {
        }
        // The library chooses the iteration count, so the index goes from 2000 back to 0 instead
        // of running off the end.
        i = i + 1 == xs.size() ? 0 : i + 1;
    }
}

// Writes the number once, then copies the formula character by character with the number in place
// of each variable x. With N for the number, "x*exp(x)" becomes "N*exp(N)".
std::string SubstituteLiterally(const std::string& prepared, long double x,
                                Conversions conversions) {
    const std::string number = conversions == Conversions::Exact
                                   ? number_text::WriteNumberTextExact(x, '.')
                                   : number_text::WriteNumberText(x, '.');
    std::string text;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        // An x between e and p belongs to exp and is kept. The index checks come first, so an x at
        // either end of the text reads no neighbour outside it and counts as the variable.
        const bool expLetter =
            i > 0 && prepared[i - 1] == 'e' && i + 1 < prepared.size() && prepared[i + 1] == 'p';
        if (prepared[i] == 'x' && !expLetter) {
            text += number;
        } else {
            text += prepared[i];
        }
    }
    return text;
}

// Keeps the same loop as Evaluate, so the two times differ only by how the text is substituted and
// evaluated. The chosen conversions apply to both steps.
void EvaluateLiterally(benchmark::State& state, const char* formula, Conversions conversions) {
    const SeparatorGuard separator('.');
    const std::string prepared = Prepared(formula);
    const std::vector<long double> xs = Abscissas();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string text = SubstituteLiterally(prepared, xs[i], conversions);
        try {
            benchmark::DoNotOptimize(solver::reference::EvaluateLiterally(text, conversions));
        } catch (const solver::Error&) {
        }
        i = i + 1 == xs.size() ? 0 : i + 1;
    }
}

BENCHMARK_CAPTURE(Evaluate, WorkedExample, kWorkedExample);
BENCHMARK_CAPTURE(Evaluate, XAlone, "x");
BENCHMARK_CAPTURE(Evaluate, Polynomial, "3*x^3-2*x^2+x/7-1");
BENCHMARK_CAPTURE(Evaluate, Functions, "sin(x)^2+cos(x)^2+ln|x+0.5|");
BENCHMARK_CAPTURE(EvaluateLiterally, WorkedExampleExact, kWorkedExample, Conversions::Exact);
BENCHMARK_CAPTURE(EvaluateLiterally, XAloneExact, "x", Conversions::Exact);
// Against WorkedExampleExact this shows what the conversions cost, and against WorkedExample what
// the literal rewriting costs.
BENCHMARK_CAPTURE(EvaluateLiterally, WorkedExampleLiteralFast, kWorkedExample, Conversions::Fast);

// The conversions alone, over the values of one worked-example plot.
std::vector<long double> ExampleValues() {
    std::vector<long double> values;
    for (const long double x : Abscissas()) {
        // The worked example computed directly, so that the conversions meet the long fractions of
        // real results and not just short abscissas such as 1.5.
        values.push_back(2.5L * std::sin(x) + std::fabs(x) / 3.14159265358979L);
    }
    return values;
}

// The variant is a template argument, so the choice between the two writers is fixed at compile
// time.
template <bool exact>
void Write(benchmark::State& state) {
    const std::vector<long double> values = ExampleValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(exact ? number_text::WriteNumberTextExact(values[i], '.')
                                       : number_text::WriteNumberText(values[i], '.'));
        i = i + 1 == values.size() ? 0 : i + 1;
    }
}

// Both variants read the same texts, made by the fast writer before the loop, so only the reading
// is timed.
template <bool exact>
void Read(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const long double value : ExampleValues()) {
        texts.push_back(number_text::WriteNumberText(value, '.'));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(exact ? number_text::ReadNumberTextExact(texts[i], '.')
                                       : number_text::ReadNumberText(texts[i], '.'));
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
}

BENCHMARK_TEMPLATE(Write, false)->Name("WriteNumber/Fast");
BENCHMARK_TEMPLATE(Write, true)->Name("WriteNumber/Exact");
BENCHMARK_TEMPLATE(Read, false)->Name("ReadNumber/Fast");
BENCHMARK_TEMPLATE(Read, true)->Name("ReadNumber/Exact");

// Inputs of the input line's full 32767 characters, evaluated once each.
std::string Repeated(const std::string& first, const std::string& next) {
    std::string text = first;
    // Adds whole pieces only, so the text never ends inside a term. "x" with "+x" reaches exactly
    // 32767 characters, while "sin(x)" with "+cos x" stops at 32766.
    while (text.size() + next.size() <= 32767) {
        text += next;
    }
    return text;
}

// Each evaluation is the first of its text: the few texts evaluated in
// between (untimed) push its compiled form out of the evaluator's cache.
void EvaluateLong(benchmark::State& state, std::string formula) {
    const SeparatorGuard separator('.');
    // Substituted once, ahead of the loop, so the time is that of the evaluation alone.
    const std::string text = solver::SubstituteVariable(Prepared(formula), 'x', 1.5L);
    const char* const others[] = {"#1#", "#1#+#1#", "#1#*#1#", "#1#-#1#", "#1#/#1#"};
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(solver::EvaluateExpression(text));
        } catch (const solver::Error&) {
        }
        state.PauseTiming();
        // No catch surrounds these calls, so each text put here must evaluate without an error.
        for (const char* other : others) {
            benchmark::DoNotOptimize(solver::EvaluateExpression(other));
        }
        state.ResumeTiming();
    }
    // This is the length of the formula as given, not of the evaluated text, where 1.5 stands in
    // for the variable.
    state.SetLabel(std::to_string(formula.size()) + " characters");
}

BENCHMARK_CAPTURE(EvaluateLong, Sum, Repeated("x", "+x"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EvaluateLong, Functions, Repeated("sin(x)", "+cos x"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EvaluateLong, EveryFunction,
                  Repeated("x", "+sin cos tg ctg arcsin arccos arctg arcctg abs ln lg exp x"))
    ->Unit(benchmark::kMillisecond);
// There is no x here, so substitution has nothing to replace, and the text holds 16383 power signs
// in a row.
BENCHMARK_CAPTURE(EvaluateLong, PowerChain, Repeated("1", "^1"))->Unit(benchmark::kMillisecond);
// The text closes none of the 500 parentheses it opens, so they are all still open when its end is
// reached.
BENCHMARK_CAPTURE(EvaluateLong, Nested500, std::string(500, '(') + Repeated("x", "*x+x"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EvaluateLong, OpenParentheses, std::string(32767, '('))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EvaluateLong, StrayMarks, Repeated("x", "#*#x"))->Unit(benchmark::kMillisecond);

}  // namespace
