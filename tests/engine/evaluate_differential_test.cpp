// The evaluator against the plain text-rewriting oracle, on random formulas
// and on random raw texts with stray NumberMarks, letters and parentheses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/reference.h"
#include "engine/solver.h"
#include "tests/engine/separator_guard.h"

namespace {

using kurvana::testing::SeparatorGuard;
using solver::reference::Conversions;

struct Outcome {
    enum class Kind { Value, Error, DivisionByZero, InvalidOperation, Overflow } kind;
    long double value = 0;

    bool operator==(const Outcome& other) const {
        return kind == other.kind &&
               (kind != Kind::Value || std::memcmp(&value, &other.value, 10) == 0);
    }
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    if (outcome.kind == Outcome::Kind::Value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.21Lg", outcome.value);
        return out << buffer;
    }
    return out << "failure " << static_cast<int>(outcome.kind);
}

template <typename Evaluate>
Outcome OutcomeOf(Evaluate evaluate) {
    try {
        return {Outcome::Kind::Value, evaluate()};
    } catch (const solver::Error&) {
        return {Outcome::Kind::Error};
    } catch (const solver::ArithmeticError& error) {
        switch (error.kind()) {
            case solver::ArithmeticError::Kind::DivisionByZero:
                return {Outcome::Kind::DivisionByZero};
            case solver::ArithmeticError::Kind::InvalidOperation:
                return {Outcome::Kind::InvalidOperation};
            case solver::ArithmeticError::Kind::Overflow:
                break;
        }
        return {Outcome::Kind::Overflow};
    }
}

class TextSource {
public:
    explicit TextSource(std::uint64_t seed) : random_(seed) {}

    // A formula as a user might type it, right or wrong.
    std::string Formula() {
        static const std::vector<std::string> pieces = {
            "x", "x", "x", "2", "0.5", "3", "10", "0.00001", "1000", "0", "-", "+", "-", "*",
            "/", "^", ":", "(", "(", ")", ")", "|", " ", "pi", "sin", "cos", "tg", "ctg",
            "arcsin", "arccos", "arctg", "arcctg", "abs", "ln", "lg", "exp", "e", "E", ".",
            ",", "1e5", "q", "#"};
        return Join(pieces, 1 + random_() % 24);
    }

    // A text given to the evaluator as it is: marks anywhere.
    std::string Raw() {
        static const std::vector<std::string> pieces = {
            "#", "#", "#", "#", "#2#", "#-3#", "#0.5#", "#1E-5#", "#4", "5#", "7", "-", "+",
            "*", "/", "^", "(", ")", "sin", "abs", "ln", "exp", "tg", "arctg", "arcctg", "e",
            "E", " ", ".", "x", "##", "#1.5E300#", "#-2.5E-300#", "#0#", "#3.000001#",
            "#100000#"};
        return Join(pieces, 1 + random_() % 16);
    }

    long double X() {
        static const long double values[] = {0.0L, 1.0L, -1.0L, 1.5L, -4.0L, 0.05L, -0.00002L,
                                             2.0L, 1e-7L, 1e20L, -3.25L, 1e4000L, 0.999999L};
        if (random_() % 2 == 0) {
            return values[random_() % (sizeof values / sizeof values[0])];
        }
        return static_cast<long double>(static_cast<int>(random_() % 2001) - 1000) / 20.0L;
    }

private:
    std::string Join(const std::vector<std::string>& pieces, std::uint64_t count) {
        std::string text;
        for (std::uint64_t i = 0; i < count; ++i) {
            text += pieces[random_() % pieces.size()];
        }
        return text;
    }

    std::mt19937_64 random_;
};

class EvaluateDifferentialTest : public ::testing::TestWithParam<char> {
protected:
    SeparatorGuard separator_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Separators, EvaluateDifferentialTest, ::testing::Values('.', ','));

TEST_P(EvaluateDifferentialTest, FormulasAgreeWithTheOracle) {
    TextSource source(GetParam());
    solver::CharSet extra;
    extra.set('x');
    for (int i = 0; i < 60'000; ++i) {
        std::string prepared = source.Formula();
        const std::string formula = prepared;
        solver::PrepareExpression(prepared, extra);
        const std::string text = solver::SubstituteVariable(prepared, 'x', source.X());
        const Outcome expected = OutcomeOf([&] {
            return solver::reference::EvaluateLiterally(
                text, i % 8 == 0 ? Conversions::Exact : Conversions::Fast);
        });
        ASSERT_EQ(OutcomeOf([&] { return solver::EvaluateExpression(text); }), expected)
            << formula << " -> " << text;
    }
}

TEST_P(EvaluateDifferentialTest, RawTextsAgreeWithTheOracle) {
    TextSource source(100 + GetParam());
    for (int i = 0; i < 60'000; ++i) {
        const std::string text = source.Raw();
        const Outcome expected =
            OutcomeOf([&] { return solver::reference::EvaluateLiterally(text, Conversions::Fast); });
        ASSERT_EQ(OutcomeOf([&] { return solver::EvaluateExpression(text); }), expected) << text;
    }
}

}  // namespace
