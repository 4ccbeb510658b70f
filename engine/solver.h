// The expression engine: turns the text of a formula in x into a prepared
// text, substitutes a number for the variable and evaluates the result by
// rewriting the text stage by stage. Pure C++; texts are 8-bit byte strings
// (Windows-1251 in the program) of which only ASCII letters have a case.
#pragma once

#include <bitset>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace solver {

// Every failure the evaluator detects itself; what() is "Error!".
class Error : public std::runtime_error {
public:
    Error();
};

// A failure of the extended arithmetic that the evaluator's own tests do not
// catch: "Floating point division by zero", "Invalid floating point
// operation" or "Floating point overflow". Deliberately not an Error: callers
// catch Error alone and let these reach the application error report.
class ArithmeticError : public std::runtime_error {
public:
    enum class Kind { DivisionByZero, InvalidOperation, Overflow };
    explicit ArithmeticError(Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The marking set's extra characters (the callers pass {x}).
using CharSet = std::bitset<256>;

// The decimal separator: the locale's (localeconv) unless set. A locale
// whose separator is not "." or "," gets ".".
char DecimalSeparator();
// Sets the separator used by the writer, the reader and the preparation;
// '\0' returns to the locale's. Only '.' and ',' can be set; anything else
// raises std::invalid_argument, since it would make number texts ambiguous.
void SetDecimalSeparator(char separator);

// The number writer: at most 15 significant digits, positional form for
// 0.0001 <= |v| < 1e15, "E" form otherwise.
std::string WriteNumber(long double value);
// The number reader: blanks, sign, digits, separator, exponent, blanks; the
// decimal value rounded to the nearest extended value; nullopt when the text
// is no number or the value does not fit the range.
std::optional<long double> ReadNumber(std::string_view text);

// Rewrites text into the prepared form; raises nothing.
void PrepareExpression(std::string& text, const CharSet& extra);
// The prepared text with every letter (but the x of "exp") replaced by the
// number text of value; raises nothing.
std::string SubstituteVariable(const std::string& prepared, char letter, long double value);
// The value of a substituted expression; raises Error or ArithmeticError.
// Threads may evaluate at the same time: each keeps its own working state.
long double EvaluateExpression(const std::string& text);

}  // namespace solver
