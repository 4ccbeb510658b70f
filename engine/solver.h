// The expression engine: turns the text of a formula in x into a prepared
// text, substitutes a number for the variable and evaluates the result by
// rewriting the text stage by stage; a Formula does the same for many values
// of x without the text. Pure C++; texts are 8-bit byte strings (Windows-1251
// in the program) of which only ASCII letters have a case.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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

// How an evaluation ended: with a value, with Error, or with one of the
// failures of ArithmeticError (same names as its kinds).
enum class Status : std::uint8_t { Value, Error, DivisionByZero, InvalidOperation, Overflow };

// The message of a failure as its exception gives it: "Error!" or the
// ArithmeticError text; "" for Status::Value.
const char* StatusMessage(Status status);
// Raises the exception of a failure: Error, or ArithmeticError of its kind.
// Status::Value is no failure and raises std::logic_error.
[[noreturn]] void ThrowFailure(Status failure);

// A value or the failure that ended the evaluation.
struct Result {
    long double value = 0;  // meaningful only while status is Status::Value
    Status status = Status::Value;

    bool HasValue() const { return status == Status::Value; }
    // The value, or the failure raised as EvaluateExpression raises it.
    long double ValueOrThrow() const {
        if (status != Status::Value) {
            ThrowFailure(status);
        }
        return value;
    }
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
// The same evaluation with its failure returned instead of raised.
Result EvaluateText(const std::string& text);

// The derivative in x of a formula as the user types it, as a formula of
// the same language that PrepareExpression and EvaluateExpression accept:
// explicit "*", parentheses wherever grouping could differ, integers and
// number texts in positional form only, so that it reads back under either
// decimal separator. Its value differs from the true derivative only by the
// evaluator's rounding of each step; where the formula fails, it may fail
// too. Plainly safe steps are simplified (0*u, 1*u, u+0, u^1, integer
// arithmetic), so that x^3-2*x gives 3*x^2-2. Raises Error for a formula
// the evaluator fails on whatever x is, for digits joined to x («2x»),
// and for a derivative too deep or too long to write.
std::string Derivative(const std::string& text);

// A prepared expression compiled once for evaluation at many values of its
// variable. Evaluate(x) is exactly EvaluateText(SubstituteVariable(prepared,
// letter, x)), value and failure alike, with the decimal separator in force
// at the call. Where every occurrence of the letter is a marked number of
// its own («#x#»), the compiled row is replayed with x as a number and no
// text is written or read; otherwise («#2x#», «#xx#») and for an x that is
// not finite, the text is substituted and evaluated. A Formula does not
// change after construction: any number of threads may evaluate it at once.
class Formula {
public:
    Formula(std::string prepared, char letter);

    Result Evaluate(long double x) const;
    // results[i] = Evaluate(xs[i]); the two spans must have the same size
    // (std::invalid_argument otherwise).
    void EvaluateMany(std::span<const long double> xs, std::span<Result> results) const;

    const std::string& prepared() const { return prepared_; }
    char letter() const { return letter_; }

private:
    struct Compiled;

    // The compiled form, or null where x is not always a whole marked
    // number or the row reads a run as text.
    static std::shared_ptr<const Compiled> Compile(const std::string& prepared, char letter);
    Result EvaluateByText(long double x) const;
    // One evaluation on registers that hold the constants; its rare cases
    // apart, so that the common one stays short.
    inline Result Run(const Compiled& compiled, long double x, long double* values,
                      std::uint8_t* exactInText) const;
    Result RunNotExactInText(const Compiled& compiled, long double x, long double value,
                             long double* values, std::uint8_t* exactInText) const;
    Result RunLarge(const Compiled& compiled, long double x) const;

    std::string prepared_;
    char letter_;
    std::shared_ptr<const Compiled> compiled_;  // null: every x goes the text path
};

}  // namespace solver
