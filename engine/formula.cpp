// A formula compiled once. Substituting a finite x for a letter that only
// ever stands alone between two NumberMarks changes nothing in the text but
// the contents of those runs, and each becomes an input that is only ever
// taken whole: every substitution has the same shape, and the same row of
// operations serves every x. The number that reading x's text gives is
// formed without the text, the formula's own constants are read once, and
// the row is replayed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/detail/compile.h"
#include "engine/detail/number_text.h"
#include "engine/detail/program.h"
#include "engine/detail/replay.h"
#include "engine/detail/separator.h"
#include "engine/detail/steps.h"
#include "engine/detail/substitution.h"
#include "engine/solver.h"

namespace solver {

using program::Register;

struct detail::CompiledFormula {
    program::Program program;
    std::vector<program::Constant> initial;  // constants and the formula's own numbers
    std::vector<Register> variable;          // the inputs that are x
    std::size_t end = 0;                     // see program::Replay
    program::Steps steps;                    // the row for an x exact in its text
    // Where the steps read x: its first register, or a spare one past the
    // row's registers for a formula without x.
    Register variableRegister = 0;
    Register registerCount = 0;  // the row's and the spare one

    // Registers on the stack up to this many; larger rows get the heap.
    static constexpr Register kStackRegisters = 64;

    void Load(long double* values) const {
        for (const program::Constant& constant : initial) {
            values[constant.number] = constant.value;
        }
    }

    // x as a number exact in its text (the writer's value of it); values hold the
    // constants.
    [[gnu::always_inline]] Result<long double> RunExactInText(long double value,
                                                              long double* values) const {
        values[variableRegister] = value;
        return program::RunSteps(steps, values);
    }

    // x as a subnormal: the general row, with its flags.
    [[gnu::noinline]] Result<long double> RunGeneral(long double value, long double* values,
                                                     std::uint8_t* exactInText) const {
        for (const program::Constant& constant : initial) {
            exactInText[constant.number] = constant.exactInText ? 1 : 0;
        }
        for (const Register number : variable) {
            values[number] = value;
            exactInText[number] = 0;
        }
        return program::Replay(program, end, program::Registers{values, exactInText}, nullptr);
    }
};

namespace {

using Compiled = detail::CompiledFormula;

// The compiled form, or null where x is not always a whole marked number or
// the row reads a run as text.
std::shared_ptr<const Compiled> Compile(const std::string& prepared, char letter) {
    // Every finite x has the shape of this text, in which each occurrence is
    // the one character "1": positions agree with the prepared text.
    std::string placeholder = prepared;
    std::size_t occurrences = 0;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        if (IsSubstituted(prepared, i, letter)) {
            placeholder[i] = '1';
            ++occurrences;
        }
    }
    auto compiled = std::make_shared<Compiled>();
    program::Program& program = compiled->program;
    std::vector<std::string_view> inputs;
    program.shape.resize(program::Tokenize(placeholder, program.shape, inputs));
    std::vector<bool> isVariable(inputs.size(), false);
    std::size_t variables = 0;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const auto offset = static_cast<std::size_t>(inputs[k].data() - placeholder.data());
        if (inputs[k].size() == 1 && IsSubstituted(prepared, offset, letter)) {
            isVariable[k] = true;
            ++variables;
        }
    }
    if (variables != occurrences) {
        return nullptr;
    }

    program.separator = DecimalSeparator();
    program::CompileScratch scratch;
    const auto inputCount = static_cast<Register>(inputs.size());
    program::Compile(program, inputCount, scratch);
    if (!program.mixedRuns.empty()) {
        return nullptr;
    }
    compiled->initial = program.constants;
    compiled->end = program.operations.size();
    for (Register number = 0; number < inputCount; ++number) {
        if (isVariable[number]) {
            compiled->variable.push_back(number);
            continue;
        }
        bool exactInText = false;
        const std::optional<long double> value =
            number_text::ReadNumberText(inputs[number], program.separator, &exactInText);
        if (value) {
            compiled->initial.push_back(program::Constant{number, *value, exactInText});
            continue;
        }
        // The row fails with Error where this number is taken.
        for (std::size_t i = 0; i < compiled->end; ++i) {
            if (program::TakesRegister(program.operations[i], number)) {
                compiled->end = i;
                break;
            }
        }
    }
    compiled->steps = program::Lower(program, compiled->end, compiled->initial, compiled->variable);
    compiled->registerCount = program.registerCount + 1;
    compiled->variableRegister =
        compiled->variable.empty() ? program.registerCount : compiled->variable.front();
    return compiled;
}

