// The evaluator rewrites its working text stage by stage. Which numbers each
// step takes and where its result goes depend only on the text's shape, the
// text with every marked number run abstracted: the numbers decide values and
// failures, never the course of the rewriting. So a shape is compiled once,
// by rewriting it symbolically, into a straight row of operations, and each
// text of that shape (the same formula at another x) replays the row. A
// small per-thread cache keeps the rows of the last few shapes.
//
// In the shape, a marked run that can only ever be taken as a whole number
// becomes one cell naming a register (an input); every number that a step
// puts into the text is such a cell too. Each stage is one pass from the
// left that builds the next text, which is what "repeat at the first
// occurrence" comes to: a step replaces only the span it took with a marked
// number and so never creates an occurrence further left.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/arithmetic.h"
#include "engine/nesting.h"
#include "engine/number_text.h"
#include "engine/solver.h"

namespace solver {

namespace {

using Cell = std::uint32_t;
using Cells = std::vector<Cell>;
using Register = std::uint32_t;

constexpr Cell kNumberMark = '#';
constexpr Cell kFirstRegister = 256;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

enum class Code : std::uint8_t {
    Function,  // result = function(first)
    Power,     // result = first ^ second
    Product,   // result = first * second
    Quotient,  // result = first / second
    Begin,     // the sum of a level starts at 0
    Add,       // sum += first
    Subtract,  // sum -= first
    End,       // result = the sum, as a number put into the text
    Return,    // the sum is the value of the whole text
    Read,      // result = the reading of mixedRuns[first]
    Fail,      // Error
};

struct Operation {
    Code code;
    std::uint8_t detail = 0;  // Function: the table index; End: 1 for a single term
    Register first = 0;
    Register second = 0;
    Register result = 0;
};

// Registers: inputs first, then constants and results in order of creation.
struct Program {
    char separator = '.';
    Cells shape;
    Register inputCount = 0;
    Register registerCount = 0;
    struct Constant {
        Register number;
        long double value;
        bool round;
    };
    std::vector<Constant> constants;
    std::vector<Operation> operations;
    std::vector<Cells> mixedRuns;  // runs read as text (never met in practice)

    // The last reading of each input: a formula's constants read once.
    struct Reading {
        std::string text;
        long double value = 0;
        bool round = false;
        bool valid = false;
    };
    std::vector<Reading> readings;
};

// A failure that the shape alone decides; it becomes a Fail operation.
struct StructuralFailure {};

// Characters that no stage searches for or examines one by one, so that a
// marked run made of them is only ever taken whole: it becomes an input; it
// needs one character that is not a sign.
constexpr unsigned kNumberCharacter = 1;
constexpr unsigned kSign = 2;
constexpr unsigned kOtherCharacter = 4;
constexpr std::array<std::uint8_t, 256> kCharacterKinds = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(kOtherCharacter);
    for (const char character : std::string_view("0123456789.,Ee ")) {
        table[static_cast<unsigned char>(character)] = kNumberCharacter;
    }
    table['+'] = kSign;
    table['-'] = kSign;
    return table;
}();

// The shape of text, and its inputs in order. The shape goes into a buffer
// that only grows (it is never longer than the text); returns its length.
std::size_t Tokenize(std::string_view text, Cells& shape, std::vector<std::string_view>& inputs) {
    if (shape.size() < text.size()) {
        shape.resize(text.size());
    }
    Cell* out = shape.data();
    inputs.clear();
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        if (*p != '#') {
            *out++ = static_cast<unsigned char>(*p++);
            continue;
        }
        const char* close = p + 1;
        unsigned kinds = 0;  // the kinds of character met in the run
        for (; close < end && *close != '#'; ++close) {
            kinds |= kCharacterKinds[static_cast<unsigned char>(*close)];
        }
        if (close == end) {
            while (p < end) {
                *out++ = static_cast<unsigned char>(*p++);
            }
            break;
        }
        // A run of signs alone could, once its opening mark were taken away,
        // be read by stage 5 as the signs of the next number; it stays
        // characters.
        if ((kinds & kOtherCharacter) == 0 && (kinds & kNumberCharacter) != 0) {
            *out++ = kNumberMark;
            *out++ = kFirstRegister + static_cast<Cell>(inputs.size());
            *out++ = kNumberMark;
            inputs.emplace_back(p + 1, static_cast<std::size_t>(close - p - 1));
            p = close + 1;
        } else {
            while (p <= close) {
                *out++ = static_cast<unsigned char>(*p++);
            }
        }
    }
    return static_cast<std::size_t>(out - shape.data());
}

