// Prepare, substitute and evaluate whatever comes in, and hold the evaluator
// to the plain text-rewriting oracle and the fast conversions to the exact
// ones. Only Error and ArithmeticError may leave the engine.
//
// Input: one byte of options (bit 0: "," as the separator; bit 1: the text
// goes to the evaluator as it is, without preparation), eight bytes of the
// abscissa as a double, then the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "engine/detail/number_text.h"
#include "engine/solver.h"
#include "tests/oracles/engine_reference.h"

namespace {

namespace number_text = solver::number_text;

// The texts the oracle is run on are kept short: it is quadratic.
constexpr std::size_t kOracleLimit = 2000;

struct Outcome {
    int kind = 0;  // 0 a value, 1 Error, 2 + the kind of ArithmeticError
    long double value = 0;
};

template <typename Evaluate>
Outcome OutcomeOf(Evaluate evaluate) {
    try {
        return {0, evaluate()};
    } catch (const solver::Error&) {
        return {1};
    } catch (const solver::ArithmeticError& error) {
        return {2 + static_cast<int>(error.kind())};
    }
}

bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) {
        return 0;
    }
    const std::uint8_t options = data[0];
    double abscissa;
    std::memcpy(&abscissa, data + 1, sizeof abscissa);
    std::string text(reinterpret_cast<const char*>(data + 9), size - 9);
    const char separator = (options & 1) != 0 ? ',' : '.';
    solver::SetDecimalSeparator(separator);

    // The conversions on the text and on the abscissa.
    if (text.size() <= 64) {
        const std::optional<long double> fast = number_text::ReadNumberText(text, separator);
        const std::optional<long double> exact = number_text::ReadNumberTextExact(text, separator);
        Check(fast.has_value() == exact.has_value() && (!fast || SameBits(*fast, *exact)));
    }
    Check(number_text::WriteNumberText(abscissa, separator) ==
          number_text::WriteNumberTextExact(abscissa, separator));

    if ((options & 2) == 0) {
        solver::CharSet extra;
        extra.set('x');
        solver::PrepareExpression(text, extra);
        text = solver::SubstituteVariable(text, 'x', abscissa);
    }
    const Outcome outcome = OutcomeOf([&] { return solver::EvaluateExpression(text); });
    if (text.size() <= kOracleLimit) {
        const Outcome expected = OutcomeOf([&] {
            return solver::reference::EvaluateLiterally(text, solver::reference::Conversions::Fast);
        });
        Check(outcome.kind == expected.kind &&
              (outcome.kind != 0 || SameBits(outcome.value, expected.value)));
    }
    return 0;
}
