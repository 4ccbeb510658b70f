#include "engine/detail/derivative_writer.h"

#include <cstddef>
#include <string_view>

#include "engine/solver.h"

namespace solver::derivative {

namespace {

constexpr std::size_t kLongestFormula = std::size_t{1} << 20;

// Where a node stands, which decides whether it needs parentheses.
enum class Place {
    Whole,     // a whole formula or the inside of parentheses
    Term,      // a term of a sum, after its sign
    Factor,    // a factor or a divisor of a product
    Base,      // the base of a power
    Exponent,  // the exponent of a power
};

class Writer {
public:
    std::string Take() { return std::move(out_); }

    void Write(const Node& node, Place place) {
        switch (node.kind) {
            case Node::Kind::Number:
                // A sign is read only at the start of a term, so a negative
                // number anywhere else goes into parentheses.
                if (node.value < 0) {
                    Append(place == Place::Whole ? "-" : "(-");
                    Append(node.text);
                    Append(place == Place::Whole ? "" : ")");
                } else {
                    Append(node.text);
                }
                return;
            case Node::Kind::Variable:
                Append("x");
                return;
            case Node::Kind::Sum:
                Enclosed(place != Place::Whole, [&] { Terms(node); });
                return;
            case Node::Kind::Product:
                Enclosed(place != Place::Whole && place != Place::Term, [&] { Factors(node); });
                return;
            case Node::Kind::Power:
                // Powers group from the left, so an exponent that is a power
                // needs parentheses; a base that is one gets them for clarity.
                Enclosed(place == Place::Base || place == Place::Exponent, [&] {
                    Write(*node.first, Place::Base);
                    Append("^");
                    Write(*node.second, Place::Exponent);
                });
                return;
            case Node::Kind::Call:
                // With its argument in parentheses every nesting of functions
                // works, whatever their ranks.
                Append(FunctionName(node.function));
                Append("(");
                Write(*node.first, Place::Whole);
                Append(")");
                return;
        }
    }

private:
    void Terms(const Node& sum) {
        bool first = true;
        for (const Part& term : sum.parts) {
            if (term.inverted) {
                Append("-");
            } else if (!first) {
                Append("+");
            }
            Write(*term.node, Place::Term);
            first = false;
        }
    }

    void Factors(const Node& product) {
        bool first = true;
        for (const Part& factor : product.parts) {
            if (!first) {
                Append(factor.inverted ? "/" : "*");
            }
            Write(*factor.node, Place::Factor);
            first = false;
        }
    }

    template <class Inside>
    void Enclosed(bool parenthesised, Inside inside) {
        if (parenthesised) {
            Append("(");
        }
        inside();
        if (parenthesised) {
            Append(")");
        }
    }

    void Append(std::string_view text) {
        out_ += text;
        if (out_.size() > kLongestFormula) {
            throw Error();
        }
    }

    std::string out_;
};

}  // namespace

std::string WriteFormula(const Node& node) {
    Writer writer;
    writer.Write(node, Place::Whole);
    return writer.Take();
}

}  // namespace solver::derivative
