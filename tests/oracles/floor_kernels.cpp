#include "tests/oracles/floor_kernels.h"

#include <array>
#include <cmath>

#include "engine/detail/number_text.h"

namespace kurvana::floor_kernels {

namespace {

using Result = solver::Result<long double>;
using solver::Status;
namespace number_text = solver::number_text;

constexpr long double kTolerance = 1e-5L;
constexpr long double kTrigonometricLimit = 9223372036854775808.0L;  // 2^63

// The number a step puts into the text, as the next step reads it.
long double Rounded(long double value) {
    return number_text::RoundTrip(value);
}

// An infinite result is an overflow, a NaN an invalid operation.
Status Check(long double value) {
    if (std::isinf(value)) [[unlikely]] {
        return Status::Overflow;
    }
    if (std::isnan(value)) [[unlikely]] {
        return Status::InvalidOperation;
    }
    return Status::Value;
}

Result Failed(Status status) {
    return Result{0, status};
}

long double Sine(long double a) {
    return std::fabs(a) >= kTrigonometricLimit ? 0.0L : std::sin(a);
}

// The number text "3.14159265358979" read.
const long double kPi15 = number_text::DecimalToValue(false, 314159265358979, -14);

// «#2.5#*sin(#x#)+abs(#x#)/#3.14159265358979#»: both parenthesised parts
// are x itself; "abs" ranks above "sin"; "*" comes before "/".
Result WorkedExample(long double x) {
    const long double v = number_text::WrittenValue(x);
    const long double absolute = std::fabs(v);  // a written number's magnitude is one too
    const long double sine = Rounded(Sine(v));
    const long double product = 2.5L * sine;
    if (const Status status = Check(product); status != Status::Value) {
        return Failed(status);
    }
    const long double first = Rounded(product);
    const long double quotient = absolute / kPi15;
    if (const Status status = Check(quotient); status != Status::Value) {
        return Failed(status);
    }
    const long double second = Rounded(quotient);
    long double sum = 0.0L + first;
    if (const Status status = Check(sum); status != Status::Value) {
        return Failed(status);
    }
    sum = sum + second;
    if (const Status status = Check(sum); status != Status::Value) {
        return Failed(status);
    }
    return Result{sum};
}

// «sin(#x#)».
Result SineOfX(long double x) {
    const long double v = number_text::WrittenValue(x);
    const long double sum = 0.0L + Rounded(Sine(v));
    return Result{sum};  // a sine is finite
}

// «#x#».
Result X(long double x) {
    const long double sum = 0.0L + number_text::WrittenValue(x);
    return Result{sum};  // a written number is finite
}

// «#x#^#2#»: repeated squaring of x for the exponent 2 is 1 * (x * x).
Result Square(long double x) {
    const long double v = number_text::WrittenValue(x);
    const long double square = v * v;
    if (const Status status = Check(square); status != Status::Value) {
        return Failed(status);
    }
    const long double sum = 0.0L + Rounded(square);
    return Result{sum};
}

// «(#x#^#3#-#2#*#x#^#2#+#x#-#1#)/(#x#^#2#+#1#)»: the powers from the left,
// then the product, the sum of four terms; the second part; the quotient.
// x^3 by repeated squaring is x * (x * x).
Result RationalFunction(long double x) {
    const long double v = number_text::WrittenValue(x);
    long double square = v * v;
    if (const Status status = Check(square); status != Status::Value) {
        return Failed(status);
    }
    const long double cubeUnrounded = v * square;
    if (const Status status = Check(cubeUnrounded); status != Status::Value) {
        return Failed(status);
    }
    const long double cube = Rounded(cubeUnrounded);
    square = v * v;
    if (const Status status = Check(square); status != Status::Value) {
        return Failed(status);
    }
    const long double twice = 2.0L * Rounded(square);
    if (const Status status = Check(twice); status != Status::Value) {
        return Failed(status);
    }
    const long double terms[] = {cube, -Rounded(twice), v, -1.0L};
    long double numerator = 0.0L;
    for (const long double term : terms) {
        numerator = numerator + term;
        if (const Status status = Check(numerator); status != Status::Value) {
            return Failed(status);
        }
    }
    numerator = Rounded(numerator);

    square = v * v;
    if (const Status status = Check(square); status != Status::Value) {
        return Failed(status);
    }
    long double denominator = 0.0L + Rounded(square);
    denominator = denominator + 1.0L;
    if (const Status status = Check(denominator); status != Status::Value) {
        return Failed(status);
    }
    denominator = Rounded(denominator);

    if (std::fabs(denominator) < kTolerance) {
        return Failed(Status::Error);
    }
    const long double quotient = numerator / denominator;
    if (const Status status = Check(quotient); status != Status::Value) {
        return Failed(status);
    }
    const long double sum = 0.0L + Rounded(quotient);
    return Result{sum};
}

// «ln(#x#)*exp(#x#)»: "exp" ranks above "ln", so the exponential comes
// first and may overflow before the logarithm's domain test fails.
Result LogarithmTimesExponential(long double x) {
    const long double v = number_text::WrittenValue(x);
    const long double exponential = std::exp(v);
    if (const Status status = Check(exponential); status != Status::Value) {
        return Failed(status);
    }
    const long double e = Rounded(exponential);
    if (v < kTolerance) {
        return Failed(Status::Error);
    }
    const long double product = Rounded(std::log(v)) * e;
    if (const Status status = Check(product); status != Status::Value) {
        return Failed(status);
    }
    const long double sum = 0.0L + Rounded(product);
    return Result{sum};
}

constexpr std::array<Kernel, 6> kKernels = {{
    {"WorkedExample", "2,5 * Sin(X) + |x| : PI", WorkedExample},
    {"SinX", "sin(x)", SineOfX},
    {"X", "x", X},
    {"XSquared", "x^2", Square},
    {"Rational", "(x^3-2*x^2+x-1)/(x^2+1)", RationalFunction},
    {"LnTimesExp", "ln(x)*exp(x)", LogarithmTimesExponential},
}};

}  // namespace

std::span<const Kernel> Kernels() {
    return kKernels;
}

std::vector<long double> PlotAbscissas() {
    std::vector<long double> abscissas;
    for (int d = -1000; d <= 1001; ++d) {
        abscissas.push_back(static_cast<double>(static_cast<long double>(d) / 20.0L * 1.0L));
    }
    return abscissas;
}

}  // namespace kurvana::floor_kernels
