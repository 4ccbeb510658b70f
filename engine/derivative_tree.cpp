#include "engine/detail/derivative_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/solver.h"

namespace solver::derivative {

namespace {

// Trees deeper than this are refused: every walk over a tree recurses once
// per level. A formula the evaluator accepts (at most 500 nested
// parentheses) stays far below it unless it chains thousands of powers.
constexpr int kDeepestTree = 2000;
// Nodes and parts made for one derivative, at most: the product rule makes
// n terms of n factors each, so a long formula must not run the memory out.
constexpr std::size_t kMostParts = std::size_t{1} << 20;

// Integers below this magnitude are written digit for digit by the number
// writer (15 significant digits), so folding them is exact.
constexpr long double kLargestExactInteger = 1e15L;

// The extended value nearest to pi, whose number text PrepareExpression puts
// in place of "pi".
constexpr long double kPi = 3.141592653589793238462643383279502884L;

constexpr std::array<std::string_view, kFunctionCount> kNames = {
    "sin", "cos", "tg", "ctg", "arcsin", "arccos", "arctg", "arcctg", "abs", "ln", "lg", "exp"};

bool IsSmallInteger(long double value) {
    return std::fabs(value) < kLargestExactInteger && value == std::trunc(value);
}

bool IsNumber(const NodePtr& node) {
    return node->kind == Node::Kind::Number;
}

bool IsNumber(const NodePtr& node, long double value) {
    return IsNumber(node) && node->value == value;
}

// The number text of value's magnitude when the writer gives it in
// positional form (no "E", which the preparation would not read back).
std::optional<std::string> PositionalText(long double value) {
    std::string text = WriteNumber(std::fabs(value));
    if (text.find('E') != std::string::npos) {
        return std::nullopt;
    }
    return text;
}

// The text of a number's magnitude, or "pi" for the number text of pi.
std::string Spelled(std::string text) {
    return text == WriteNumber(kPi) ? "pi" : text;
}

std::string IntegerText(long double value) {
    return std::to_string(static_cast<long long>(std::fabs(value)));
}

// base^exponent for integers, when the result is a small integer.
std::optional<long double> IntegerPower(long double base, long double exponent) {
    if (!IsSmallInteger(base) || !IsSmallInteger(exponent) || exponent < 0) {
        return std::nullopt;
    }
    long double result = 1;
    for (long double i = 0; i < exponent; ++i) {
        result *= base;
        if (std::fabs(result) >= kLargestExactInteger) {
            return std::nullopt;
        }
        if (result == 0 || result == 1) {
            break;
        }
        if (result == -1) {  // (-1)^n: only the parity of what is left counts
            const long double left = exponent - i - 1;
            return std::fmod(left, 2.0L) == 0 ? -1.0L : 1.0L;
        }
    }
    return result;
}

}  // namespace

std::string_view FunctionName(Function function) {
    return kNames[static_cast<std::size_t>(function)];
}

std::shared_ptr<Node> Builder::NewNode(Node::Kind kind, std::size_t parts) {
    spent_ += 1 + parts;
    if (spent_ > kMostParts) {
        throw Error();
    }
    auto node = std::make_shared<Node>();
    node->kind = kind;
    node->parts.reserve(parts);
    return node;
}

void Builder::Finish(Node& node) {
    int deepest = 0;
    bool hasVariable = node.kind == Node::Kind::Variable;
    const auto visit = [&](const NodePtr& child) {
        if (child) {
            deepest = std::max(deepest, child->depth);
            hasVariable = hasVariable || child->hasVariable;
        }
    };
    for (const Part& part : node.parts) {
        visit(part.node);
    }
    visit(node.first);
    visit(node.second);
    node.depth = deepest + 1;
    node.hasVariable = hasVariable;
    if (node.depth > kDeepestTree) {
        throw Error();
    }
}

NodePtr Builder::SourceNumber(long double value, std::string_view text) {
    auto node = NewNode(Node::Kind::Number, 0);
    node->value = value;
    if (IsSmallInteger(value)) {
        node->text = IntegerText(value);
    } else if (const auto written = PositionalText(value);
               written && ReadNumber(*written) == std::optional<long double>(value)) {
        node->text = *written;
    } else {
        node->text = std::string(text);
    }
    node->text = Spelled(std::move(node->text));
    Finish(*node);
    return node;
}

NodePtr Builder::Number(long double value) {
    auto node = NewNode(Node::Kind::Number, 0);
    node->value = value;
    node->text = IsSmallInteger(value) ? IntegerText(value) : Spelled(*PositionalText(value));
    Finish(*node);
    return node;
}

NodePtr Builder::Signed(const NodePtr& number, bool negative) {
    auto node = NewNode(Node::Kind::Number, 0);
    node->value = negative ? -std::fabs(number->value) : std::fabs(number->value);
    node->text = number->text;
    Finish(*node);
    return node;
}

NodePtr Builder::Variable() {
    auto node = NewNode(Node::Kind::Variable, 0);
    Finish(*node);
    return node;
}

NodePtr Builder::Folded(long double value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    if (IsSmallInteger(value)) {
        return Number(value);
    }
    if (!PositionalText(value)) {
        return nullptr;
    }
    const std::optional<long double> written = ReadNumber(WriteNumber(value));
    return written ? Number(*written) : nullptr;
}

NodePtr Builder::Sum(std::vector<Part> terms) {
    // Nested sums are flat already, so one level of splicing flattens all.
    std::vector<Part> flat;
    flat.reserve(terms.size());
    for (Part& term : terms) {
        if (term.node->kind == Node::Kind::Sum) {
            for (const Part& inner : term.node->parts) {
                flat.push_back({term.inverted != inner.inverted, inner.node});
            }
        } else {
            flat.push_back(std::move(term));
        }
    }
    spent_ += flat.size();

    // Integer terms add up exactly: they become one, where the first stood.
    long double total = 0;
    std::size_t integers = 0;
    bool exact = true;
    for (const Part& term : flat) {
        if (IsNumber(term.node) && IsSmallInteger(term.node->value)) {
            total += term.inverted ? -term.node->value : term.node->value;
            ++integers;
            exact = exact && std::fabs(total) < kLargestExactInteger;
        }
    }
    const bool fold = exact && integers > 0;
    bool placed = false;
    std::vector<Part> kept;
    kept.reserve(flat.size());
    for (Part& term : flat) {
        if (IsNumber(term.node)) {
            if (fold && IsSmallInteger(term.node->value)) {
                if (placed || total == 0) {
                    continue;
                }
                placed = true;
                term = {total < 0, Number(std::fabs(total))};
            } else if (term.node->value == 0) {
                continue;
            } else if (term.node->value < 0) {
                term = {!term.inverted, Signed(term.node, false)};
            }
        }
        kept.push_back(std::move(term));
    }

    if (kept.empty()) {
        return Number(0);
    }
    if (kept.size() == 1 && !kept.front().inverted) {
        return kept.front().node;
    }
    if (kept.size() == 1 && IsNumber(kept.front().node)) {
        return Signed(kept.front().node, true);
    }
    auto node = NewNode(Node::Kind::Sum, kept.size());
    node->parts = std::move(kept);
    Finish(*node);
    return node;
}

NodePtr Builder::Negated(NodePtr node) {
    return Sum({{true, std::move(node)}});
}

NodePtr Builder::Product(std::vector<Part> factors) {
    // Signs go out to the term, and factors that are products themselves
    // join this one (a divisor that is a product stays whole).
    bool negative = false;
    std::vector<Part> flat;
    flat.reserve(factors.size());
    for (Part& factor : factors) {
        NodePtr node = std::move(factor.node);
        if (node->kind == Node::Kind::Sum && node->parts.size() == 1 &&
            node->parts.front().inverted) {
            negative = !negative;
            node = node->parts.front().node;
        }
        if (IsNumber(node) && node->value < 0) {
            negative = !negative;
            node = Signed(node, false);
        }
        if (!factor.inverted && node->kind == Node::Kind::Product) {
            flat.insert(flat.end(), node->parts.begin(), node->parts.end());
        } else {
            flat.push_back({factor.inverted, std::move(node)});
        }
    }
    spent_ += flat.size();

    // Numeric factors become one coefficient in front, each step as the
    // evaluator would write it; unit factors and divisors go.
    NodePtr coefficient;
    std::vector<Part> kept;
    kept.reserve(flat.size() + 1);
    for (Part& factor : flat) {
        if (IsNumber(factor.node)) {
            const long double value = factor.node->value;
            if (value == 1) {
                continue;
            }
            if (!factor.inverted) {
                if (value == 0) {
                    return Number(0);
                }
                if (!coefficient) {
                    coefficient = factor.node;
                    continue;
                }
                if (NodePtr folded = Folded(coefficient->value * value)) {
                    coefficient = std::move(folded);
                    continue;
                }
            }
        }
        kept.push_back(std::move(factor));
    }
    if (coefficient && coefficient->value == 0) {
        return Number(0);
    }
    if (coefficient && coefficient->value != 1) {
        kept.insert(kept.begin(), {false, coefficient});
    }
    if (kept.empty() || kept.front().inverted) {
        kept.insert(kept.begin(), {false, Number(1)});
    }

    NodePtr result;
    if (kept.size() == 1) {
        result = kept.front().node;
    } else {
        auto node = NewNode(Node::Kind::Product, kept.size());
        node->parts = std::move(kept);
        Finish(*node);
        result = std::move(node);
    }
    return negative ? Negated(std::move(result)) : result;
}

NodePtr Builder::Power(NodePtr base, NodePtr exponent) {
    if (IsNumber(exponent, 0) || IsNumber(base, 1)) {
        return Number(1);
    }
    if (IsNumber(exponent, 1)) {
        return base;
    }
    if (IsNumber(base) && IsNumber(exponent)) {
        if (const auto power = IntegerPower(base->value, exponent->value)) {
            return Number(*power);
        }
    }
    auto node = NewNode(Node::Kind::Power, 0);
    node->first = std::move(base);
    node->second = std::move(exponent);
    Finish(*node);
    return node;
}

NodePtr Builder::Call(Function function, NodePtr argument) {
    auto node = NewNode(Node::Kind::Call, 0);
    node->function = function;
    node->first = std::move(argument);
    Finish(*node);
    return node;
}

NodePtr Builder::LessOne(const NodePtr& exponent) {
    if (IsNumber(exponent)) {
        if (NodePtr folded = Folded(exponent->value - 1)) {
            return folded;
        }
    }
    return Sum({{false, exponent}, {true, Number(1)}});
}

}  // namespace solver::derivative
