// The compiled form of a substituted text. The evaluator rewrites its working
// text stage by stage, and which numbers each step takes and where its
// result goes depend only on the text's shape, the text with every marked
// number run abstracted: the numbers decide values and failures, never the
// course of the rewriting. So a shape is compiled once, by rewriting it
// symbolically (compile.h), into a straight row of operations on registers,
// and every text of that shape replays the row (replay.h).
#pragma once

#include "engine/detail/internal.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace solver::program {

// A shape is a row of cells: a character, or a register standing for a
// marked number that is only ever taken whole.
using Cell = std::uint32_t;
using CellText = std::vector<Cell>;
using Register = std::uint32_t;

inline constexpr Cell kNumberMark = '#';
inline constexpr Cell kFirstRegister = 256;

enum class Code : std::uint8_t {
    Function,  // result = function(first)
    Power,     // result = first ^ second
    Product,   // result = first * second
    Quotient,  // result = first / second
    Begin,     // the sum of a level starts at 0
    Add,       // sum += first
    Subtract,  // sum -= first
    End,       // result = the sum, as a number put into the text
    Return,    // the sum is the value of the whole text
    Read,      // result = the reading of mixedRuns[first]
    Fail,      // Error
};

struct Operation {
    Code code;
    std::uint8_t detail = 0;  // Function: the table index; End: 1 for a single term
    Register first = 0;
    Register second = 0;
    Register result = 0;
};

// A number read while compiling, and whether the writer reproduces it.
struct Constant {
    Register number;
    long double value;
    bool exactInText;
};

// Registers: the inputs first (the marked runs of the text, in order), then
// constants and results in order of creation. Every row ends in Return or
// Fail.
struct Program {
    char separator = '.';
    CellText shape;
    Register inputCount = 0;
    Register registerCount = 0;
    std::vector<Constant> constants;
    std::vector<Operation> operations;
    std::vector<CellText> mixedRuns;  // runs read as text (never met in practice)
};

// Whether an operation takes the register as an operand (the operand is
// read as it is taken out of the text).
inline bool TakesRegister(const Operation& operation, Register number) {
    switch (operation.code) {
        case Code::Function:
        case Code::Add:
        case Code::Subtract:
            return operation.first == number;
        case Code::Power:
        case Code::Product:
        case Code::Quotient:
            return operation.first == number || operation.second == number;
        default:
            return false;
    }
}

}  // namespace solver::program
