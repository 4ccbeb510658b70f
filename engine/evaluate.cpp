// The evaluator rewrites its working text stage by stage. Each stage is one
// pass from the left that builds the next text, which is what "repeat at the
// first occurrence" comes to: a step only replaces the span it took with a
// marked number and so never creates an occurrence further left.
//
// The working text is a row of cells: a cell below 256 is a character; a
// number put into the text by PutNumber is three cells, "#", a slot and "#",
// where the slot holds the value that reading its number text back would
// give. Such a number is only ever taken whole, so its text is never formed.
#include <cmath>
#include <cstdint>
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

constexpr Cell kNumberMark = '#';
constexpr Cell kFirstSlot = 256;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The two working texts of one recursion level.
struct Level {
    Cells first;
    Cells second;
};

// State of one top-level call, kept per thread so that its buffers are
// reused from call to call.
struct Evaluation {
    char separator = '.';
    std::vector<long double> slots;
    std::deque<Level> levels;  // references stay valid while it grows
    std::string scratch;
};

thread_local Evaluation currentEvaluation;

std::size_t Find(const Cells& text, std::size_t from, Cell wanted) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == wanted) {
            return i;
        }
    }
    return kNone;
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
        if (NameAt(text, i, name)) {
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

void AppendCharacters(Cells& out, std::string_view text) {
    for (const char character : text) {
        out.push_back(static_cast<unsigned char>(character));
    }
}

void AppendCells(Cells& out, const Cells& in, std::size_t from, std::size_t to) {
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(from),
               in.begin() + static_cast<std::ptrdiff_t>(to));
}

// The number reader on a run of cells.
std::optional<long double> ReadCells(Evaluation& evaluation, const Cell* begin, const Cell* end) {
    if (end - begin == 1 && *begin >= kFirstSlot) {
        return evaluation.slots[*begin - kFirstSlot];
    }
    std::string& text = evaluation.scratch;
    text.clear();
    for (const Cell* cell = begin; cell != end; ++cell) {
        if (*cell >= kFirstSlot) {
            number_text::AppendNumberText(
                text, number_text::RoundTo15Digits(evaluation.slots[*cell - kFirstSlot]),
                evaluation.separator);
        } else {
            text += static_cast<char>(*cell);
        }
    }
    return number_text::ReadNumberText(text, evaluation.separator);
}

// Inserts NumberMark, the number text of value and NumberMark.
void PutNumber(Evaluation& evaluation, Cells& out, long double value) {
    const auto slot = static_cast<Cell>(kFirstSlot + evaluation.slots.size());
    evaluation.slots.push_back(number_text::RoundTrip(value));
    out.push_back(kNumberMark);
    out.push_back(slot);
    out.push_back(kNumberMark);
}

// Takes the number whose opening NumberMark is the cell at index mark (that
// cell is not examined): the number text runs up to the next NumberMark or
// the end. next is where the text goes on after the take.
long double TakeNumberAfter(Evaluation& evaluation, const Cells& text, std::size_t mark,
                            std::size_t& next) {
    const std::size_t start = mark + 1 < text.size() ? mark + 1 : text.size();
    std::size_t close = Find(text, start, kNumberMark);
    if (close == kNone) {
        close = text.size();
    }
    const std::optional<long double> value =
        ReadCells(evaluation, text.data() + start, text.data() + close);
    if (!value) {
        throw Error();
    }
    next = close < text.size() ? close + 1 : text.size();
    return *value;
}

// Takes the number that ends at the end of out (its last cell is taken for
// the closing NumberMark and not examined) back to the NumberMark before it.
long double TakeNumberBefore(Evaluation& evaluation, Cells& out) {
    if (out.size() < 2) {
        throw Error();
    }
    std::size_t open = out.size() - 2;
    while (out[open] != kNumberMark) {
        if (open == 0) {
            throw Error();
        }
        --open;
    }
    const std::optional<long double> value =
        ReadCells(evaluation, out.data() + open + 1, out.data() + out.size() - 1);
    if (!value) {
        throw Error();
    }
    out.resize(open);
    return *value;
}

long double EvaluateLevel(Evaluation& evaluation, std::string_view text, int depth);

