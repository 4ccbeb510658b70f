// Readable names that stay the same from build to build for the cases of
// parameterised tests, so that a failing case can be named and rerun alone:
//
//   INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, ::testing::Values(...),
//                            kurvana::testing::CaseName{});
//
// CaseName{} names a case by its `name` field, or a plain value (a character,
// a number) by the value itself. CaseName{describe} names a case by what
// describe(case) returns; describe may be a pointer to a text field. Both
// take the text as a label: spaces separate its words. CaseNameFromText
// names a case by one of its texts taken as data, where a space counts as
// much as a digit, so that " 5" and "5 " keep apart.
//
// PrintTo shows a case with a `name` field by that name where GoogleTest
// prints a parameter (the message of a failing case). A test file lets
// GoogleTest find it beside its case types:
//
//   namespace {
//   using kurvana::testing::PrintTo;
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstddef>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace kurvana::testing {

namespace case_name_detail {

// The word a sign stands for in a name, or nullptr for a sign that only
// separates words.
inline const char* SignWord(char sign, bool spellBlanks) {
    switch (sign) {
        case ' ':
            return spellBlanks ? "space" : nullptr;
        case '\t':
            return spellBlanks ? "tab" : nullptr;
        case '+':
            return "plus";
        case '-':
            return "minus";
        case '*':
            return "times";
        case '/':
            return "over";
        case '=':
            return "equals";
        case '.':
            return "point";
        case ',':
            return "comma";
        case '$':
            return "dollar";
        case '"':
            return "quote";
        case '\'':
            return "apostrophe";
        default:
            return nullptr;
    }
}

inline bool IsLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Letters and digits stay, signs become their words, and the words are
// joined by single underscores: only what GoogleTest accepts in a name.
inline std::string Sanitised(std::string_view text, bool spellBlanks, const char* ifEmpty) {
    std::string name;
    bool inWord = false;  // the next letter or digit continues the last word
    const auto separate = [&] {
        if (!name.empty() && !inWord) {
            name += '_';
        }
    };
    for (const char c : text) {
        if (IsLetterOrDigit(c)) {
            separate();
            name += c;
            inWord = true;
            continue;
        }
        inWord = false;
        if (const char* word = SignWord(c, spellBlanks)) {
            separate();
            name += word;
        }
    }
    return name.empty() ? ifEmpty : name;
}

inline std::string_view TextOf(const char* text) {
    return text == nullptr ? std::string_view() : std::string_view(text);
}
inline std::string_view TextOf(std::string_view text) {
    return text;
}

// A plain value as text: a character as itself, a number in the fewest digits
// that give it back, without an exponent unless that makes it long.
template <class Value>
std::string ValueText(Value value) {
    if constexpr (std::is_same_v<Value, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<Value>) {
        return std::to_string(value);
    } else {
        constexpr std::ptrdiff_t kLongest = 24;
        char digits[128];
        const auto fixed =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
        if (fixed.ec == std::errc() && fixed.ptr - digits <= kLongest) {
            return std::string(digits, fixed.ptr);
        }
        return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
}

// The `name` field of a case, or a plain value spelled out.
struct ByNameField {
    template <class Case>
    std::string operator()(const Case& c) const {
        if constexpr (std::is_arithmetic_v<Case>) {
            return Sanitised(ValueText(c), true, "empty");
        } else {
            return std::string(TextOf(c.name));
        }
    }
};

// GoogleTest asks for the names of one instantiation of one test in order,
// starting at index 0, and refuses a name given twice; a name that comes
// again within the run gets the next free number.
inline std::string Unique(const std::string& name, std::size_t index) {
    static std::set<std::string> given;
    if (index == 0) {
        given.clear();
    }
    std::string unique = name;
    for (int n = 2; !given.insert(unique).second; ++n) {
        unique = name + "_" + std::to_string(n);
    }
    return unique;
}

template <class Field>
struct SpelledField {
    Field field;
    template <class Case>
    std::string operator()(const Case& c) const {
        return Sanitised(TextOf(std::invoke(field, c)), true, "empty");
    }
};

}  // namespace case_name_detail

// A label as a test name: "OffsetToValue 0 / 0" gives "OffsetToValue_0_over_0".
inline std::string LabelName(std::string_view label) {
    return case_name_detail::Sanitised(label, false, "unnamed");
}

// A text as a test name, blanks and all: " -0x10" gives "space_minus_0x10",
// the empty text "empty".
inline std::string SpelledOut(std::string_view text) {
    return case_name_detail::Sanitised(text, true, "empty");
}

template <class Describe = case_name_detail::ByNameField>
struct CaseName {
    Describe describe{};

    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        const auto& text = std::invoke(describe, info.param);
        return case_name_detail::Unique(LabelName(case_name_detail::TextOf(text)), info.index);
    }
};

// Lets CaseName{describe} name its describer's type where the compiler does
// not deduce it for an aggregate.
template <class Describe>
CaseName(Describe) -> CaseName<Describe>;

template <class Case>
requires requires(const Case& c) {
    case_name_detail::TextOf(c.name);
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << case_name_detail::TextOf(c.name);
}

// Names each case by the text in `field`, spelled out.
template <class Field>
CaseName<case_name_detail::SpelledField<Field>> CaseNameFromText(Field field) {
    return {{field}};
}

}  // namespace kurvana::testing
