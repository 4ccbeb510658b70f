#include <cmath>
#include <cstddef>
#include <string_view>

#include "engine/detail/number_text.h"
#include "engine/detail/substitution.h"
#include "engine/solver.h"

namespace solver {

namespace {

// The extended value nearest to pi.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

}  // namespace

void PrepareExpression(std::string& text, const CharSet& extra) {
    const char separator = DecimalSeparator();
    CharSet marking = extra;
    for (char digit = '0'; digit <= '9'; ++digit) {
        marking.set(static_cast<unsigned char>(digit));
    }
    marking.set(static_cast<unsigned char>(separator));

    // Blanks go, ASCII capitals become small, either "," or "." serves as
    // the separator.
    std::string normal;
    normal.reserve(text.size());
    for (char character : text) {
        if (character == ' ') {
            continue;
        }
        if (character >= 'A' && character <= 'Z') {
            character = static_cast<char>(character - 'A' + 'a');
        } else if (separator == '.' && character == ',') {
            character = '.';
        } else if (separator != '.' && character == '.') {
            character = ',';
        }
        normal += character;
    }

    // "pi" becomes the number text of pi, ":" becomes "/", and bars pair in
    // order of appearance into "abs(" ... ")". The number text of pi starts
    // with a digit and ends with one, so no replacement can form a new "pi"
    // and one scan from the left replaces them all.
    const std::string pi = number_text::WriteNumberText(kPi, separator);
    std::string rewritten;
    rewritten.reserve(normal.size() + 16);
    bool barOpen = false;
    for (std::size_t i = 0; i < normal.size(); ++i) {
        const char character = normal[i];
        if (character == 'p' && i + 1 < normal.size() && normal[i + 1] == 'i') {
            rewritten += pi;
            ++i;
        } else if (character == ':') {
            rewritten += '/';
        } else if (character == '|') {
            rewritten += barOpen ? ")" : "abs(";
            barOpen = !barOpen;
        } else {
            rewritten += character;
        }
    }

    // Every maximal run of marking characters goes between NumberMarks.
    auto marks = [&](std::size_t i) {
        return marking.test(static_cast<unsigned char>(rewritten[i])) && !IsExpLetter(rewritten, i);
    };
    std::string marked;
    marked.reserve(rewritten.size() + rewritten.size() / 2 + 2);
    for (std::size_t i = 0; i < rewritten.size();) {
        if (!marks(i)) {
            marked += rewritten[i++];
            continue;
        }
        marked += '#';
        while (i < rewritten.size() && marks(i)) {
            marked += rewritten[i++];
        }
        marked += '#';
    }
    text = std::move(marked);
}

std::string SubstituteVariable(const std::string& prepared, char letter, long double value) {
    // Each occurrence is replaced once: a number text that contained the
    // letter itself (an "E", a digit) is not searched again.
    const char separator = DecimalSeparator();
    std::string special;
    char written[number_text::kNumberTextBuffer];
    std::string_view number;
    if (std::isfinite(value)) {
        number = std::string_view(
            written,
            number_text::FormatNumberText(written, number_text::RoundTo15Digits(value), separator));
    } else {
        special = number_text::WriteNumberText(value, separator);
        number = special;
    }

    // Short texts are put together in a buffer and copied once.
    char buffer[256];
    const std::size_t worst = prepared.size() * number.size();
    if (worst <= sizeof buffer) {
        char* out = buffer;
        for (std::size_t i = 0; i < prepared.size(); ++i) {
            if (IsSubstituted(prepared, i, letter)) {
                for (const char character : number) {
                    *out++ = character;
                }
            } else {
                *out++ = prepared[i];
            }
        }
        return std::string(buffer, static_cast<std::size_t>(out - buffer));
    }
    std::string result;
    result.reserve(prepared.size() + 4 * number.size());
    std::size_t done = 0;
    for (std::size_t i = prepared.find(letter); i != std::string::npos;
         i = prepared.find(letter, i + 1)) {
        if (IsSubstituted(prepared, i, letter)) {
            result.append(prepared, done, i - done);
            result.append(number);
            done = i + 1;
        }
    }
    result.append(prepared, done, std::string::npos);
    return result;
}

}  // namespace solver
