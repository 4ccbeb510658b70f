// Replaying a compiled row of operations on the numbers of one text.
#pragma once

#include "engine/detail/internal.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/detail/program.h"
#include "engine/solver.h"

namespace solver::program {

// The registers of one replay: a value and a flag per register that tells
// whether the value is one the number writer reproduces exactly, so that
// putting it into the text and reading it back would change nothing.
struct Registers {
    long double* values;
    std::uint8_t* exactInText;
};

// Replays operations [0, end) of program on registers whose inputs and
// constants are set. An end before the row's own end is the operation that
// takes a number that failed to read: the replay fails there with Error.
// inputs are the input texts, needed only by Read operations (a program
// without them may pass nullptr). Nothing throws.
Result<long double> Replay(const Program& program, std::size_t end, Registers registers,
                           const std::vector<std::string_view>* inputs);

}  // namespace solver::program