// ---------------------------------------------------------------------------
// Compilation: the rewriting of the shape.

struct Level {
    Cells first;
    Cells second;
};

std::size_t Find(const Cells& text, std::size_t from, Cell wanted) {
    const auto at = std::find(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), wanted);
    return at == text.end() ? kNone : static_cast<std::size_t>(at - text.begin());
}

bool NameAt(const Cells& text, std::size_t i, std::string_view name) {
    if (text.size() - i < name.size()) {
        return false;
    }
    for (std::size_t j = 0; j < name.size(); ++j) {
        if (text[i + j] != static_cast<unsigned char>(name[j])) {
            return false;
        }
    }
    return true;
}

std::size_t FindName(const Cells& text, std::size_t from, std::string_view name) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == static_cast<unsigned char>(name[0]) && NameAt(text, i, name)) {
            return i;
        }
    }
    return kNone;
}

// A bit per function name that occurs in text.
unsigned NamesPresent(const Cells& text) {
    unsigned present = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Cell cell = text[i];
        if (cell != 's' && cell != 'c' && cell != 't' && cell != 'a' && cell != 'l' &&
            cell != 'e') {
            continue;
        }
        for (std::size_t index = 0; index < arithmetic::kFunctionNames.size(); ++index) {
            if (NameAt(text, i, arithmetic::kFunctionNames[index])) {
                present |= 1U << index;
            }
        }
    }
    return present;
}

void AppendCells(Cells& out, const Cells& in, std::size_t from, std::size_t to) {
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(from),
               in.begin() + static_cast<std::ptrdiff_t>(to));
}

class Compiler {
public:
    Compiler(Program& program, std::vector<std::string_view>& inputs, std::deque<Level>& levels)
        : program_(program), levels_(levels) {
        program_.inputCount = static_cast<Register>(inputs.size());
        program_.registerCount = program_.inputCount;
        program_.constants.clear();
        program_.operations.clear();
        program_.mixedRuns.clear();
        program_.readings.assign(inputs.size(), Program::Reading{});
    }

    void Compile() {
        try {
            const Cells& shape = program_.shape;
            CompileLevel(shape.data(), shape.data() + shape.size(), 0);
        } catch (const StructuralFailure&) {
            Emit({Code::Fail});
        }
    }

private:
    void Emit(const Operation& operation) { program_.operations.push_back(operation); }

    Register NewRegister() { return program_.registerCount++; }

    // The number reader on a run of cells: a register cell alone is its
    // register; characters alone are read now and become a constant.
    Register Read(const Cell* begin, const Cell* end) {
        if (end - begin == 1 && *begin >= kFirstRegister) {
            return *begin - kFirstRegister;
        }
        if (std::all_of(begin, end, [](Cell cell) { return cell < kFirstRegister; })) {
            std::string text(begin, end);
            const std::optional<long double> value =
                number_text::ReadNumberText(text, program_.separator);
            if (!value) {
                throw StructuralFailure();
            }
            const Register result = NewRegister();
            program_.constants.push_back(
                {result, *value,
                 number_text::RoundTrip(*value) == *value && !std::signbit(*value)});
            return result;
        }
        program_.mixedRuns.emplace_back(begin, end);
        const Register result = NewRegister();
        Emit({Code::Read, 0, static_cast<Register>(program_.mixedRuns.size() - 1), 0, result});
        return result;
    }

    // Inserts NumberMark, the number and NumberMark.
    static void PutNumber(Cells& out, Register number) {
        out.push_back(kNumberMark);
        out.push_back(kFirstRegister + number);
        out.push_back(kNumberMark);
    }

