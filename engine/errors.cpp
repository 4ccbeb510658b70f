/*
 * Gives each failure one wording, whether it travels as a Status or as an exception: StatusMessage
 * and the ArithmeticError constructor both take the arithmetic texts from ArithmeticMessage, and
 * ThrowFailure turns a Status into the matching exception.
 */
#include "engine/solver.h"

namespace solver {

Error::Error() : std::runtime_error("Error!") {}

namespace {

const char* ArithmeticMessage(ArithmeticError::Kind kind) {
    switch (kind) {
        case ArithmeticError::Kind::DivisionByZero:
            return "Floating point division by zero";
        case ArithmeticError::Kind::InvalidOperation:
            return "Invalid floating point operation";
        case ArithmeticError::Kind::Overflow:
            // Overflow shares the return after the switch, so a value outside the enumeration also
            // yields a message instead of running off the end.
            break;
    }
    return "Floating point overflow";
}

}  // namespace

ArithmeticError::ArithmeticError(Kind kind)
    : std::runtime_error(ArithmeticMessage(kind)), kind_(kind) {}

const char* StatusMessage(Status status) {
    switch (status) {
        case Status::Value:
            return "";
        case Status::Error:
            // Repeats the literal in Error's constructor; change both together, or the two routes
            // report different texts.
            return "Error!";
        case Status::DivisionByZero:
            return ArithmeticMessage(ArithmeticError::Kind::DivisionByZero);
        case Status::InvalidOperation:
            return ArithmeticMessage(ArithmeticError::Kind::InvalidOperation);
        case Status::Overflow:
            break;
    }
    return ArithmeticMessage(ArithmeticError::Kind::Overflow);
}

void ThrowFailure(Status failure) {
    switch (failure) {
        case Status::Value:
            // A std::logic_error, not a std::runtime_error like the real failures, so handlers for
            // those let this caller's mistake through.
            throw std::logic_error("ThrowFailure: an evaluation with a value did not fail");
        case Status::Error:
            throw Error();
        case Status::DivisionByZero:
            throw ArithmeticError(ArithmeticError::Kind::DivisionByZero);
        case Status::InvalidOperation:
            throw ArithmeticError(ArithmeticError::Kind::InvalidOperation);
        case Status::Overflow:
            break;
    }
    throw ArithmeticError(ArithmeticError::Kind::Overflow);
}

}  // namespace solver
