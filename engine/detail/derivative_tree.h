// The tree of a formula as the evaluator groups it, for the symbolic
// derivative: sums of signed terms, left-to-right chains of products and
// quotients, powers grouped from the left, functions and their arguments.
// Every node is built through a Builder, which simplifies only what cannot
// change a value beyond the evaluator's own rounding of one step, and which
// refuses (with Error) trees too deep to walk or too large to write.
#pragma once

#include "engine/detail/internal.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace solver::derivative {

// The twelve functions in the evaluator's rank order, lowest first.
enum class Function : std::uint8_t {
    Sin,
    Cos,
    Tg,
    Ctg,
    Arcsin,
    Arccos,
    Arctg,
    Arcctg,
    Abs,
    Ln,
    Lg,
    Exp
};
inline constexpr int kFunctionCount = 12;

// The function's name as the formula spells it.
std::string_view FunctionName(Function function);

struct Node;
using NodePtr = std::shared_ptr<const Node>;

// A term of a sum (inverted: subtracted) or a factor of a product
// (inverted: divided by).
struct Part {
    bool inverted = false;
    NodePtr node;
};

struct Node {
    enum class Kind : std::uint8_t { Number, Variable, Sum, Product, Power, Call };

    Kind kind = Kind::Number;
    bool hasVariable = false;
    int depth = 1;  // the longest path down to a leaf, this node included

    // Number: the value, and the text of its magnitude that reads back as
    // exactly that magnitude ("pi" for the number text of pi).
    long double value = 0;
    std::string text;
    // Sum: the terms, added from the left. Product: the factors, applied
    // from the left; the first factor is never inverted.
    std::vector<Part> parts;
    // Power: base and exponent. Call: the argument in first.
    NodePtr first;
    NodePtr second;
    Function function = Function::Sin;
};

class Builder {
public:
    // A number that a formula gives as a number text (a marked run), with
    // the value the number reader gives it.
    NodePtr SourceNumber(long double value, std::string_view text);
    // An integer of magnitude below 10^15, or a value that the number writer
    // writes in positional form and that reads back as itself.
    NodePtr Number(long double value);
    NodePtr Variable();

    // Sums and products flatten nested sums and products, fold integer
    // terms and numeric factors, drop zero terms and unit factors, turn a
    // product with a zero factor into 0, and carry signs out to the term.
    NodePtr Sum(std::vector<Part> terms);
    NodePtr Product(std::vector<Part> factors);
    NodePtr Negated(NodePtr node);
    // u^0 and 1^v are 1, u^1 is u, integer powers of integers are folded.
    NodePtr Power(NodePtr base, NodePtr exponent);
    NodePtr Call(Function function, NodePtr argument);

    // The exponent less one: folded as the evaluator folds the part "(c-1)"
    // when c is a number, else that part.
    NodePtr LessOne(const NodePtr& exponent);

private:
    // The value a numeric step writes into the text, when the number writer
    // writes it in positional form; null otherwise.
    NodePtr Folded(long double value);
    // The number with its text and the magnitude of its value, negative or
    // not.
    NodePtr Signed(const NodePtr& number, bool negative);
    std::shared_ptr<Node> NewNode(Node::Kind kind, std::size_t parts);
    void Finish(Node& node);

    std::size_t spent_ = 0;  // nodes and parts made so far
};

}  // namespace solver::derivative
