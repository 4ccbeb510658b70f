// The evaluator against the plain text-rewriting oracle, on random formulas
// and on random raw texts with stray NumberMarks, letters and parentheses;
// the compiled formula against the text path it stands for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/solver.h"
#include "tests/oracles/engine_reference.h"
#include "tests/support/case_name.h"
#include "tests/support/random_checks.h"
#include "tests/support/same_bits.h"
#include "tests/support/separator_guard.h"

namespace {

using kurvana::testing::SeparatorGuard;
using solver::reference::Conversions;

// What an evaluation comes to: a value, compared bit for bit, or the class
// of its failure.
struct Verdict {
    enum class Kind { Value, Error, DivisionByZero, InvalidOperation, Overflow } kind;
    long double value = 0;

    bool operator==(const Verdict& other) const {
        return kind == other.kind &&
               (kind != Kind::Value || kurvana::testing::SameBits(value, other.value));
    }
};

std::ostream& operator<<(std::ostream& out, const Verdict& verdict) {
    if (verdict.kind == Verdict::Kind::Value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.21Lg", verdict.value);
        return out << buffer;
    }
    return out << "failure " << static_cast<int>(verdict.kind);
}

template <typename Evaluate>
Verdict VerdictOf(Evaluate evaluate) {
    try {
        return {Verdict::Kind::Value, evaluate()};
    } catch (const solver::Error&) {
        return {Verdict::Kind::Error};
    } catch (const solver::ArithmeticError& error) {
        switch (error.kind()) {
            case solver::ArithmeticError::Kind::DivisionByZero:
                return {Verdict::Kind::DivisionByZero};
            case solver::ArithmeticError::Kind::InvalidOperation:
                return {Verdict::Kind::InvalidOperation};
            case solver::ArithmeticError::Kind::Overflow:
                break;
        }
        return {Verdict::Kind::Overflow};
    }
}

Verdict VerdictOf(const solver::Result<long double>& result) {
    switch (result.status) {
        case solver::Status::Value:
            return {Verdict::Kind::Value, result.value};
        case solver::Status::Error:
            return {Verdict::Kind::Error};
        case solver::Status::DivisionByZero:
            return {Verdict::Kind::DivisionByZero};
        case solver::Status::InvalidOperation:
            return {Verdict::Kind::InvalidOperation};
        case solver::Status::Overflow:
            break;
    }
    return {Verdict::Kind::Overflow};
}

class TextSource {
public:
    explicit TextSource(std::uint64_t seed) : random_(seed) {}

    // A formula as a user might type it: mostly well formed, now and then
    // with a piece dropped or a stray character put in.
    std::string Formula() {
        std::string formula = Expression(0);
        const std::uint64_t damage = random_() % 8;
        if (damage == 0 && !formula.empty()) {
            formula.erase(random_() % formula.size(), 1);
        } else if (damage == 1) {
            static const char* const strays[] = {"(", ")", "|", "#", "e", "^", "*", "-", " ", "q"};
            formula.insert(random_() % (formula.size() + 1),
                           strays[random_() % (sizeof strays / sizeof strays[0])]);
        }
        return formula;
    }

    // A text given to the evaluator as it is: a substituted formula with
    // characters put in or taken out anywhere, marks included.
    std::string Raw(const solver::CharSet& extra) {
        std::string text = Expression(0);
        solver::PrepareExpression(text, extra);
        text = solver::SubstituteVariable(text, 'x', X());
        static const char* const pieces[] = {"#", "#",   "##", "(", ")", "-", "+", "*",   "/",
                                             "^", "sin", "e",  "E", " ", "7", ".", "#5#", "x"};
        Mutate(text, pieces);
        return text;
    }

    // A prepared formula with characters put in or taken out anywhere,
    // marks, stray letters x and runs that are no numbers included.
    std::string RawPrepared(const solver::CharSet& extra) {
        std::string text = Expression(0);
        solver::PrepareExpression(text, extra);
        static const char* const pieces[] = {"#", "#", "x",   "#x#", "xx",  "(",       ")",
                                             "-", "*", "^",   "sin", "exp", "e",       "E",
                                             "7", ".", "#5#", "#-#", "# #", "#1.2.3#", "#2x#"};
        Mutate(text, pieces);
        return text;
    }

