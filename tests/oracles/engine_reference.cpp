/*
 * Evaluates an expression by shrinking one string until nothing is left of it. Evaluate replaces
 * parentheses by their values through recursion, then works through functions, powers, products
 * and quotients, and finally the signed sum. Each step takes its operands out through WorkingText,
 * calls the shared arithmetic, and, except in the sum, puts the result back as text. Values
 * therefore pass through the number writer and reader between steps, and that rounding is part of
 * the result. The order of the stages is the precedence of the operators, so they cannot be
 * rearranged.
 */
#include "tests/oracles/engine_reference.h"

#include <optional>

#include "engine/detail/arithmetic.h"
#include "engine/detail/nesting.h"
#include "engine/detail/number_text.h"
#include "engine/solver.h"

namespace solver::reference {

namespace {

// Stands on both sides of a number in the working text, as in "#2.5#". It keeps a minus that
// belongs to a number apart from a minus that is an operator.
constexpr char kNumberMark = '#';

// An operation of the arithmetic with its failure raised as
// EvaluateExpression raises it.
template <typename Operation>
long double OrThrow(Operation operation) {
    // Starts as success, so an operation that does not touch the status counts as having produced
    // a value.
    Status status = Status::Value;
    const long double value = operation(status);
    if (status != Status::Value) {
        ThrowFailure(status);
    }
    return value;
}

// One call's working text; positions below count from 1 as the algorithm's
// description does, with text[p - 1] the character at position p.
struct WorkingText {
    // The string being rewritten, with the settings for its numbers. Its methods change the text,
    // so a position found before a call may be stale after it.
    std::string text;
    char separator;
    Conversions conversions;

    std::optional<long double> Read(const std::string& number) const {
        return conversions == Conversions::Exact
                   ? number_text::ReadNumberTextExact(number, separator)
                   : number_text::ReadNumberText(number, separator);
    }

    // Takes the number whose opening NumberMark stands at position a + 1.
    long double TakeNumberAfter(std::size_t a) {
        std::size_t c = text.size() + 1;
        for (std::size_t position = a + 2; position <= text.size(); ++position) {
            if (text[position - 1] == kNumberMark) {
                c = position;
                break;
            }
        }
        const std::string number = a + 2 <= c - 1 ? text.substr(a + 1, c - 1 - (a + 1)) : "";
        // An operator or function name at the very end leaves nothing to erase.
        if (a + 1 <= text.size()) {
            text.erase(a, c - a);
        }
        const std::optional<long double> value = Read(number);
        if (!value) {
            throw Error();
        }
        return *value;
    }

    // Takes the number whose closing NumberMark stands at position a - 1;
    // returns where the character that stood at a now stands.
    std::size_t TakeNumberBefore(std::size_t a, long double& value) {
        std::size_t o = 0;
        // For a below 3 the unsigned a - 2 is zero or wraps to a huge value; the test of a ends
        // the loop before the text is indexed with it.
        for (std::size_t position = a - 2; position >= 1 && a >= 3; --position) {
            if (text[position - 1] == kNumberMark) {
                o = position;
                break;
            }
        }
        if (o == 0) {
            throw Error();
        }
        const std::string number = text.substr(o, (a - 2) - o);
        text.erase(o - 1, (a - 1) - o + 1);
        const std::optional<long double> read = Read(number);
        if (!read) {
            throw Error();
        }
        value = *read;
        return o;
    }

