// The expression engine's one face. A formula as typed is compiled once
// (CompileFormula) and evaluated at any number of values of x (TryEvaluate);
// it is freed with the Formula. Beneath that lie the routines of the text
// form: PrepareExpression brings the text of a formula into its prepared
// form, SubstituteVariable puts the number text of a value in for the
// variable, and EvaluateExpression evaluates the result by rewriting the
// text stage by stage. Names say how a failure comes back: EvaluateExpression
// and the OrThrow forms raise it, the Try forms return it in a Result. Here
// too: the one text form of numbers with its decimal separator, and the
// checked arithmetic for callers that compute with the engine's numbers.
// Everything else of the engine is its own (engine/detail/). Pure C++; texts
// are 8-bit byte strings (Windows-1251 in the program) of which only ASCII
// letters have a case.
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

// A value, or the failure that ended its computation: what an evaluation
// gives (Result<long double>), and what the forms that compute with the
// engine's numbers give when they report a failure instead of raising it.
template <class T>
struct Result {
    T value{};  // meaningful only while status is Status::Value
    Status status = Status::Value;

    bool HasValue() const { return status == Status::Value; }
    // The value, or the failure raised as EvaluateExpression raises it.
    T ValueOrThrow() const {
        if (status != Status::Value) {
            ThrowFailure(status);
        }
        return value;
    }
};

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

// The marking set's extra characters (the callers pass {x}).
using CharSet = std::bitset<256>;

// Rewrites text into the prepared form; raises nothing.
void PrepareExpression(std::string& text, const CharSet& extra);
// The prepared text with every letter (but the x of "exp") replaced by the
// number text of value; raises nothing.
std::string SubstituteVariable(const std::string& prepared, char letter, long double value);
// The value of a substituted expression; raises Error or ArithmeticError.
// Threads may evaluate at the same time: each keeps its own working state.
long double EvaluateExpression(const std::string& text);
// The same evaluation with its failure returned instead of raised.
Result<long double> TryEvaluateExpression(const std::string& text);

namespace detail {
struct CompiledFormula;  // the row of operations of a formula
}  // namespace detail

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
// variable. TryEvaluate(x) is exactly
// TryEvaluateExpression(SubstituteVariable(prepared, letter, x)), value and
// failure alike, with the decimal separator in force at the call. Where
// every occurrence of the letter is a marked number of its own («#x#»), the
// compiled row is replayed with x as a number and no text is written or
// read; otherwise («#2x#», «#xx#») and for an x that is not finite, the text
// is substituted and evaluated. A Formula does not change after
// construction: any number of threads may evaluate it at once.
class Formula {
public:
    Formula(std::string prepared, char letter);

    Result<long double> TryEvaluate(long double x) const;
    // results[i] = TryEvaluate(xs[i]); the two spans must have the same size
    // (std::invalid_argument otherwise).
    void TryEvaluateMany(std::span<const long double> xs,
                         std::span<Result<long double>> results) const;

    const std::string& prepared() const { return prepared_; }
    char letter() const { return letter_; }

private:
    std::string prepared_;
    char letter_;
    // Null where x is not always a whole marked number or the row reads a
    // run as text: every x then goes the text path.
    std::shared_ptr<const detail::CompiledFormula> compiled_;
};

// The one way a formula as typed becomes something to evaluate: prepared
// once with the variable x in the marking set (PrepareExpression), then
// compiled for x (Formula(prepared, 'x')).
Formula CompileFormula(std::string text);

// The checked arithmetic of the engine's numbers, for callers that compute
// with them (the view's mapping between values and pixels). Failures are
// found by checking results, as the evaluator finds its own.
//
// a / b: a zero b fails as a division by zero, 0 / 0 as an invalid
// operation; an infinite result is an overflow, a NaN an invalid operation.
Result<long double> TryQuotient(long double a, long double b);
// a * b: an infinite result is an overflow, a NaN an invalid operation.
Result<long double> TryProduct(long double a, long double b);
// TryQuotient(a, b).ValueOrThrow(), its common case inline.
inline long double QuotientOrThrow(long double a, long double b) {
    if (b != 0) {
        const long double quotient = a / b;
        if (quotient - quotient == 0) {  // finite
            return quotient;
        }
    }
    return TryQuotient(a, b).ValueOrThrow();
}
// value rounded to the nearest integer, an exact half to the even
// neighbour, as a signed 64-bit integer; nullopt for a NaN, an infinity and
// a value whose rounding lies outside the 64-bit range.
std::optional<std::int64_t> TryRoundToInteger(long double value);

}  // namespace solver