    // text with the contents between each pair of marks replaced.
    std::string Refill(const std::string& text) {
        static const char* const contents[] = {
            "2",   "-3",  "0.5", "0,5", "1E-5",   "2-1", "1.2.3", "-",       "+",       "--",
            " 7 ", "1e5", "E",   ".",   "9E4999", "0",   "-0",    "1E-4950", "3.000001"};
        std::string result;
        std::size_t i = 0;
        for (;;) {
            const std::size_t open = text.find('#', i);
            const std::size_t close =
                open == std::string::npos ? std::string::npos : text.find('#', open + 1);
            if (close == std::string::npos) {
                result.append(text, i, std::string::npos);
                return result;
            }
            result.append(text, i, open + 1 - i);
            result += contents[random_() % (sizeof contents / sizeof contents[0])];
            result += '#';
            i = close + 1;
        }
    }

    // X(), and now and then a value whose text is unusual: a subnormal, a
    // negative zero, the largest value, an infinity or a NaN.
    long double AnyX() {
        static const long double values[] = {-0.0L,
                                             std::numeric_limits<long double>::denorm_min(),
                                             -3e-4940L,
                                             std::numeric_limits<long double>::min(),
                                             std::numeric_limits<long double>::max(),
                                             -std::numeric_limits<long double>::max(),
                                             std::numeric_limits<long double>::infinity(),
                                             -std::numeric_limits<long double>::infinity(),
                                             std::numeric_limits<long double>::quiet_NaN(),
                                             123456789012345.6L,
                                             0.00009999999999999999L};
        if (random_() % 16 == 0) {
            return values[random_() % (sizeof values / sizeof values[0])];
        }
        return X();
    }

    long double X() {
        static const long double values[] = {0.0L,   1.0L,      -1.0L,    1.5L,  -4.0L,
                                             0.05L,  -0.00002L, 2.0L,     1e-7L, 1e20L,
                                             -3.25L, 1e4000L,   0.999999L};
        if (random_() % 4 == 0) {
            return values[random_() % (sizeof values / sizeof values[0])];
        }
        return static_cast<long double>(static_cast<int>(random_() % 2001) - 1000) / 200.0L;
    }

private:
    // Up to three characters taken out of text or pieces put in, anywhere.
    void Mutate(std::string& text, std::span<const char* const> pieces) {
        for (std::uint64_t mutations = random_() % 4; mutations > 0; --mutations) {
            if (random_() % 3 == 0 && !text.empty()) {
                text.erase(random_() % text.size(), 1);
            } else {
                text.insert(random_() % (text.size() + 1), pieces[random_() % pieces.size()]);
            }
        }
    }

    std::string Expression(int depth) {
        std::string text = Term(depth);
        for (std::uint64_t terms = random_() % 3; terms > 0 && depth < 2; --terms) {
            text += random_() % 2 == 0 ? "+" : "-";
            text += Term(depth);
        }
        return text;
    }

    std::string Term(int depth) {
        std::string text = Factor(depth);
        for (std::uint64_t factors = random_() % 2; factors > 0 && depth < 2; --factors) {
            static const char* const operators[] = {"*", "/", ":", "*", "^", "*", "/", ""};
            text += operators[random_() % 8];
            text += Factor(depth);
        }
        return text;
    }

    std::string Factor(int depth) {
        static const char* const functions[] = {"sin",   "cos",    "tg",  "ctg", "arcsin", "arccos",
                                                "arctg", "arcctg", "abs", "ln",  "lg",     "exp"};
        static const char* const numbers[] = {"2",    "0.5",     "3",   "10", "0,25",
                                              "1000", "0.00001", "1.5", "7",  "0"};
        const std::uint64_t kind = random_() % (depth < 2 ? 10 : 4);
        std::string factor = random_() % 8 == 0 ? "-" : "";
        switch (kind) {
            case 0:
            case 1:
                factor += "x";
                break;
            case 2:
                factor += numbers[random_() % 10];
                break;
            case 3:
                factor += random_() % 4 == 0 ? "2x" : "pi";
                break;
            case 4:
            case 5:
                factor.append("(").append(Expression(depth + 1)).append(")");
                break;
            case 6:
            case 7:
                factor.append(functions[random_() % 12]).append("(");
                factor.append(Expression(depth + 1)).append(")");
                break;
            case 8:
                factor.append(functions[random_() % 12]).append(" x");
                break;
            default:
                if (depth == 0) {
                    factor.append("|").append(Expression(depth + 1)).append("|");
                } else {
                    factor += "x";
                }
                break;
        }
        return factor;
    }

