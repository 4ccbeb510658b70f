// What a typed formula must be before it is plotted and listed. The record
// keeps at most 100 characters of a formula, so a longer one would be drawn
// as one function and redrawn and saved as another. And the language has no
// implicit multiplication: a digit or a decimal separator right before x or
// pi, or x or pi right before a digit, a separator, x or pi, make the
// substituted value and the digits one number nobody wrote (2x at x = 3 is
// 23). Texts are Windows-1251.
#pragma once

#include <optional>
#include <string>

namespace kurvana {

// The information box text for a formula longer than its record, or nullopt
// when it fits (at most 100 characters).
std::optional<std::string> TooLongForRecord(const std::string& text);

// The information box text naming the first place where digits would be
// glued to x or pi, as typed, and how to write it:
// «Пропущен знак умножения: «2x». Запишите 2*x.»; nullopt when there is
// none. Blanks count as nothing and letters in either case, as the
// evaluator reads them; the x of "exp" is no variable.
std::optional<std::string> MissingMultiplication(const std::string& text);

// What «Построить график» refuses a typed formula for, the length first.
std::optional<std::string> BuildRefusal(const std::string& text);

// The text without a leading "y=" (either letter case, blanks around it),
// as the list shows a function and a user may type it.
std::string WithoutListPrefix(const std::string& text);

}  // namespace kurvana