    // Inserts the number before the character at p; p may be one past the end, which appends it.
    void PutNumber(std::size_t p, long double value) {
        const std::string number = conversions == Conversions::Exact
                                       ? number_text::WriteNumberTextExact(value, separator)
                                       : number_text::WriteNumberText(value, separator);
        text.insert(p - 1, "#" + number + "#");
    }
};

// The depth is 0 for the whole text and grows by one per parenthesis level, so deep nesting ends
// in Error instead of exhausting the stack.
long double Evaluate(const std::string& given, char separator, Conversions conversions, int depth) {
    if (depth > kMaxNestingDepth) {
        throw Error();
    }
    WorkingText literal{given, separator, conversions};
    // An alias, not a copy: the erasures below and the methods of literal work on the same string.
    std::string& text = literal.text;

    // Stage 1: parentheses.
    for (std::size_t open; (open = text.find('(')) != std::string::npos;) {
        const std::size_t o = open + 1;
        std::size_t close = 0;
        int nesting = 1;
        for (std::size_t position = o + 1; position <= text.size(); ++position) {
            if (text[position - 1] == '(') {
                ++nesting;
            } else if (text[position - 1] == ')' && --nesting == 0) {
                close = position;
                break;
            }
        }
        // A missing closing parenthesis is supplied at the end, so "(#2#" is evaluated as "(#2#)".
        if (close == 0) {
            text += ')';
            close = text.size();
        }
        const long double inner =
            Evaluate(text.substr(o, close - o - 1), separator, conversions, depth + 1);
        text.erase(o - 1, close - o + 1);
        literal.PutNumber(o, inner);
    }

    // Stage 2: functions, the highest rank present first.
    for (;;) {
        int chosen = -1;
        std::size_t p = 0;
        // A later match overwrites an earlier one, so the highest index present wins wherever it
        // stands in the text; find then gives its leftmost occurrence.
        for (std::size_t index = 0; index < arithmetic::kFunctionNames.size(); ++index) {
            const std::size_t found = text.find(arithmetic::kFunctionNames[index]);
            if (found != std::string::npos) {
                chosen = static_cast<int>(index);
                p = found + 1;
            }
        }
        if (chosen < 0) {
            break;
        }
        const std::size_t length = arithmetic::kFunctionNames[chosen].size();
        // p + length - 1 is the last letter of the name, so the argument's mark is expected right
        // after it.
        const long double argument = literal.TakeNumberAfter(p + length - 1);
        text.erase(p - 1, length);
        literal.PutNumber(p, OrThrow([&](Status& status) {
                              return arithmetic::ApplyFunction(chosen, argument, status);
                          }));
    }

    // Stage 3: powers.
    for (std::size_t found; (found = text.find('^')) != std::string::npos;) {
        const std::size_t q = found + 1;
        // The exponent goes first because it lies behind the operator and its removal leaves q
        // valid. Taking the base moves the operator to o.
        const long double y = literal.TakeNumberAfter(q);
        long double b;
        const std::size_t o = literal.TakeNumberBefore(q, b);
        const long double power =
            OrThrow([&](Status& status) { return arithmetic::Raise(b, y, status); });
        text.erase(o - 1, 1);
        literal.PutNumber(o, power);
    }

    // Stage 4: products and quotients.
    for (std::size_t found; (found = text.find_first_of("*/")) != std::string::npos;) {
        const std::size_t q = found + 1;
        const long double r = literal.TakeNumberAfter(q);
        long double l;
        const std::size_t o = literal.TakeNumberBefore(q, l);
        const long double value = OrThrow([&](Status& status) {
            // The operator is still in the text at o and decides the operation; it may be erased
            // only afterwards.
            return text[o - 1] == '*' ? arithmetic::Product(l, r, status)
                                      : arithmetic::Divide(l, r, status);
        });
        text.erase(o - 1, 1);
        literal.PutNumber(o, value);
    }

    // Stage 5: signs and sum; the text must hold at least one number.
    long double total = 0.0L;
    // The body runs at least once, so an empty text reaches TakeNumberAfter instead of returning
    // 0. A run of signs folds into one, two minuses cancelling out, and numbers with no sign
    // between them are added.
    do {
        bool negative = false;
        while (!text.empty() && text[0] != kNumberMark) {
            if (text[0] == '-') {
                negative = !negative;
            } else if (text[0] != '+') {
                throw Error();
            }
            text.erase(0, 1);
        }
        const long double number = literal.TakeNumberAfter(0);
        total = OrThrow([&](Status& status) {
            return arithmetic::Sum(total, negative ? -number : number, status);
        });
    } while (!text.empty());
    return total;
}

}  // namespace

long double EvaluateLiterally(const std::string& text, Conversions conversions) {
    // The separator is fetched once and handed down, so all levels of the recursion read and write
    // numbers alike.
    return Evaluate(text, DecimalSeparator(), conversions, 0);
}

}  // namespace solver::reference