Result<long double> EvaluateByText(const Formula& formula, long double x) {
    return TryEvaluateExpression(SubstituteVariable(formula.prepared(), formula.letter(), x));
}

[[gnu::noinline]] Result<long double> RunNotExactInText(const Formula& formula,
                                                        const Compiled& compiled, long double x,
                                                        long double value, long double* values,
                                                        std::uint8_t* exactInText) {
    if (!std::isfinite(x)) {
        return EvaluateByText(formula, x);  // no number: its text is "INF" or "NAN"
    }
    return compiled.RunGeneral(value, values, exactInText);
}

// One evaluation on registers that hold the constants, with the row's
// separator; its rare cases apart, so that the common one stays short.
[[gnu::always_inline]] inline Result<long double> Run(const Formula& formula,
                                                      const Compiled& compiled, long double x,
                                                      long double* values,
                                                      std::uint8_t* exactInText) {
    bool xExactInText;
    const long double value = number_text::WrittenValue(x, xExactInText);
    if (xExactInText) [[likely]] {
        return compiled.RunExactInText(value, values);
    }
    return RunNotExactInText(formula, compiled, x, value, values, exactInText);
}

[[gnu::noinline]] Result<long double> RunLarge(const Formula& formula, const Compiled& compiled,
                                               long double x) {
    std::vector<long double> values(compiled.registerCount);
    std::vector<std::uint8_t> exactInText(compiled.registerCount);
    compiled.Load(values.data());
    return Run(formula, compiled, x, values.data(), exactInText.data());
}

}  // namespace

Formula::Formula(std::string prepared, char letter)
    : prepared_(std::move(prepared)), letter_(letter), compiled_(Compile(prepared_, letter)) {}

Result<long double> Formula::TryEvaluate(long double x) const {
    const Compiled* compiled = compiled_.get();
    if (compiled == nullptr || chosen_separator::Current() != compiled->program.separator)
        [[unlikely]] {
        return EvaluateByText(*this, x);
    }
    if (compiled->registerCount > Compiled::kStackRegisters) [[unlikely]] {
        return RunLarge(*this, *compiled, x);
    }
    long double values[Compiled::kStackRegisters];
    std::uint8_t exactInText[Compiled::kStackRegisters];
    compiled->Load(values);
    return Run(*this, *compiled, x, values, exactInText);
}

void Formula::TryEvaluateMany(std::span<const long double> xs,
                              std::span<Result<long double>> results) const {
    if (xs.size() != results.size()) {
        throw std::invalid_argument(
            "Formula::TryEvaluateMany: as many results as values are needed");
    }
    const Compiled* compiled = compiled_.get();
    if (compiled == nullptr || chosen_separator::Current() != compiled->program.separator) {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            results[i] = EvaluateByText(*this, xs[i]);
        }
        return;
    }
    // A replay writes only the registers of results and of x, so the
    // constants are loaded once for all values.
    std::vector<long double> values(compiled->registerCount);
    std::vector<std::uint8_t> exactInText(compiled->registerCount);
    compiled->Load(values.data());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        results[i] = Run(*this, *compiled, xs[i], values.data(), exactInText.data());
    }
}

Formula CompileFormula(std::string text) {
    static const CharSet variable = [] {
        CharSet set;
        set.set(static_cast<unsigned char>('x'));
        return set;
    }();
    PrepareExpression(text, variable);
    return Formula(std::move(text), 'x');
}

}  // namespace solver