// Stage 1: every parenthesised part, from the left, becomes its value; a
// part left open at the end is closed there.
void ResolveParentheses(Evaluation& evaluation, std::string_view text, Cells& out, int depth) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('(', i);
        if (open == std::string_view::npos) {
            AppendCharacters(out, text.substr(i));
            break;
        }
        AppendCharacters(out, text.substr(i, open - i));
        std::size_t close = open + 1;
        for (std::size_t nesting = 1; close < text.size(); ++close) {
            if (text[close] == '(') {
                ++nesting;
            } else if (text[close] == ')' && --nesting == 0) {
                break;
            }
        }
        const long double value =
            EvaluateLevel(evaluation, text.substr(open + 1, close - open - 1), depth + 1);
        PutNumber(evaluation, out, value);
        i = close + 1;
    }
}

// Stage 2: the function of highest rank present first, each of its
// occurrences from the left, then the next rank.
void ApplyFunctions(Evaluation& evaluation, Cells*& current, Cells*& other) {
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
            const long double argument =
                TakeNumberAfter(evaluation, in, at + name.size(), i);
            PutNumber(evaluation, out, arithmetic::ApplyFunction(index, argument));
            at = FindName(in, i, name);
        }
        AppendCells(out, in, i, in.size());
        std::swap(current, other);
    }
}

bool IsProductOrQuotient(Cell cell) { return cell == '*' || cell == '/'; }

// Stages 3 and 4: binary operators from the left; the result of one step is
// the left operand of an operator that follows it at once.
template <typename IsOperator, typename Operate>
void ApplyOperators(Evaluation& evaluation, Cells*& current, Cells*& other, IsOperator isOperator,
                    Operate operate) {
    const Cells& in = *current;
    auto findOperator = [&](std::size_t from) {
        for (std::size_t i = from; i < in.size(); ++i) {
            if (isOperator(in[i])) {
                return i;
            }
        }
        return kNone;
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
        const long double right = TakeNumberAfter(evaluation, in, at + 1, i);
        const long double left = TakeNumberBefore(evaluation, out);
        PutNumber(evaluation, out, operate(in[at], left, right));
        at = findOperator(i);
    }
    AppendCells(out, in, i, in.size());
    std::swap(current, other);
}

long double Raise(Cell, long double base, long double exponent) {
    if (base < 0 && std::fabs(exponent - std::trunc(exponent)) > arithmetic::kTolerance) {
        throw Error();
    }
    if (std::fabs(base) < arithmetic::kTolerance && exponent < 0) {
        throw Error();
    }
    return arithmetic::Power(base, exponent);
}

long double MultiplyOrDivide(Cell operation, long double left, long double right) {
    if (operation == '*') {
        return arithmetic::Product(left, right);
    }
    if (std::fabs(right) < arithmetic::kTolerance) {
        throw Error();
    }
    return arithmetic::Quotient(left, right);
}

// Stage 5: a row of signed numbers, summed. An empty text, or one that ends
// after its signs, lacks a number and fails.
long double SumTerms(Evaluation& evaluation, const Cells& text) {
    long double total = 0.0L;
    std::size_t i = 0;
    do {
        bool negative = false;
        for (; i < text.size() && text[i] != kNumberMark; ++i) {
            if (text[i] == '-') {
                negative = !negative;
            } else if (text[i] != '+') {
                throw Error();
            }
        }
        const long double number = TakeNumberAfter(evaluation, text, i, i);
        total = negative ? arithmetic::Sum(total, -number) : arithmetic::Sum(total, number);
    } while (i < text.size());
    return total;
}

long double EvaluateLevel(Evaluation& evaluation, std::string_view text, int depth) {
    if (depth > kMaxNestingDepth) {
        throw Error();
    }
    if (evaluation.levels.size() <= static_cast<std::size_t>(depth)) {
        evaluation.levels.emplace_back();
    }
    Level& level = evaluation.levels[static_cast<std::size_t>(depth)];
    Cells* current = &level.first;
    Cells* other = &level.second;
    ResolveParentheses(evaluation, text, *current, depth);
    ApplyFunctions(evaluation, current, other);
    ApplyOperators(
        evaluation, current, other, [](Cell cell) { return cell == '^'; }, Raise);
    ApplyOperators(evaluation, current, other, IsProductOrQuotient, MultiplyOrDivide);
    return SumTerms(evaluation, *current);
}

}  // namespace

long double EvaluateExpression(const std::string& text) {
    Evaluation& evaluation = currentEvaluation;
    evaluation.separator = DecimalSeparator();
    evaluation.slots.clear();
    return EvaluateLevel(evaluation, text, 0);
}

}  // namespace solver
