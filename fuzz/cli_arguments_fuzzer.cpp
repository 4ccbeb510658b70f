// libFuzzer target for the command line's argument parser. The input is the
// argument list, the arguments separated by zero bytes. Whatever comes in,
// parsing must not throw, must give either arguments or an error text, and
// arguments it accepts must keep the promises the commands rely on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_arguments.h"

namespace {

// Aborting is what makes libFuzzer keep the input as a failure; the message says which promise
// broke.
void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "argument parser: %s\n", what);
        std::abort();
    }
}

// Input beyond this many arguments is ignored, which bounds the work of one run.
constexpr std::size_t kMaxArguments = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < kMaxArguments; ++i) {
        if (data[i] == 0) {
            // An empty word is pushed too, so two zero bytes in a row give the parser an empty
            // argument.
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    // The last argument needs no closing zero byte: "eval", zero, "x" gives two words. A zero at
    // the very end adds no extra empty one.
    if (!word.empty() && words.size() < kMaxArguments) {
        words.push_back(word);
    }

    kurvana::cli::ParseResult result;
    try {
        result = kurvana::cli::ParseArguments(words);
    } catch (...) {
        // Check aborts here, so the code below runs only with a result the parser returned.
        Check(false, "parsing threw");
    }
    // Equal truth values mean exactly one of the two is present: arguments with an empty error, or
    // an error text without arguments.
    Check(result.arguments.has_value() == result.error.empty(), "arguments or an error");
    if (!result.arguments) {
        return 0;
    }
    const kurvana::cli::Arguments& arguments = *result.arguments;
    using kurvana::cli::Command;
    const Command command = arguments.command;
    Check(command == Command::Eval || command == Command::Crossings ||
              command == Command::Readout || command == Command::Derive ||
              command == Command::Analyse || command == Command::Table ||
              command == Command::Render || command == Command::Help,
          "a known command");
    // Help draws and computes nothing, so its settings and operands are not held to the rules
    // below.
    if (command == Command::Help) {
        return 0;
    }
    const kurvana::Settings& view = arguments.settings;
    // Both the sides and the area are limited: 20000 by 5000 just passes, while 20000 by 20000 is
    // within the sides but four times the area. The product is taken in 64 bits.
    Check(view.PoleWidth >= 1 && view.PoleHeight >= 1 && view.PoleWidth <= 20000 &&
              view.PoleHeight <= 20000 &&
              std::int64_t{view.PoleWidth} * view.PoleHeight <= 100'000'000,
          "a canvas that fits in memory");
    Check(view.Edin != 0 && view.Zena != 0, "a scale the view can draw");
    Check(!arguments.separator || *arguments.separator == '.' || *arguments.separator == ',',
          "a decimal separator");
    Check(view.PoleStyle == 1 || view.PoleStyle == 2 || view.PoleStyle == 4, "a grid style");
    if (command == Command::Eval) {
        Check(arguments.operands.size() >= 2, "eval has an expression and X values");
    }
    if (command == Command::Crossings || command == Command::Readout) {
        Check(arguments.operands.size() == 2, "two operands");
    }
    if (command == Command::Derive || command == Command::Analyse) {
        Check(arguments.operands.size() == 1, "one expression");
    }
    if (command == Command::Table) {
        Check(arguments.operands.size() == 4, "an expression and three numbers");
    }
    if (command == Command::Render) {
        Check(arguments.output.has_value() && arguments.operands.empty(), "render has -o only");
    } else {
        // PoleStyle has no "not given" state, so it is compared with the default instead; the
        // other options are simply absent when unused.
        Check(!arguments.output && !arguments.fifInput && !arguments.fifOutput &&
                  view.PoleStyle == kurvana::Settings{}.PoleStyle && !arguments.gridColor,
              "file and grid options belong to render");
    }
    if (command != Command::Readout && command != Command::Render) {
        Check(arguments.functions.empty(), "-f belongs to readout and render");
    }
    // Past the check above, only readout can still have functions here, and they must carry
    // neither a color nor a width.
    if (command != Command::Render) {
        for (const auto& function : arguments.functions) {
            Check(!function.color && !function.width, "styles belong to render");
        }
    }
    return 0;
}
