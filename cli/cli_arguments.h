// The command line of kurvana3-cli: the command, the common view options and
// the command's own options and operands. Every command and option is
// declared once, in one table, from which the parser reads the words, checks
// that each command has its operands and only its own options, and writes
// the usage text. Parsing never throws for bad input: it reports a usage
// error instead.
//
// A word that begins with "-" but names no option is an operand, wherever it
// stands: the expression "-x" and the value "-1" in `eval -x -1`, the
// expression "-x" after "-f" in `readout -f -x 10 20`. That is why the parser
// is our own: QCommandLineParser refuses such a word as an unknown option,
// or, told to take everything after the first operand as operands, no longer
// sees the options that follow the command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_file.h"

namespace kurvana::cli {

struct FunctionArgument {
    std::string expression;            // Windows-1251
    std::optional<std::string> color;  // a colour name or "$" value
    std::optional<std::string> width;  // the width text
};

// Help stands for --help or -h, given anywhere before "--".
enum class Command { Eval, Crossings, Readout, Derive, Analyse, Table, Render, Help };

struct Arguments {
    Command command = Command::Help;
    // The view the command works on, as the settings file would give it:
    // --edin, --zena, --size and --grid-style over the built-in values. Save
    // plays no part.
    Settings settings;
    std::optional<char> separator;
    // --shift KX,KY: the origin shift in whole grid divisions, as the window
    // moves the plane; within the shift limit at the given --edin.
    std::int32_t shiftX = 0;
    std::int32_t shiftY = 0;
    std::optional<std::string> gridColor;
    std::optional<std::string> fifInput;   // a path, as given
    std::optional<std::string> fifOutput;  // a path, as given
    std::optional<std::string> output;     // a path, as given
    int scale = 1;                         // --scale: 1, 2 or 4, for a PNG picture
    bool legend = false;                   // render --legend
    std::vector<FunctionArgument> functions;
    std::vector<std::string> operands;  // Windows-1251
};

struct ParseResult {
    std::optional<Arguments> arguments;
    std::string error;  // UTF-8, set when arguments is empty
};

// Texts are taken as UTF-8 from the command line and turned into
// Windows-1251 for the logic; paths stay as given.
ParseResult ParseArguments(const std::vector<std::string>& arguments);

// The usage text in Russian, UTF-8.
std::string UsageText();

}  // namespace kurvana::cli
