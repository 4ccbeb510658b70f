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
            break;
    }
    return "Floating point overflow";
}

}  // namespace

ArithmeticError::ArithmeticError(Kind kind)
    : std::runtime_error(ArithmeticMessage(kind)), kind_(kind) {}

}  // namespace solver
