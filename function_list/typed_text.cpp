#include "function_list/typed_text.h"

#include <cstddef>
#include <vector>

#include "text/codepage.h"

namespace kurvana {

namespace {

constexpr std::size_t kRecordCharacters = 100;

// The pieces of a formula that take part in numbers once x is substituted.
enum class Kind { Digit, Separator, Variable, Pi, Other };

struct Token {
    Kind kind;
    char letter;        // the character in small letters (the first of "pi")
    std::size_t first;  // where it starts and ends in the typed text
    std::size_t last;
};

char Small(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool MakesNumbers(Kind kind) {
    return kind == Kind::Digit || kind == Kind::Separator;
}

bool StandsForNumber(Kind kind) {
    return kind == Kind::Variable || kind == Kind::Pi;
}

// The formula as the evaluator reads it: blanks dropped, letters small, both
// "." and "," separators, each "pi" one piece (taken before "exp" is looked
// for, as preparation does), and the x of "exp" part of that name.
std::vector<Token> Tokens(const std::string& text) {
    std::vector<std::size_t> seen;  // the positions of everything but blanks
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            seen.push_back(i);
        }
    }
    std::vector<Token> tokens;
    for (std::size_t k = 0; k < seen.size();) {
        const char c = Small(text[seen[k]]);
        if (c == 'p' && k + 1 < seen.size() && Small(text[seen[k + 1]]) == 'i') {
            tokens.push_back({Kind::Pi, c, seen[k], seen[k + 1]});
            k += 2;
            continue;
        }
        Kind kind = Kind::Other;
        if (c >= '0' && c <= '9') {
            kind = Kind::Digit;
        } else if (c == '.' || c == ',') {
            kind = Kind::Separator;
        } else if (c == 'x') {
            kind = Kind::Variable;
        }
        tokens.push_back({kind, c, seen[k], seen[k]});
        ++k;
    }
    for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
        const Token& before = tokens[k - 1];
        const Token& after = tokens[k + 1];
        if (tokens[k].kind == Kind::Variable && before.kind == Kind::Other &&
            before.letter == 'e' && after.kind == Kind::Other && after.letter == 'p') {
            tokens[k].kind = Kind::Other;
        }
    }
    return tokens;
}

bool Glued(Kind left, Kind right) {
    return (MakesNumbers(left) && StandsForNumber(right)) ||
           (StandsForNumber(left) && (MakesNumbers(right) || StandsForNumber(right)));
}

// The characters of tokens from..to as typed, without the blanks.
std::string Written(const std::string& text, const std::vector<Token>& tokens, std::size_t from,
                    std::size_t to) {
    std::string written;
    for (std::size_t k = from; k <= to; ++k) {
        written += text[tokens[k].first];
        if (tokens[k].last != tokens[k].first) {
            written += text[tokens[k].last];
        }
    }
    return written;
}

}  // namespace

std::optional<std::string> TooLongForRecord(const std::string& text) {
    if (text.size() <= kRecordCharacters) {
        return std::nullopt;
    }
    return ToCp1251("Выражение длиннее 100 символов и не помещается в список функций.");
}

std::optional<std::string> MissingMultiplication(const std::string& text) {
    const std::vector<Token> tokens = Tokens(text);
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (!Glued(tokens[k].kind, tokens[k + 1].kind)) {
            continue;
        }
        // The whole number on either side of the gap, as it stands.
        std::size_t start = k;
        if (MakesNumbers(tokens[k].kind)) {
            while (start > 0 && MakesNumbers(tokens[start - 1].kind)) {
                --start;
            }
        }
        std::size_t end = k + 1;
        if (MakesNumbers(tokens[end].kind)) {
            while (end + 1 < tokens.size() && MakesNumbers(tokens[end + 1].kind)) {
                ++end;
            }
        }
        const std::size_t from = tokens[start].first;
        const std::string typed = text.substr(from, tokens[end].last - from + 1);
        return ToCp1251("Пропущен знак умножения: «") + typed + ToCp1251("». Запишите ") +
               Written(text, tokens, start, k) + "*" + Written(text, tokens, k + 1, end) + ".";
    }
    return std::nullopt;
}

std::optional<std::string> BuildRefusal(const std::string& text) {
    if (std::optional<std::string> refusal = TooLongForRecord(text)) {
        return refusal;
    }
    return MissingMultiplication(text);
}

std::string WithoutListPrefix(const std::string& text) {
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
    };
    skipBlanks();
    if (i >= text.size() || Small(text[i]) != 'y') {
        return text;
    }
    ++i;
    skipBlanks();
    if (i >= text.size() || text[i] != '=') {
        return text;
    }
    ++i;
    skipBlanks();
    return text.substr(i);
}

}  // namespace kurvana
