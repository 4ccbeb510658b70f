#include "engine/detail/derivative_reader.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/solver.h"

namespace solver::derivative {

namespace {

// The evaluator's own bound: a part nested deeper fails with Error.
constexpr int kDeepestNesting = 500;

constexpr char kNumberMark = '#';

class Reader {
public:
    Reader(std::string_view text, Builder& builder) : text_(text), builder_(builder) {}

    NodePtr Whole() {
        NodePtr whole = Sum();
        if (!AtEnd()) {
            throw Error();  // a surplus ")"
        }
        return whole;
    }

private:
    bool AtEnd() const { return at_ >= text_.size(); }
    char Next() const { return AtEnd() ? '\0' : text_[at_]; }

    // Signed terms up to the end or a ")"; a term that follows another
    // without a sign is added.
    NodePtr Sum() {
        std::vector<Part> terms;
        do {
            bool negative = false;
            while (Next() == '+' || Next() == '-') {
                negative = negative != (Next() == '-');
                ++at_;
            }
            terms.push_back({negative, Product()});
        } while (!AtEnd() && Next() != ')');
        return builder_.Sum(std::move(terms));
    }

    NodePtr Product() {
        std::vector<Part> factors;
        factors.push_back({false, Power()});
        while (Next() == '*' || Next() == '/') {
            const bool divide = Next() == '/';
            ++at_;
            factors.push_back({divide, Power()});
        }
        return builder_.Product(std::move(factors));
    }

    NodePtr Power() {
        NodePtr power = Operand();
        while (Next() == '^') {
            ++at_;
            power = builder_.Power(std::move(power), Operand());
        }
        return power;
    }

    // Functions apply to the number right after their name, the function
    // of highest rank first: a chain of names without parentheses works
    // only while each name ranks below the next.
    NodePtr Operand() {
        std::vector<Function> chain;
        while (const std::optional<Function> function = NameHere()) {
            if (!chain.empty() && *function <= chain.back()) {
                throw Error();
            }
            chain.push_back(*function);
            at_ += FunctionName(*function).size();
        }
        NodePtr operand = Primary();
        for (auto function = chain.rbegin(); function != chain.rend(); ++function) {
            operand = builder_.Call(*function, std::move(operand));
        }
        return operand;
    }

    std::optional<Function> NameHere() const {
        for (int index = 0; index < kFunctionCount; ++index) {
            const auto function = static_cast<Function>(index);
            if (text_.substr(at_).starts_with(FunctionName(function))) {
                return function;
            }
        }
        return std::nullopt;
    }

    // A marked number, x, or a parenthesised part, which the end of the
    // text closes when its ")" is missing.
    NodePtr Primary() {
        if (Next() == kNumberMark) {
            return Run();
        }
        if (Next() != '(') {
            throw Error();
        }
        if (++nesting_ > kDeepestNesting) {
            throw Error();
        }
        ++at_;
        NodePtr inner = Sum();
        if (Next() == ')') {
            ++at_;
        }
        --nesting_;
        return inner;
    }

    NodePtr Run() {
        const std::size_t close = text_.find(kNumberMark, at_ + 1);
        if (close == std::string_view::npos) {
            throw Error();
        }
        const std::string_view run = text_.substr(at_ + 1, close - at_ - 1);
        at_ = close + 1;
        if (run == "x") {
            return builder_.Variable();
        }
        if (run.find('x') != std::string_view::npos) {
            throw Error();
        }
        const std::optional<long double> value = ReadNumber(run);
        if (!value) {
            throw Error();
        }
        return builder_.SourceNumber(*value, run);
    }

    std::string_view text_;
    Builder& builder_;
    std::size_t at_ = 0;
    int nesting_ = 0;
};

}  // namespace

NodePtr ReadFormula(std::string_view prepared, Builder& builder) {
    return Reader(prepared, builder).Whole();
}

}  // namespace solver::derivative
