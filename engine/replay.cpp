/*
 * Runs the leading operations of a compiled row over numbered registers, following what evaluation
 * by rewriting the text would compute. Functions, powers, products and quotients go from register
 * to register, while a sum gathers in one accumulator from its Begin to its End or Return, so sums
 * cannot nest. Computed results are stored as their number text would read back, and a flag beside
 * each register records that this holds. The first failure ends the run, so the order of
 * operations decides which failure is reported.
 */
#include "engine/detail/replay.h"

#include <optional>
#include <string>

#include "engine/detail/arithmetic.h"
#include "engine/detail/number_text.h"

namespace solver::program {

namespace {

// The number a step puts into the text is what reading its number text back
// gives; exactInText says the value already is such a number.
inline void StoreAsWritten(Registers registers, Register number, long double value,
                           bool exactInText) {
    // An exact value skips RoundTrip because it would come back unchanged. Whichever way the value
    // came, the register now holds a number that survives writing and reading, so the flag is set
    // in both cases.
    registers.values[number] = exactInText ? value : number_text::RoundTrip(value);
    registers.exactInText[number] = 1;
}

// A run of characters and numbers read as one text.
Status ReadMixed(const Program& program, const CellText& run, Registers registers, Register result,
                 const std::vector<std::string_view>& inputs) {
    std::string text;
    // A cell below kFirstRegister is a character code; above that it names a register. For
    // instance, the character 2 followed by a register holding 5 makes the text 25, which is read
    // as one number.
    for (const Cell cell : run) {
        if (cell < kFirstRegister) {
            text += static_cast<char>(cell);
        } else if (cell - kFirstRegister < program.inputCount) {
            // Inputs go in by their own text, not by their register's value, which could lose
            // digits beyond the fifteenth.
            text += inputs[cell - kFirstRegister];
        } else {
            number_text::AppendNumberText(
                text, number_text::RoundTo15Digits(registers.values[cell - kFirstRegister]),
                program.separator);
        }
    }
    const std::optional<long double> value = number_text::ReadNumberText(text, program.separator);
    if (!value) {
        return Status::Error;
    }
    registers.values[result] = *value;
    // The text read here may carry more than 15 digits, so the value is not marked exact. A later
    // one-term sum must still round it.
    registers.exactInText[result] = 0;
    return Status::Value;
}

}  // namespace

// Operations before end are run; end itself is excluded and must not exceed the row's length. The
// registers read by the row must be filled beforehand. They are shared with the caller, and after
// a failure they keep the results stored so far.
Result<long double> Replay(const Program& program, std::size_t end, Registers registers,
                           const std::vector<std::string_view>* inputs) {
    long double* const values = registers.values;
    const std::uint8_t* const exactInText = registers.exactInText;
    Status status = Status::Value;
    long double sum = 0;
    bool lastTermExactInText = false;
    const Operation* operation = program.operations.data();
    const Operation* const stop = operation + end;
    for (; operation != stop; ++operation) {
        switch (operation->code) {
            case Code::Function: {
                const long double value =
                    arithmetic::ApplyFunction(operation->detail, values[operation->first], status);
                if (status != Status::Value) {
                    return Result<long double>{0, status};
                }
                // An absolute value changes only the sign, so an exact argument gives an exact
                // result; another function can produce new digits and needs rounding.
                StoreAsWritten(registers, operation->result, value,
                               operation->detail == arithmetic::kAbsoluteValue &&
                                   exactInText[operation->first] != 0);
                break;
            }
            case Code::Power: {
                const long double value =
                    arithmetic::Raise(values[operation->first], values[operation->second], status);
                if (status != Status::Value) {
                    return Result<long double>{0, status};
                }
                StoreAsWritten(registers, operation->result, value, false);
                break;
            }
            case Code::Product: {
                const long double value = arithmetic::Product(values[operation->first],
                                                              values[operation->second], status);
                if (status != Status::Value) {
                    return Result<long double>{0, status};
                }
                StoreAsWritten(registers, operation->result, value, false);
                break;
            }
            case Code::Quotient: {
                const long double value =
                    arithmetic::Divide(values[operation->first], values[operation->second], status);
                if (status != Status::Value) {
                    return Result<long double>{0, status};
                }
                // Rounding at every step is visible in later ones: 1/3 is stored as
                // 0.333333333333333, and three times that gives 0.999999999999999, not 1.
                StoreAsWritten(registers, operation->result, value, false);
                break;
            }
            case Code::Begin:
                sum = 0;
                lastTermExactInText = false;
                break;
            case Code::Add:
                sum = arithmetic::Sum(sum, values[operation->first], status);
                if (status != Status::Value) {
                    return Result<long double>{0, status};
                }
                lastTermExactInText = exactInText[operation->first] != 0;
                break;
            case Code::Subtract:
                // Subtraction adds the negated value, so both signs go through the same checks in
                // Sum.
                sum = arithmetic::Sum(sum, -values[operation->first], status);
                if (status != Status::Value) {
                    return Result<long double>{0, status};
                }
                lastTermExactInText = exactInText[operation->first] != 0;
                break;
            case Code::End:
                // 0 + v and 0 - v are v and -v themselves (or +0).
                StoreAsWritten(registers, operation->result, sum,
                               operation->detail == 1 && lastTermExactInText);
                break;
            case Code::Return:
                // The closing sum leaves unrounded because no later operation takes it from the
                // text; End rounds its sum for just that reason.
                return Result<long double>{sum, Status::Value};
            case Code::Read:
                if (inputs == nullptr) {
                    return Result<long double>{
                        0, Status::Error};  // not reached: callers pass the texts
                }
                status = ReadMixed(program, program.mixedRuns[operation->first], registers,
                                   operation->result, *inputs);
                if (status != Status::Value) {
                    return Result<long double>{0, status};
                }
                break;
            case Code::Fail:
                return Result<long double>{0, Status::Error};
        }
    }
    // The operation at end takes a number that failed to read.
    return Result<long double>{0, Status::Error};
}

}  // namespace solver::program