    // Takes the number whose opening NumberMark is the cell at index mark
    // (not examined): its text runs to the next NumberMark or the end.
    // next is where the text goes on after the take.
    Register TakeNumberAfter(const Cells& text, std::size_t mark, std::size_t& next) {
        const std::size_t start = std::min(mark + 1, text.size());
        std::size_t close = Find(text, start, kNumberMark);
        if (close == kNone) {
            close = text.size();
        }
        const Register number = Read(text.data() + start, text.data() + close);
        next = close < text.size() ? close + 1 : text.size();
        return number;
    }

    // Takes the number that ends at the end of out (its last cell is taken
    // for the closing NumberMark and not examined).
    Register TakeNumberBefore(Cells& out) {
        if (out.size() < 2) {
            throw StructuralFailure();
        }
        std::size_t open = out.size() - 2;
        while (out[open] != kNumberMark) {
            if (open == 0) {
                throw StructuralFailure();
            }
            --open;
        }
        const Register number = Read(out.data() + open + 1, out.data() + out.size() - 1);
        out.resize(open);
        return number;
    }

    // One call of the evaluator on the cells [begin, end); returns the
    // register of its value (or emits Return at the top).
    Register CompileLevel(const Cell* begin, const Cell* end, int depth) {
        if (depth > kMaxNestingDepth) {
            throw StructuralFailure();
        }
        if (levels_.size() <= static_cast<std::size_t>(depth)) {
            levels_.emplace_back();
        }
        Level& level = levels_[static_cast<std::size_t>(depth)];
        Cells* current = &level.first;
        Cells* other = &level.second;
        ResolveParentheses(begin, end, *current, depth);
        ApplyFunctions(current, other);
        ApplyOperators(current, other, [](Cell cell) { return cell == '^'; });
        ApplyOperators(current, other, [](Cell cell) { return cell == '*' || cell == '/'; });
        return SumTerms(*current, depth == 0);
    }

    // Stage 1: every parenthesised part, from the left, becomes its value;
    // a part left open at the end is closed there.
    void ResolveParentheses(const Cell* begin, const Cell* end, Cells& out, int depth) {
        out.clear();
        const Cell* i = begin;
        while (i < end) {
            const Cell* open = std::find(i, end, static_cast<Cell>('('));
            out.insert(out.end(), i, open);
            if (open == end) {
                break;
            }
            const Cell* close = open + 1;
            for (std::size_t nesting = 1; close < end; ++close) {
                if (*close == '(') {
                    ++nesting;
                } else if (*close == ')' && --nesting == 0) {
                    break;
                }
            }
            PutNumber(out, CompileLevel(open + 1, close, depth + 1));
            i = close + 1;
        }
    }

    // Stage 2: the function of highest rank present first, each of its
    // occurrences from the left, then the next rank.
    void ApplyFunctions(Cells*& current, Cells*& other) {
        const unsigned present = NamesPresent(*current);
        for (int index = static_cast<int>(arithmetic::kFunctionNames.size()) - 1; index >= 0;
             --index) {
            if ((present >> index & 1U) == 0) {
                continue;
            }
            const std::string_view name = arithmetic::kFunctionNames[index];
            const Cells& in = *current;
            std::size_t at = FindName(in, 0, name);
            if (at == kNone) {
                continue;
            }
            Cells& out = *other;
            out.clear();
            std::size_t i = 0;
            while (at != kNone) {
                AppendCells(out, in, i, at);
                const Register argument = TakeNumberAfter(in, at + name.size(), i);
                const Register result = NewRegister();
                Emit({Code::Function, static_cast<std::uint8_t>(index), argument, 0, result});
                PutNumber(out, result);
                at = FindName(in, i, name);
            }
            AppendCells(out, in, i, in.size());
            std::swap(current, other);
        }
    }

