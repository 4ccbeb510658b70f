// The symbolic derivative: its values against central differences of the
// engine's own values, a few texts, the traps of the language (numbers side
// by side are added, no typed exponents, ":" divides, signs only in front
// of terms, bars that do not nest, pi, either decimal separator), and the
// formulas it refuses as the evaluator does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/solver.h"
#include "tests/support/case_name.h"
#include "tests/support/prepared.h"
#include "tests/support/separator_guard.h"

namespace {

using kurvana::testing::Prepared;
using kurvana::testing::SeparatorGuard;
using kurvana::testing::WithSeparator;

// A formula's values through the engine, as the plot takes them.
class Values {
public:
    explicit Values(const std::string& formula) : formula_(Prepared(formula), 'x') {}
    std::optional<long double> At(long double x) const {
        const solver::Result<long double> result = formula_.TryEvaluate(x);
        return result.HasValue() ? std::optional<long double>(result.value) : std::nullopt;
    }

private:
    solver::Formula formula_;
};

// The five-point central difference of the engine's values. Each value
// carries the evaluator's rounding to 15 significant digits at its steps,
// some 1e-15 to 1e-14 of the largest |f| near x, which the difference
// divides by h: about 3e-11 * |f| for h = 5e-4. The truncation error
// h^4/30 * f''''' adds as much where the tabled functions come close to a
// pole or a branch point. The tolerance, 1e-9 of |f| and |f'|, stays ten
// times above the worst seen over the table, while a wrong rule is off by
// far more.
constexpr long double kStep = 5e-4L;

std::optional<long double> CentralDifference(const Values& f, long double x) {
    const auto a = f.At(x - 2 * kStep);
    const auto b = f.At(x - kStep);
    const auto c = f.At(x + kStep);
    const auto d = f.At(x + 2 * kStep);
    if (!a || !b || !c || !d) {
        return std::nullopt;
    }
    return (*a - 8 * *b + 8 * *c - *d) / (12 * kStep);
}

// The largest of |f| over the stencil, which sets the size of the
// differences' rounding error.
long double Size(const Values& f, long double x) {
    long double size = 1;
    for (const long double offset : {-2 * kStep, -kStep, 0.0L, kStep, 2 * kStep}) {
        if (const auto value = f.At(x + offset)) {
            size = std::max(size, std::fabs(*value));
        }
    }
    return size;
}

struct DerivativeCase {
    const char* name;
    const char* formula;
    long double from;
    long double to;
    int order = 1;  // 2: the derivative of the derivative
};

void PrintTo(const DerivativeCase& c, std::ostream* out) {
    *out << c.formula;
}

class DerivativeValueTest : public ::testing::TestWithParam<DerivativeCase> {
protected:
    SeparatorGuard separator_{'.'};
};

// At many points of the interval, wherever the engine has the function at
// every point of the stencil, the derivative has a value, and it agrees
// with the central difference of the function (or of the first derivative,
// for the second).
TEST_P(DerivativeValueTest, AgreesWithCentralDifferences) {
    const DerivativeCase& c = GetParam();
    std::string function = c.formula;
    for (int i = 1; i < c.order; ++i) {
        function = solver::Derivative(function);
    }
    const std::string derivative = solver::Derivative(function);
    SCOPED_TRACE(c.formula + std::string(" -> ") + derivative);
    const Values f(function);
    const Values d(derivative);

    constexpr int kPoints = 41;
    int checked = 0;
    for (int i = 0; i < kPoints; ++i) {
        // Abscissas of six decimals, off the simple fractions where the
        // tabled functions have their kinks and poles.
        const long double raw = c.from + (c.to - c.from) * (i + 0.3183L) / kPoints;
        const long double x = std::round(raw * 1e6L) / 1e6L;
        const std::optional<long double> difference = CentralDifference(f, x);
        if (!difference || !f.At(x)) {
            continue;
        }
        const std::optional<long double> value = d.At(x);
        ASSERT_TRUE(value.has_value()) << "no derivative at x = " << static_cast<double>(x);
        const long double tolerance = 1e-9L * (Size(f, x) + std::fabs(*value));
        EXPECT_NEAR(static_cast<double>(*value), static_cast<double>(*difference),
                    static_cast<double>(tolerance))
            << "x = " << static_cast<double>(x);
        ++checked;
    }
    EXPECT_GE(checked, kPoints * 3 / 4) << "too few points where the function has values";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DerivativeValueTest,
    ::testing::Values(
        // Polynomials and rational functions.
        DerivativeCase{"cubic", "x^3-2*x", -3, 3}, DerivativeCase{"quadratic", "x^2+3*x+5", -4, 4},
        DerivativeCase{"product of three", "x*x*x", -2, 2},
        DerivativeCase{"factored", "(x+1)^2*(x-2)", -3, 3},
        DerivativeCase{"quintic", "2*x^5-x^4:3+7", -2, 2},
        DerivativeCase{"reciprocal", "1/x", 0.3L, 4},
        DerivativeCase{"quotient", "x/(x^2+1)", -4, 4},
        DerivativeCase{"quotient chain", "(x-1)/(x+2)/x", 0.2L, 5},
        DerivativeCase{"product as divisor", "sin(x)/(x*exp(x))", 0.2L, 5},
        DerivativeCase{"negative exponent", "3*x^(-2)", 0.4L, 3},
        DerivativeCase{"negative base inside", "(1-x)^3*(-2)", -2, 2},
        // Trigonometric functions and their inverses.
        DerivativeCase{"sine", "sin(x)", -6, 6}, DerivativeCase{"cosine", "cos(3*x)", -3, 3},
        DerivativeCase{"tangent", "tg(x)", -1.3L, 1.3L},
        DerivativeCase{"cotangent", "ctg(x:2)", 0.4L, 5.8L},
        DerivativeCase{"sine over x", "sin(x)/x", 0.3L, 8},
        DerivativeCase{"squares", "sin(x)^2+cos(x)^3", -3, 3},
        DerivativeCase{"arcsine", "arcsin(x)", -0.9L, 0.9L},
        DerivativeCase{"arccosine", "arccos(x/2)", -1.8L, 1.8L},
        DerivativeCase{"arctangent", "arctg(x^2)", -4, 4},
        DerivativeCase{"arccotangent", "arcctg(2*x)", -4, 4},
        // Logarithms, exponentials, absolute values.
        DerivativeCase{"natural logarithm", "ln(x)", 0.1L, 10},
        DerivativeCase{"decimal logarithm", "lg(x^2+1)", -5, 5},
        DerivativeCase{"exponential", "exp(-x^2)", -3, 3},
        DerivativeCase{"softplus", "ln(exp(x)+1)", -5, 5},
        DerivativeCase{"chain", "exp(sin(x))*cos(x)", -4, 4}, DerivativeCase{"bars", "|x|", -3, 3},
        DerivativeCase{"abs", "abs(x^2-2)", -3, 3},
        DerivativeCase{"nested absolute values", "abs(|x|-1)", -3, 3},
        DerivativeCase{"bars around abs", "|abs(x)-1|*x", -3, 3},
        // Powers: constant exponent, constant base, both variable.
        DerivativeCase{"root", "x^0.5", 0.1L, 9}, DerivativeCase{"cube root", "x^(1/3)", 0.1L, 8},
        DerivativeCase{"decimal exponent", "x^2.5-x^1.5", 0.1L, 4},
        DerivativeCase{"constant base", "2^x", -3, 3}, DerivativeCase{"pi to x", "pi^(x/2)", -3, 3},
        DerivativeCase{"x to x", "x^x", 0.2L, 3},
        DerivativeCase{"general power", "(x^2+1)^(x-1)", -2, 2},
        DerivativeCase{"x to sin x", "x^sin(x)", 0.2L, 5},
        DerivativeCase{"powers from the left", "x^2^3", -1.5L, 1.5L},
        DerivativeCase{"power as exponent", "2^(x^2)-x^(x^2)", 0.2L, 1.5L},
        DerivativeCase{"power of a power of x", "2^3^x", -1, 1},
        // The language: numbers side by side add, functions bind tightest.
        DerivativeCase{"number beside parentheses", "3(x^2)", -3, 3},
        DerivativeCase{"x beside parentheses", "x(x+1)", -3, 3},
        DerivativeCase{"number beside exp", "2exp(x)", -2, 2},
        DerivativeCase{"function beside parentheses", "sin(x)(x^2)", -3, 3},
        DerivativeCase{"function of a power", "sin x^2", -3, 3},
        DerivativeCase{"chain without parentheses", "sin cos x", -3, 3},
        DerivativeCase{"colon", "x^2:3:x^3", 0.5L, 4},
        DerivativeCase{"sign before a power", "-x^2", -3, 3},
        DerivativeCase{"signs", "+-+x^3--x", -3, 3}, DerivativeCase{"pi", "pi*sin(pi*x)", -1, 1},
        DerivativeCase{"pi glued to a digit", "2pi*x^2", -2, 2},
        DerivativeCase{"decimal comma", "2,5*x^3-0,5*x", -2, 2},
        DerivativeCase{"blanks and capitals", "  SIN (X) * Ln (X) ", 0.2L, 6},
        DerivativeCase{"open parentheses", "((x+1)*(x-1", -3, 3},
        DerivativeCase{"open bar", "|x^2-1", -3, 3},
        // Second derivatives.
        DerivativeCase{"second of a cubic", "x^3-3*x", -3, 3, 2},
        DerivativeCase{"second of sine", "sin(x)", -6, 6, 2},
        DerivativeCase{"second of a quotient", "1/(x^2+1)", -3, 3, 2},
        DerivativeCase{"second of x to x", "x^x", 0.3L, 2.5L, 2},
        DerivativeCase{"second of tangent", "tg(x)", -1.2L, 1.2L, 2},
        DerivativeCase{"second of arcsine", "arcsin(x)", -0.8L, 0.8L, 2}),
    kurvana::testing::CaseName{});

// The constant factor of c*x comes back as the derivative: the reader
// groups a constant as the evaluator does, traps and all, and the writer
// writes it so that it evaluates to the same value (the evaluator rounds the
// parenthesised factor to 15 digits, the derivative's text does not).
TEST(DerivativeConstantTest, ConstantFactorComesBackWithItsValue) {
    SeparatorGuard guard('.');
    const struct {
        const char* constant;
        long double value;
    } cases[] = {
        {"2^3^2", 64},
        {"-2^2", -4},
        {"8/2*4", 16},
        {"8/(2*4)", 1},
        {"2^(3^2)", 512},
        {"2(3)", 5},
        {"(2)(3)^2", 11},
        {"+-+3", -3},
        {"5+-3", 2},
        {"6:4", 1.5L},
        {"2pi", 23.14159265358979L},
        {"|0-3|", 3},
        {"(-2)^3", -8},
        {"0^0", 1},
        {"sin cos 1", std::sin(std::cos(1.0L))},
        {"arcctg(0-1)", 2.35619449019234L},
        {"2exp(1)", 2 + std::exp(1.0L)},
        {"ln(2)/lg(2)", std::log(10.0L)},
    };
    for (const auto& c : cases) {
        const std::string derivative = solver::Derivative(std::string("x*(") + c.constant + ")");
        const std::optional<long double> value = Values(derivative).At(0);
        ASSERT_TRUE(value.has_value()) << c.constant << " -> " << derivative;
        EXPECT_NEAR(static_cast<double>(*value), static_cast<double>(c.value),
                    1e-13 * std::fabs(static_cast<double>(c.value)))
            << c.constant << " -> " << derivative;
    }
}

struct TextCase {
    const char* name;
    const char* formula;
    const char* derivative;  // with "." as the separator
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.formula;
}

class DerivativeTextTest : public ::testing::TestWithParam<TextCase> {};

// The texts read as a person would write them, under either separator.
TEST_P(DerivativeTextTest, ReadsSimply) {
    for (const char separator : {'.', ','}) {
        SeparatorGuard guard(separator);
        EXPECT_EQ(solver::Derivative(GetParam().formula),
                  WithSeparator(GetParam().derivative, separator))
            << "separator " << separator;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DerivativeTextTest,
    ::testing::Values(
        TextCase{"cubic", "x^3-2*x", "3*x^2-2"}, TextCase{"sine", "sin(x)", "cos(x)"},
        TextCase{"constant", "5", "0"}, TextCase{"x", "x", "1"},
        TextCase{"cosine", "cos(x)", "-sin(x)"}, TextCase{"reciprocal", "1/x", "-1/x/x"},
        TextCase{"bars", "|x|", "x/abs(x)"}, TextCase{"inverse power", "x^(-1)", "-x^(-2)"},
        TextCase{"two beside three", "2(3)", "0"}, TextCase{"two beside exp", "2exp(x)", "exp(x)"},
        TextCase{"three beside a square", "3(x^2)", "2*x"}, TextCase{"colon", "x:2", "1/2"},
        TextCase{"sign before a power", "-x^2", "-2*x"}, TextCase{"pi", "pi*x", "pi"},
        TextCase{"pi glued to a digit", "2pi*x", "23.14159265358979"},
        TextCase{"decimal exponent", "x^2,5", "2.5*x^1.5"},
        TextCase{"decimal factors", "2,5*x^2", "5*x"}),
    kurvana::testing::CaseName{});

// A derivative written under one separator reads back to the same values
// under the other, and never holds a number in "E" form, which the
// preparation would not read as a number.
TEST(DerivativeSeparatorTest, TextReadsBackUnderEitherSeparator) {
    for (const char* formula :
         {"2,5*x^2.5-0.125*x", "x^0.0000001", "0,0000001*x^2", "3.5^x", "x*123456789012345678"}) {
        for (const char written : {'.', ','}) {
            std::string derivative;
            std::vector<std::optional<long double>> values;
            {
                SeparatorGuard guard(written);
                derivative = solver::Derivative(formula);
                const Values d(derivative);
                for (const long double x : {0.5L, 1.25L, 3.0L}) {
                    values.push_back(d.At(x));
                }
            }
            EXPECT_EQ(derivative.find('E'), std::string::npos) << derivative;
            const char read = written == '.' ? ',' : '.';
            SeparatorGuard guard(read);
            const Values d(derivative);
            int i = 0;
            for (const long double x : {0.5L, 1.25L, 3.0L}) {
                ASSERT_TRUE(values[i].has_value()) << derivative;
                EXPECT_EQ(d.At(x), values[i]) << formula << " -> " << derivative << " at " << i;
                ++i;
            }
        }
    }
}

// Whether the evaluator fails with Error on the formula at every one of a
// few abscissas.
bool FailsEverywhere(const std::string& formula) {
    for (const long double x : {-2.5L, -1.0L, 0.0L, 0.5L, 1.0L, 3.0L}) {
        try {
            solver::EvaluateExpression(solver::SubstituteVariable(Prepared(formula), 'x', x));
            return false;
        } catch (const solver::Error&) {
        }
    }
    return true;
}

std::string Nested(int depth, const std::string& inside) {
    return std::string(static_cast<std::size_t>(depth), '(') + inside +
           std::string(static_cast<std::size_t>(depth), ')');
}

struct RefusedCase {
    const char* name;
    std::string formula;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.formula;
}

class DerivativeRefusedTest : public ::testing::TestWithParam<RefusedCase> {
protected:
    SeparatorGuard separator_{'.'};
};

// A formula that the evaluator fails on whatever x is has no derivative:
// Derivative raises the same Error.
TEST_P(DerivativeRefusedTest, RaisesTheEvaluatorsError) {
    const std::string& formula = GetParam().formula;
    ASSERT_TRUE(FailsEverywhere(formula)) << "the evaluator has a value for " << formula;
    try {
        const std::string derivative = solver::Derivative(formula);
        ADD_FAILURE() << formula << " gave " << derivative;
    } catch (const solver::Error& error) {
        EXPECT_STREQ(error.what(), "Error!");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, DerivativeRefusedTest,
    ::testing::Values(
        RefusedCase{"empty", ""}, RefusedCase{"blanks", "   "},
        RefusedCase{"typed exponent", "1e5"}, RefusedCase{"typed exponent in a product", "x*1e5+1"},
        RefusedCase{"sign after times", "2*-x"}, RefusedCase{"sign after a caret", "2^-x"},
        RefusedCase{"sign after a name", "sin-x"}, RefusedCase{"trailing operator", "x*"},
        RefusedCase{"trailing sign", "x+"}, RefusedCase{"leading operator", "*x"},
        RefusedCase{"surplus parenthesis", "x)"}, RefusedCase{"empty parentheses", "x+()"},
        RefusedCase{"bars in a row", "||x|-1|"}, RefusedCase{"two bars", "||"},
        RefusedCase{"lower rank inside", "cos sin x"}, RefusedCase{"same name inside", "ln ln x"},
        RefusedCase{"name without argument", "sin"}, RefusedCase{"unknown letter", "y*x"},
        RefusedCase{"unknown name", "sinh(x)"}, RefusedCase{"e", "e^x"},
        RefusedCase{"two separators", "1.2.3*x"}, RefusedCase{"typed mark", "2#3*x"},
        RefusedCase{"trailing mark", "x#"}, RefusedCase{"tab", "x\t+1"},
        RefusedCase{"nesting deeper than the evaluator's", Nested(501, "x")}),
    kurvana::testing::CaseName{});

// Digits joined to x make one number of the substituted text («#21.5#» for
// x = 1.5), a value but no function to differentiate.
TEST(DerivativeGluedTest, DigitsJoinedToXAreRefused) {
    SeparatorGuard guard('.');
    for (const char* formula : {"2x", "x2", "xx", "xpi", "2.5x+1", "sin(3x)"}) {
        EXPECT_FALSE(FailsEverywhere(formula)) << formula;
        EXPECT_THROW(solver::Derivative(formula), solver::Error) << formula;
    }
}

// The deepest nesting the evaluator takes is differentiated.
TEST(DerivativeLimitsTest, DeepestNestingIsDifferentiated) {
    SeparatorGuard guard('.');
    EXPECT_EQ(solver::Derivative(Nested(500, "x^2")), "2*x");
    std::string sines = "x";
    for (int i = 0; i < 100; ++i) {
        sines = "sin(" + sines + ")";
    }
    const Values d(solver::Derivative(sines));
    EXPECT_TRUE(d.At(0.5L).has_value());
}

// A formula whose derivative would be huge (the product rule writes n terms
// of n factors) or whose tree is too deep to walk is refused at once.
TEST(DerivativeLimitsTest, HugeDerivativesAreRefused) {
    SeparatorGuard guard('.');
    std::string product = "x";
    for (int i = 0; i < 5000; ++i) {
        product += "*x";
    }
    EXPECT_THROW(solver::Derivative(product), solver::Error);
    std::string powers = "x";
    for (int i = 0; i < 5000; ++i) {
        powers += "^1.5";
    }
    EXPECT_THROW(solver::Derivative(powers), solver::Error);

    std::string moderate = "x";
    for (int i = 0; i < 40; ++i) {
        moderate += "*x";
    }
    const Values d(solver::Derivative(moderate));
    EXPECT_EQ(d.At(1), 41);
}

}  // namespace
