// The text path: a text is cut into its shape and its numbers, the shape's
// compiled row is found in a small per-thread cache of the last few shapes
// (or compiled), the numbers are read, and the row is replayed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/detail/compile.h"
#include "engine/detail/number_text.h"
#include "engine/detail/program.h"
#include "engine/detail/replay.h"
#include "engine/solver.h"

namespace solver {

namespace {

using program::Cell;
using program::CellText;
using program::Program;
using program::Register;

bool SameCells(const Cell* a, const Cell* b, std::size_t length) {
    if (length <= 16) {
        for (std::size_t i = 0; i < length; ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
    return std::memcmp(a, b, length * sizeof(Cell)) == 0;
}

constexpr std::size_t kNeverTaken = static_cast<std::size_t>(-1);

// A compiled shape, where its row takes each input, and the last reading of
// each input: a formula's constants are read once.
struct CachedProgram {
    struct Reading {
        std::string text;
        long double value = 0;
        bool exactInText = false;
        bool valid = false;
    };
    Program program;
    std::vector<std::size_t> takenAt;  // the operation that takes it, or kNeverTaken
    std::vector<Reading> readings;

    // After a compilation.
    void Prepare(Register inputCount) {
        takenAt.assign(inputCount, kNeverTaken);
        for (std::size_t i = 0; i < program.operations.size(); ++i) {
            const program::Operation& operation = program.operations[i];
            for (const Register number : {operation.first, operation.second}) {
                if (number < inputCount && program::TakesRegister(operation, number)) {
                    takenAt[number] = std::min(takenAt[number], i);
                }
            }
        }
        readings.assign(inputCount, Reading{});
    }
};

// The rows of the last few shapes met on this thread.
class ProgramCache {
public:
    static constexpr std::size_t kSize = 4;

    CachedProgram& Find(char separator, const Cell* shape, std::size_t length, Register inputCount,
                        program::CompileScratch& scratch) {
        ++clock_;
        for (std::size_t step = 0; step < kSize; ++step) {
            const std::size_t i = (latest_ + step) % kSize;
            CachedProgram& cached = programs_[i];
            if (used_[i] != 0 && cached.program.separator == separator &&
                cached.program.shape.size() == length &&
                SameCells(cached.program.shape.data(), shape, length)) {
                used_[i] = clock_;
                latest_ = i;
                return cached;
            }
        }
        const std::size_t victim =
            static_cast<std::size_t>(std::min_element(used_.begin(), used_.end()) - used_.begin());
        CachedProgram& cached = programs_[victim];
        used_[victim] = 0;  // until the compilation is complete
        cached.program.separator = separator;
        cached.program.shape.assign(shape, shape + length);
        program::Compile(cached.program, inputCount, scratch);
        cached.Prepare(inputCount);
        used_[victim] = clock_;
        latest_ = victim;
        return cached;
    }

private:
    std::array<CachedProgram, kSize> programs_;
    std::array<std::uint64_t, kSize> used_{};
    std::uint64_t clock_ = 0;
    std::size_t latest_ = 0;
};

struct ThreadState {
    CellText shape;
    std::vector<std::string_view> inputs;
    program::CompileScratch scratch;
    ProgramCache cache;
    std::vector<long double> values;
    std::vector<std::uint8_t> exactInText;
};

ThreadState& State() {
    thread_local ThreadState state;
    return state;
}

}  // namespace

Result<long double> TryEvaluateExpression(const std::string& text) {
    ThreadState& state = State();
    const std::size_t length = program::Tokenize(text, state.shape, state.inputs);
    const auto inputCount = static_cast<Register>(state.inputs.size());
    CachedProgram& cached =
        state.cache.Find(DecimalSeparator(), state.shape.data(), length, inputCount, state.scratch);
    const Program& program = cached.program;
    if (state.values.size() < program.registerCount) {
        state.values.resize(program.registerCount);
        state.exactInText.resize(program.registerCount);
    }
    for (const program::Constant& constant : program.constants) {
        state.values[constant.number] = constant.value;
        state.exactInText[constant.number] = constant.exactInText ? 1 : 0;
    }
    // Every input that the row takes is read now; one that fails to read
    // fails the replay where the rewriting would take it, so that what comes
    // before it happens first. An input taken only after that is not read.
    std::size_t end = program.operations.size();
    for (Register number = 0; number < inputCount; ++number) {
        if (cached.takenAt[number] >= end) {
            continue;
        }
        const std::string_view input = state.inputs[number];
        CachedProgram::Reading& reading = cached.readings[number];
        if (!(reading.valid && reading.text == input)) {
            const std::optional<long double> value =
                number_text::ReadNumberText(input, program.separator, &reading.exactInText);
            reading.valid = value.has_value();
            if (!reading.valid) {
                end = cached.takenAt[number];
                continue;
            }
            reading.text = input;
            reading.value = *value;
        }
        state.values[number] = reading.value;
        state.exactInText[number] = reading.exactInText ? 1 : 0;
    }
    return program::Replay(program, end,
                           program::Registers{state.values.data(), state.exactInText.data()},
                           &state.inputs);
}

long double EvaluateExpression(const std::string& text) {
    return TryEvaluateExpression(text).ValueOrThrow();
}

}  // namespace solver