    // Stages 3 and 4: binary operators from the left; a result is the left
    // operand of an operator that follows it at once.
    template <typename IsOperator>
    void ApplyOperators(Cells*& current, Cells*& other, IsOperator isOperator) {
        const Cells& in = *current;
        auto findOperator = [&](std::size_t from) {
            const auto at =
                std::find_if(in.begin() + static_cast<std::ptrdiff_t>(from), in.end(), isOperator);
            return at == in.end() ? kNone : static_cast<std::size_t>(at - in.begin());
        };
        std::size_t at = findOperator(0);
        if (at == kNone) {
            return;
        }
        Cells& out = *other;
        out.clear();
        std::size_t i = 0;
        while (at != kNone) {
            AppendCells(out, in, i, at);
            const Register right = TakeNumberAfter(in, at + 1, i);
            const Register left = TakeNumberBefore(out);
            const Code code = in[at] == '^'   ? Code::Power
                              : in[at] == '*' ? Code::Product
                                              : Code::Quotient;
            const Register result = NewRegister();
            Emit({code, 0, left, right, result});
            PutNumber(out, result);
            at = findOperator(i);
        }
        AppendCells(out, in, i, in.size());
        std::swap(current, other);
    }

    // Stage 5: a row of signed numbers, summed. An empty text, or one that
    // ends after its signs, lacks a number and fails.
    Register SumTerms(const Cells& text, bool top) {
        Emit({Code::Begin});
        std::size_t i = 0;
        int terms = 0;
        do {
            bool negative = false;
            for (; i < text.size() && text[i] != kNumberMark; ++i) {
                if (text[i] == '-') {
                    negative = !negative;
                } else if (text[i] != '+') {
                    throw StructuralFailure();
                }
            }
            const Register number = TakeNumberAfter(text, i, i);
            Emit({negative ? Code::Subtract : Code::Add, 0, number});
            ++terms;
        } while (i < text.size());
        if (top) {
            Emit({Code::Return});
            return 0;
        }
        const Register result = NewRegister();
        Emit({Code::End, static_cast<std::uint8_t>(terms == 1 ? 1 : 0), 0, 0, result});
        return result;
    }

    Program& program_;
    std::deque<Level>& levels_;  // references stay valid while it grows
};

// ---------------------------------------------------------------------------
// Replay.

constexpr int kAbsoluteValue = arithmetic::FunctionIndex("abs");

class Machine {
public:
    long double Run(Program& program, const std::vector<std::string_view>& inputs) {
        program_ = &program;
        inputs_ = &inputs;
        if (values_.size() < program.registerCount) {
            values_.resize(program.registerCount);
            round_.resize(program.registerCount);
        }
        for (const Program::Constant& constant : program.constants) {
            values_[constant.number] = constant.value;
            round_[constant.number] = constant.round;
        }
        long double sum = 0;
        for (const Operation& operation : program.operations) {
            switch (operation.code) {
                case Code::Function: {
                    const long double argument = Operand(operation.first);
                    const long double value = arithmetic::ApplyFunction(operation.detail, argument);
                    Put(operation.result, value,
                        operation.detail == kAbsoluteValue && round_[operation.first]);
                    break;
                }
                case Code::Power: {
                    const long double exponent = Operand(operation.second);
                    const long double base = Operand(operation.first);
                    Put(operation.result, arithmetic::Raise(base, exponent), false);
                    break;
                }
                case Code::Product: {
                    const long double right = Operand(operation.second);
                    const long double left = Operand(operation.first);
                    Put(operation.result, arithmetic::Product(left, right), false);
                    break;
                }
                case Code::Quotient: {
                    const long double right = Operand(operation.second);
                    const long double left = Operand(operation.first);
                    Put(operation.result, arithmetic::Divide(left, right), false);
                    break;
                }
                case Code::Begin:
                    sum = 0;
                    lastTermRound_ = false;
                    break;
                case Code::Add:
                    sum = arithmetic::Sum(sum, Operand(operation.first));
                    lastTermRound_ = round_[operation.first];
                    break;
                case Code::Subtract:
                    sum = arithmetic::Sum(sum, -Operand(operation.first));
                    lastTermRound_ = round_[operation.first];
                    break;
                case Code::End:
                    // 0 + v and 0 - v are v and -v themselves (or +0).
                    Put(operation.result, sum, operation.detail == 1 && lastTermRound_);
                    break;
                case Code::Return:
                    return sum;
                case Code::Read:
                    ReadMixed(program.mixedRuns[operation.first], operation.result);
                    break;
                case Code::Fail:
                    throw Error();
            }
        }
        throw Error();  // not reached: every program ends in Return or Fail
    }

private:
    // A number taken out of the text; an input is read only now, so that a
    // failure to read it comes where the rewriting would meet it.
    long double Operand(Register number) {
        if (number < program_->inputCount) {
            // The number just substituted, or the same text as last time.
            const std::string_view text = (*inputs_)[number];
            const number_text::WrittenNumber& written = number_text::lastSubstitutedNumber;
            if (written.separator == program_->separator &&
                std::string_view(written.text, written.length) == text) {
                round_[number] = written.round;
                return written.value;
            }
            Program::Reading& reading = program_->readings[number];
            if (reading.valid && reading.text == text) {
                round_[number] = reading.round;
                return reading.value;
            }
            const std::optional<long double> value =
                number_text::ReadNumberText(text, program_->separator, &reading.round);
            reading.valid = value.has_value();
            if (!reading.valid) {
                throw Error();
            }
            reading.text = text;
            reading.value = *value;
            round_[number] = reading.round;
            return reading.value;
        }
        return values_[number];
    }

