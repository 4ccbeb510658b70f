// A formula's row specialised for the values of its variable that are exact
// in their text (every x but the few whose text reads back as a subnormal). With
// the variable exact in its text, whether each register holds a number that the writer
// reproduces is known before the replay, so the row needs no flags: a level
// of one term exact in its text is that term itself and vanishes, the rounding of a
// result is decided in advance, the terms of a level are summed in one step,
// and a power whose exponent is a constant has the exponent's part of its
// tests and branches worked out once.
#pragma once

#include "engine/detail/internal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/detail/arithmetic.h"
#include "engine/detail/number_text.h"
#include "engine/detail/program.h"
#include "engine/solver.h"

namespace solver::program {

struct Step {
    enum class Code : std::uint8_t {
        Function,         // result = function(first), rounded or not
        PowerToConstant,  // result = first ^ exponents[second]
        Power,            // result = first ^ second
        Product,          // result = first * second
        Quotient,         // result = first / second
        Sum,              // result = the sum of terms[first .. first + second), rounded or not
        SumAndReturn,     // the value is that sum
        SumAndFail,       // that sum is formed (it may overflow), then Error
        Fail,             // Error
    };
    Code code = Code::Fail;
    std::uint8_t function = 0;  // Function: the table index
    bool rounded = true;        // Function, Sum: the value goes through the number text
    Register first = 0;
    Register second = 0;
    Register result = 0;
    // The value is the one term of the text's sum, which is the row's last
    // step: 0 + the value is returned at once.
    bool returned = false;
};

// A term of a sum: a register and its sign.
struct Term {
    Register number;
    bool negative;
};

struct Steps {
    std::vector<Step> steps;
    std::vector<Term> terms;
    std::vector<arithmetic::ConstantExponent> exponents;
};

// Lowers operations [0, end) of program (see Replay for end). constants are
// the registers set before the replay: their values and flags; variable
// holds the registers of x, taken to be exact in their text and all read as the first.
Steps Lower(const Program& program, std::size_t end, const std::vector<Constant>& constants,
            const std::vector<Register>& variable);

// Runs the steps on registers whose constants and first variable register
// are set; nothing throws. Inline: it is the body of a formula's evaluation.
[[gnu::always_inline]] inline Result<long double> RunSteps(const Steps& steps,
                                                           long double* values) {
    Status status = Status::Value;
    for (const Step& step : steps.steps) {
        long double value;
        switch (step.code) {
            case Step::Code::Function:
                value = arithmetic::ApplyFunction(step.function, values[step.first], status);
                if (step.rounded && status == Status::Value) {
                    value = number_text::RoundTrip(value);
                }
                break;
            case Step::Code::PowerToConstant:
                value = number_text::RoundTrip(arithmetic::RaiseToConstant(
                    values[step.first], steps.exponents[step.second], status));
                break;
            case Step::Code::Power:
                value = number_text::RoundTrip(
                    arithmetic::Raise(values[step.first], values[step.second], status));
                break;
            case Step::Code::Product:
                value = number_text::RoundTrip(
                    arithmetic::Product(values[step.first], values[step.second], status));
                break;
            case Step::Code::Quotient:
                value = number_text::RoundTrip(
                    arithmetic::Divide(values[step.first], values[step.second], status));
                break;
            case Step::Code::Sum:
            case Step::Code::SumAndReturn:
            case Step::Code::SumAndFail: {
                long double sum = 0;
                const Term* term = steps.terms.data() + step.first;
                for (const Term* const last = term + step.second; term != last; ++term) {
                    const long double number = values[term->number];
                    sum = arithmetic::Sum(sum, term->negative ? -number : number, status);
                    if (status != Status::Value) [[unlikely]] {
                        return Result<long double>{0, status};
                    }
                }
                if (step.code == Step::Code::SumAndReturn) {
                    return Result<long double>{sum, Status::Value};
                }
                if (step.code == Step::Code::SumAndFail) {
                    return Result<long double>{0, Status::Error};
                }
                value = step.rounded ? number_text::RoundTrip(sum) : sum;
                break;
            }
            case Step::Code::Fail:
            default:
                return Result<long double>{0, Status::Error};
        }
        if (status != Status::Value) [[unlikely]] {
            return Result<long double>{0, status};
        }
        if (step.returned) {
            const long double sum = arithmetic::Sum(0.0L, value, status);
            return status == Status::Value ? Result<long double>{sum, Status::Value}
                                           : Result<long double>{0, status};
        }
        values[step.result] = value;
    }
    return Result<long double>{
        0, Status::Error};  // not reached: every row ends in a return or a failure
}

}  // namespace solver::program
