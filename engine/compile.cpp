#include "engine/detail/compile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "engine/detail/arithmetic.h"
#include "engine/detail/nesting.h"
#include "engine/detail/number_text.h"

// Each stage is one pass from the left that builds the next text, which is
// what "repeat at the first occurrence" comes to: a step replaces only the
// span it took with a marked number and so never creates an occurrence
// further left. In the shape, a marked run that can only ever be taken as a
// whole number is one cell naming a register (an input); every number that a
// step puts into the text is such a cell too.

namespace solver::program {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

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

}  // namespace

std::size_t Tokenize(std::string_view text, CellText& shape,
                     std::vector<std::string_view>& inputs) {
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

namespace {

std::size_t Find(const CellText& text, std::size_t from, Cell wanted) {
    const auto at = std::find(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), wanted);
    return at == text.end() ? kNone : static_cast<std::size_t>(at - text.begin());
}

bool NameAt(const CellText& text, std::size_t i, std::string_view name) {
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

std::size_t FindName(const CellText& text, std::size_t from, std::string_view name) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == static_cast<unsigned char>(name[0]) && NameAt(text, i, name)) {
            return i;
        }
    }
    return kNone;
}

// A bit per function name that occurs in text.
unsigned NamesPresent(const CellText& text) {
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

void AppendCells(CellText& out, const CellText& in, std::size_t from, std::size_t to) {
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(from),
               in.begin() + static_cast<std::ptrdiff_t>(to));
}

using Level = CompileScratch::Level;

class Compiler {
public:
    Compiler(Program& program, Register inputCount, std::deque<Level>& levels)
        : program_(program), levels_(levels) {
        program_.inputCount = inputCount;
        program_.registerCount = inputCount;
        program_.constants.clear();
        program_.operations.clear();
        program_.mixedRuns.clear();
    }

    void Compile() {
        try {
            const CellText& shape = program_.shape;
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
            program_.constants.push_back(Constant{
                result, *value, number_text::RoundTrip(*value) == *value && !std::signbit(*value)});
            return result;
        }
        program_.mixedRuns.emplace_back(begin, end);
        const Register result = NewRegister();
        Emit({Code::Read, 0, static_cast<Register>(program_.mixedRuns.size() - 1), 0, result});
        return result;
    }

    // Inserts NumberMark, the number and NumberMark.
    static void PutNumber(CellText& out, Register number) {
        out.push_back(kNumberMark);
        out.push_back(kFirstRegister + number);
        out.push_back(kNumberMark);
    }

    // Takes the number whose opening NumberMark is the cell at index mark
    // (not examined): its text runs to the next NumberMark or the end.
    // next is where the text goes on after the take.
    Register TakeNumberAfter(const CellText& text, std::size_t mark, std::size_t& next) {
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
    Register TakeNumberBefore(CellText& out) {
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
        CellText* current = &level.first;
        CellText* other = &level.second;
        ResolveParentheses(begin, end, *current, depth);
        ApplyFunctions(current, other);
        ApplyOperators(current, other, [](Cell cell) { return cell == '^'; });
        ApplyOperators(current, other, [](Cell cell) { return cell == '*' || cell == '/'; });
        return SumTerms(*current, depth == 0);
    }

    // Stage 1: every parenthesised part, from the left, becomes its value;
    // a part left open at the end is closed there.
    void ResolveParentheses(const Cell* begin, const Cell* end, CellText& out, int depth) {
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
    void ApplyFunctions(CellText*& current, CellText*& other) {
        const unsigned present = NamesPresent(*current);
        for (int index = static_cast<int>(arithmetic::kFunctionNames.size()) - 1; index >= 0;
             --index) {
            if ((present >> index & 1U) == 0) {
                continue;
            }
            const std::string_view name = arithmetic::kFunctionNames[index];
            const CellText& in = *current;
            std::size_t at = FindName(in, 0, name);
            if (at == kNone) {
                continue;
            }
            CellText& out = *other;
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
    void ApplyOperators(CellText*& current, CellText*& other, IsOperator isOperator) {
        const CellText& in = *current;
        auto findOperator = [&](std::size_t from) {
            const auto at =
                std::find_if(in.begin() + static_cast<std::ptrdiff_t>(from), in.end(), isOperator);
            return at == in.end() ? kNone : static_cast<std::size_t>(at - in.begin());
        };
        std::size_t at = findOperator(0);
        if (at == kNone) {
            return;
        }
        CellText& out = *other;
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
    Register SumTerms(const CellText& text, bool top) {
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

}  // namespace

void Compile(Program& program, Register inputCount, CompileScratch& scratch) {
    Compiler(program, inputCount, scratch.levels).Compile();
}

}  // namespace solver::program