    // The number a step puts into the text is what reading its number text
    // back gives; round says the value already is such a number.
    void Put(Register number, long double value, bool round) {
        values_[number] = round ? value : number_text::RoundTrip(value);
        round_[number] = true;
    }

    void ReadMixed(const Cells& run, Register result) {
        std::string text;
        for (const Cell cell : run) {
            if (cell < kFirstRegister) {
                text += static_cast<char>(cell);
            } else if (cell - kFirstRegister < program_->inputCount) {
                text += (*inputs_)[cell - kFirstRegister];
            } else {
                number_text::AppendNumberText(
                    text, number_text::RoundTo15Digits(values_[cell - kFirstRegister]),
                    program_->separator);
            }
        }
        const std::optional<long double> value =
            number_text::ReadNumberText(text, program_->separator);
        if (!value) {
            throw Error();
        }
        values_[result] = *value;
        round_[result] = false;
    }

    Program* program_ = nullptr;
    const std::vector<std::string_view>* inputs_ = nullptr;
    std::vector<long double> values_;
    std::vector<std::uint8_t> round_;
    bool lastTermRound_ = false;
};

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

// The rows of the last few shapes met on this thread.
class ProgramCache {
public:
    static constexpr std::size_t kSize = 4;

    Program& Find(char separator, const Cell* shape, std::size_t length,
                  std::vector<std::string_view>& inputs, std::deque<Level>& levels) {
        ++clock_;
        for (std::size_t step = 0; step < kSize; ++step) {
            const std::size_t i = (latest_ + step) % kSize;
            Program& program = programs_[i];
            if (used_[i] != 0 && program.separator == separator && program.shape.size() == length &&
                SameCells(program.shape.data(), shape, length)) {
                used_[i] = clock_;
                latest_ = i;
                return program;
            }
        }
        const std::size_t victim =
            static_cast<std::size_t>(std::min_element(used_.begin(), used_.end()) - used_.begin());
        Program& program = programs_[victim];
        used_[victim] = 0;  // until the compilation is complete
        program.separator = separator;
        program.shape.assign(shape, shape + length);
        Compiler(program, inputs, levels).Compile();
        used_[victim] = clock_;
        latest_ = victim;
        return program;
    }

private:
    std::array<Program, kSize> programs_;
    std::array<std::uint64_t, kSize> used_{};
    std::uint64_t clock_ = 0;
    std::size_t latest_ = 0;
};

struct ThreadState {
    Cells shape;
    std::vector<std::string_view> inputs;
    std::deque<Level> levels;
    ProgramCache cache;
    Machine machine;
};

ThreadState& State() {
    thread_local ThreadState state;
    return state;
}

}  // namespace

long double EvaluateExpression(const std::string& text) {
    ThreadState& state = State();
    const std::size_t length = Tokenize(text, state.shape, state.inputs);
    Program& program = state.cache.Find(DecimalSeparator(), state.shape.data(), length,
                                        state.inputs, state.levels);
    return state.machine.Run(program, state.inputs);
}

}  // namespace solver
