/*
 * Turns a row of operations into a shorter row of steps for one formula whose constants and
 * variable registers are known. One pass follows the operations in order, resolving each operand
 * to the register that really holds its value and noting which registers are exact in their text.
 * That knowledge lets it drop one-term sums, skip needless rounding and prepare constant exponents
 * ahead. A last look at the end of the row can fold the closing sum into the step before it.
 * Failures must keep their order, so failing rows still get their steps.
 */
#include "engine/detail/steps.h"

#include <optional>

namespace solver::program {

namespace {

// The operand fields change meaning with the code: registers for arithmetic, a start index and
// count in the term list for sums, and for PowerToConstant a second field that indexes the
// prepared exponents.
Step MakeStep(Step::Code code, Register first = 0, Register second = 0, Register result = 0) {
    Step step;
    step.code = code;
    step.first = first;
    step.second = second;
    step.result = result;
    return step;
}

class Lowering {
public:
    // The registers in constants and variable must lie below registerCount, since the tables are
    // indexed unchecked.
    Lowering(const Program& program, const std::vector<Constant>& constants,
             const std::vector<Register>& variable)
        : program_(program),
          known_(program.registerCount),
          exactInText_(program.registerCount, false),
          alias_(program.registerCount) {
        for (Register number = 0; number < program.registerCount; ++number) {
            alias_[number] = number;
        }
        for (const Constant& constant : constants) {
            known_[constant.number] = constant.value;
            exactInText_[constant.number] = constant.exactInText;
        }
        for (const Register number : variable) {
            // All occurrences of the variable share the first one's register, so only that one has
            // to be filled. Marking it exact presumes that the value put there is already what its
            // number text reads back as.
            alias_[number] = variable.front();
            exactInText_[number] = true;
        }
    }

    Steps Lower(std::size_t end) {
        const std::vector<Operation>& operations = program_.operations;
        for (std::size_t i = 0; i < end; ++i) {
            const Operation& operation = operations[i];
            switch (operation.code) {
                case Code::Function: {
                    const Register argument = alias_[operation.first];
                    Step step = MakeStep(Step::Code::Function, argument, 0, operation.result);
                    step.function = operation.detail;
                    // The absolute value of an exact -2.5 is 2.5, with the same digits, so
                    // rounding it again would change nothing.
                    step.rounded =
                        !(operation.detail == arithmetic::kAbsoluteValue && exactInText_[argument]);
                    Push(step);
                    break;
                }
                case Code::Power: {
                    const Register base = alias_[operation.first];
                    const Register exponent = alias_[operation.second];
                    // The lookup goes through the alias, so an exact constant 2 passed on by a
                    // one-term sum is still recognised as a constant exponent.
                    if (known_[exponent]) {
                        steps_.exponents.push_back(arithmetic::PrepareExponent(*known_[exponent]));
                        Push(MakeStep(Step::Code::PowerToConstant, base,
                                      static_cast<Register>(steps_.exponents.size() - 1),
                                      operation.result));
                    } else {
                        Push(MakeStep(Step::Code::Power, base, exponent, operation.result));
                    }
                    break;
                }
                case Code::Product:
                case Code::Quotient:
                    Push(MakeStep(operation.code == Code::Product ? Step::Code::Product
                                                                  : Step::Code::Quotient,
                                  alias_[operation.first], alias_[operation.second],
                                  operation.result));
                    break;
                case Code::Begin:
                    // LowerSum returns the sum's last index, and the loop's increment then moves
                    // past it.
                    i = LowerSum(i, end);
                    break;
                case Code::Add:
                case Code::Subtract:
                case Code::End:
                case Code::Return:
                    break;        // not reached: a sum is lowered from its Begin
                case Code::Read:  // not in a formula's row
                case Code::Fail:
                    Push(MakeStep(Step::Code::Fail));
                    break;
            }
        }
        if (end < operations.size()) {
            Push(MakeStep(Step::Code::Fail));  // the number taken at end failed to read
        }
        // This must come last: it looks only at the final step, and a Fail pushed just above
        // rightly prevents the folding.
        ReturnAtOnce();
        return std::move(steps_);
    }

private:
    // The sum that begins at operations[begin]; returns the index of its
    // last operation.
    std::size_t LowerSum(std::size_t begin, std::size_t end) {
        const std::vector<Operation>& operations = program_.operations;
        // Terms of one sum lie side by side in the shared list, so a start index and a count
        // describe them.
        const auto first = static_cast<Register>(steps_.terms.size());
        bool lastTermExactInText = false;
        std::size_t i = begin + 1;
        for (; i < end && (operations[i].code == Code::Add || operations[i].code == Code::Subtract);
             ++i) {
            const Register term = alias_[operations[i].first];
            steps_.terms.push_back(Term{term, operations[i].code == Code::Subtract});
            lastTermExactInText = exactInText_[term];
        }
        const auto count = static_cast<Register>(steps_.terms.size() - first);
        if (i < end && operations[i].code == Code::End) {
            const Operation& last = operations[i];
            // 0 + v is v itself for a v exact in its text (not so 0 - v): one such term
            // needs no step.
            if (last.detail == 1 && lastTermExactInText && !steps_.terms.back().negative) {
                // The term's number was resolved when it was pushed, so aliases never form chains
                // and one lookup is enough. Push does not reset an alias, so the row must not
                // write to an aliased register again.
                alias_[last.result] = steps_.terms.back().number;
                exactInText_[last.result] = true;
                steps_.terms.pop_back();
                return i;
            }
            Step step = MakeStep(Step::Code::Sum, first, count, last.result);
            // A single negated exact term, such as 0 - 0.5, needs a step for its sign but no
            // rounding, as -0.5 has the same digits.
            step.rounded = !(last.detail == 1 && lastTermExactInText);
            Push(step);
            return i;
        }
        if (i < end && operations[i].code == Code::Return) {
            Push(MakeStep(Step::Code::SumAndReturn, first, count));
            return i;
        }
        // The row fails here (a Fail, or a number that failed to read), after
        // the terms taken so far.
        Push(MakeStep(Step::Code::SumAndFail, first, count));
        // Returning end stops the caller's loop. The terms were still handed to SumAndFail because
        // an overflow among them has to be reported ahead of the Error.
        return end;
    }

