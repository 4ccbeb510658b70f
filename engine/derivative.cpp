// The symbolic derivative: the formula is prepared as for plotting, read
// into the tree of the evaluator's grouping, differentiated rule by rule
// and written back in the same language.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/detail/derivative_reader.h"
#include "engine/detail/derivative_tree.h"
#include "engine/detail/derivative_writer.h"
#include "engine/solver.h"

namespace solver {

namespace {

using derivative::Builder;
using derivative::Function;
using derivative::Node;
using derivative::NodePtr;
using derivative::Part;

class Rules {
public:
    explicit Rules(Builder& builder) : b_(builder) {}

    NodePtr Of(const NodePtr& node) {
        if (!node->hasVariable) {
            return b_.Number(0);
        }
        switch (node->kind) {
            case Node::Kind::Number:
                break;
            case Node::Kind::Variable:
                return b_.Number(1);
            case Node::Kind::Sum: {
                std::vector<Part> terms;
                terms.reserve(node->parts.size());
                for (const Part& term : node->parts) {
                    terms.push_back({term.inverted, Of(term.node)});
                }
                return b_.Sum(std::move(terms));
            }
            case Node::Kind::Product:
                return OfProduct(*node);
            case Node::Kind::Power:
                return OfPower(node);
            case Node::Kind::Call:
                return OfCall(*node);
        }
        return b_.Number(0);
    }

private:
    // One term per factor that depends on x, the factor replaced by its
    // derivative; for a divisor v, u/v contributes -u*v'/v/v, which divides
    // by v alone and so fails only where u/v itself fails.
    NodePtr OfProduct(const Node& product) {
        std::vector<Part> terms;
        for (std::size_t i = 0; i < product.parts.size(); ++i) {
            const Part& factor = product.parts[i];
            if (!factor.node->hasVariable) {
                continue;
            }
            std::vector<Part> term(product.parts.begin(), product.parts.end());
            term[i] = {false, Of(factor.node)};
            if (factor.inverted) {
                term.insert(term.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            {{true, factor.node}, {true, factor.node}});
            }
            terms.push_back({factor.inverted, b_.Product(std::move(term))});
        }
        return b_.Sum(std::move(terms));
    }

    NodePtr OfPower(const NodePtr& power) {
        const NodePtr& u = power->first;
        const NodePtr& v = power->second;
        if (!v->hasVariable) {  // (u^c)' = c*u^(c-1)*u'
            return Times({v, b_.Power(u, b_.LessOne(v)), Of(u)});
        }
        if (!u->hasVariable) {  // (c^v)' = c^v*ln(c)*v'
            return Times({power, b_.Call(Function::Ln, u), Of(v)});
        }
        // (u^v)' = u^v*(v'*ln(u)+v*u'/u)
        const NodePtr inner =
            b_.Sum({{false, Times({Of(v), b_.Call(Function::Ln, u)})},
                    {false, b_.Product({{false, v}, {false, Of(u)}, {true, u}})}});
        return Times({power, inner});
    }

    NodePtr OfCall(const Node& call) {
        const NodePtr& u = call.first;
        const NodePtr du = Of(u);
        const auto one = [&] { return b_.Number(1); };
        const auto square = [&](NodePtr node) { return b_.Power(std::move(node), b_.Number(2)); };
        const auto call_of = [&](Function function) { return b_.Call(function, u); };
        // (1-u^2)^(1/2), written with integers so that it reads back under
        // either decimal separator.
        const auto root = [&] {
            const NodePtr half = b_.Product({{false, one()}, {true, b_.Number(2)}});
            return b_.Power(b_.Sum({{false, one()}, {true, square(u)}}), half);
        };
        switch (call.function) {
            case Function::Sin:
                return Times({call_of(Function::Cos), du});
            case Function::Cos:
                return b_.Negated(Times({call_of(Function::Sin), du}));
            case Function::Tg:  // 1+tg(u)^2 fails exactly where tg(u) fails
                return Times(
                    {b_.Sum({{false, one()}, {false, square(call_of(Function::Tg))}}), du});
            case Function::Ctg:
                return b_.Negated(
                    Times({b_.Sum({{false, one()}, {false, square(call_of(Function::Ctg))}}), du}));
            case Function::Arcsin:
                return b_.Product({{false, du}, {true, root()}});
            case Function::Arccos:
                return b_.Negated(b_.Product({{false, du}, {true, root()}}));
            case Function::Arctg:
                return b_.Product(
                    {{false, du}, {true, b_.Sum({{false, one()}, {false, square(u)}})}});
            case Function::Arcctg:
                return b_.Negated(b_.Product(
                    {{false, du}, {true, b_.Sum({{false, one()}, {false, square(u)}})}}));
            case Function::Abs:
                return b_.Product({{false, du}, {false, u}, {true, call_of(Function::Abs)}});
            case Function::Ln:
                return b_.Product({{false, du}, {true, u}});
            case Function::Lg:
                return b_.Product(
                    {{false, du}, {true, u}, {true, b_.Call(Function::Ln, b_.Number(10))}});
            case Function::Exp:
                return Times({call_of(Function::Exp), du});
        }
        return b_.Number(0);
    }

    NodePtr Times(std::vector<NodePtr> nodes) {
        std::vector<Part> factors;
        factors.reserve(nodes.size());
        for (NodePtr& node : nodes) {
            factors.push_back({false, std::move(node)});
        }
        return b_.Product(std::move(factors));
    }

    Builder& b_;
};

}  // namespace

std::string Derivative(const std::string& text) {
    // A "#" typed into the formula is taken for a NumberMark, pairs with
    // the wrong mark, and the evaluator fails on it wherever it stands.
    if (text.find('#') != std::string::npos) {
        throw Error();
    }
    std::string prepared = text;
    CharSet extra;
    extra.set('x');
    PrepareExpression(prepared, extra);
    Builder builder;
    const NodePtr formula = derivative::ReadFormula(prepared, builder);
    return derivative::WriteFormula(*Rules(builder).Of(formula));
}

}  // namespace solver