    std::mt19937_64 random_;
};

class EvaluateDifferentialTest : public ::testing::TestWithParam<char> {
protected:
    SeparatorGuard separator_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Separators, EvaluateDifferentialTest, ::testing::Values('.', ','),
                         kurvana::testing::CaseName{});

// Each formula at several abscissas, as a plot evaluates it, and now and
// then another formula in between.
TEST_P(EvaluateDifferentialTest, FormulasAgreeWithTheOracle) {
    TextSource source(GetParam());
    solver::CharSet extra;
    extra.set('x');
    std::string previous = "#1#";
    for (int i = 0; i < 20'000; ++i) {
        std::string prepared = source.Formula();
        const std::string formula = prepared;
        solver::PrepareExpression(prepared, extra);
        for (int j = 0; j < 4; ++j) {
            const std::string text =
                j == 2 ? previous : solver::SubstituteVariable(prepared, 'x', source.X());
            const Verdict expected = VerdictOf([&] {
                return solver::reference::EvaluateLiterally(
                    text, (i + j) % 8 == 0 ? Conversions::Exact : Conversions::Fast);
            });
            ASSERT_EQ(VerdictOf([&] { return solver::EvaluateExpression(text); }), expected)
                << formula << " -> " << text;
        }
        previous = solver::SubstituteVariable(prepared, 'x', source.X());
    }
}

// Raw texts, each also with other contents between its marks: the same
// shape with numbers, non-numbers and bare signs in its runs.
TEST_P(EvaluateDifferentialTest, RawTextsAgreeWithTheOracle) {
    TextSource source(100 + GetParam());
    solver::CharSet extra;
    extra.set('x');
    for (int i = 0; i < 20'000; ++i) {
        const std::string raw = source.Raw(extra);
        for (int j = 0; j < 3; ++j) {
            const std::string text = j == 0 ? raw : source.Refill(raw);
            const Verdict expected = VerdictOf(
                [&] { return solver::reference::EvaluateLiterally(text, Conversions::Fast); });
            ASSERT_EQ(VerdictOf([&] { return solver::EvaluateExpression(text); }), expected)
                << text;
        }
    }
}

// The compiled formula gives what substituting x and evaluating the text
// gives, failure kind included, one value at a time and many at once
// (KURVANA_RANDOM_FORMULAS formulas, if set).
TEST_P(EvaluateDifferentialTest, FormulasAgreeWithTheirTextPath) {
    TextSource source(200 + GetParam());
    solver::CharSet extra;
    extra.set('x');
    std::vector<long double> xs(6);
    std::vector<solver::Result<long double>> results(xs.size());
    const std::uint64_t count =
        kurvana::testing::RandomCheckCount(20'000, "KURVANA_RANDOM_FORMULAS");
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string prepared = source.Formula();
        const std::string formula = prepared;
        solver::PrepareExpression(prepared, extra);
        const solver::Formula compiled(prepared, 'x');
        for (long double& x : xs) {
            x = source.AnyX();
        }
        compiled.TryEvaluateMany(xs, results);
        for (std::size_t j = 0; j < xs.size(); ++j) {
            const std::string text = solver::SubstituteVariable(prepared, 'x', xs[j]);
            const Verdict expected = VerdictOf([&] { return solver::EvaluateExpression(text); });
            ASSERT_EQ(VerdictOf(compiled.TryEvaluate(xs[j])), expected)
                << formula << " -> " << text;
            ASSERT_EQ(VerdictOf(results[j]), expected) << formula << " -> " << text << " (many)";
        }
    }
}

// Any text may be given as a prepared formula: stray marks, letters outside
// the marks and runs that fail to read take the same course as in the text.
TEST_P(EvaluateDifferentialTest, RawFormulasAgreeWithTheirTextPath) {
    TextSource source(300 + GetParam());
    solver::CharSet extra;
    extra.set('x');
    const std::uint64_t count =
        kurvana::testing::RandomCheckCount(20'000, "KURVANA_RANDOM_FORMULAS");
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string prepared = source.RawPrepared(extra);
        const solver::Formula compiled(prepared, 'x');
        for (int j = 0; j < 3; ++j) {
            const long double x = source.AnyX();
            const std::string text = solver::SubstituteVariable(prepared, 'x', x);
            const Verdict expected = VerdictOf([&] { return solver::EvaluateExpression(text); });
            ASSERT_EQ(VerdictOf(compiled.TryEvaluate(x)), expected) << prepared << " -> " << text;
        }
    }
}

}  // namespace
