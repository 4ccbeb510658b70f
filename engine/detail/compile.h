// From a text to its shape, and from a shape to its row of operations.
#pragma once

#include "engine/detail/internal.h"

#include <cstddef>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/detail/program.h"

namespace solver::program {

// The shape of text, and the texts of its inputs in order. A marked run
// becomes an input when no stage searches for or examines its characters
// one by one, so that it is only ever taken whole. The shape goes into a
// buffer that only grows (it is never longer than the text); returns its
// length.
std::size_t Tokenize(std::string_view text, CellText& shape, std::vector<std::string_view>& inputs);

// Working texts of the symbolic rewriting, one pair per nesting level; kept
// between compilations so that they need not be allocated again.
struct CompileScratch {
    struct Level {
        CellText first;
        CellText second;
    };
    std::deque<Level> levels;  // references stay valid while it grows
};

// Compiles program.shape, whose first inputCount registers are inputs, into
// program's operations, constants and mixed runs, with program.separator.
// A failure that the shape alone decides becomes a Fail where the rewriting
// meets it.
void Compile(Program& program, Register inputCount, CompileScratch& scratch);

}  // namespace solver::program