    // A text whose sum is the one positive term that the step before
    // computes: that step returns it.
    void ReturnAtOnce() {
        std::vector<Step>& steps = steps_.steps;
        if (steps.size() < 2 || steps.back().code != Step::Code::SumAndReturn ||
            steps.back().second != 1) {
            return;
        }
        const Term& term = steps_.terms[steps.back().first];
        Step& before = steps[steps.size() - 2];
        const bool computes = before.code != Step::Code::SumAndReturn &&
                              before.code != Step::Code::SumAndFail &&
                              before.code != Step::Code::Fail;
        // For 2*x the row is a Product and then a sum of that one result; the Product is marked as
        // returning and the sum is dropped. Its term stays in the list, where no step refers to
        // it.
        if (!term.negative && computes && before.result == term.number) {
            before.returned = true;
            steps.pop_back();
        }
    }

    // Every result is a number put into the text: one exact in its text.
    void Push(const Step& step) {
        steps_.steps.push_back(step);
        // The excluded steps store nothing and leave result at its default 0, so marking them
        // would wrongly declare register 0 exact.
        if (step.code != Step::Code::SumAndReturn && step.code != Step::Code::SumAndFail &&
            step.code != Step::Code::Fail) {
            exactInText_[step.result] = true;
        }
    }

    const Program& program_;
    std::vector<std::optional<long double>> known_;  // the values of constants
    std::vector<bool> exactInText_;
    // Maps each register to the one holding its value; at first each maps to itself.
    std::vector<Register> alias_;
    Steps steps_;
};

}  // namespace

// The Lowering is a temporary used once, since Lower moves its steps out.
Steps Lower(const Program& program, std::size_t end, const std::vector<Constant>& constants,
            const std::vector<Register>& variable) {
    return Lowering(program, constants, variable).Lower(end);
}

}  // namespace solver::program
