/*
 * Computes powers in stages. Raise makes the evaluator's tolerance tests, then Power settles the
 * zero cases and chooses repeated squaring or logarithms. Status must be Status::Value on entry,
 * since a failure left in it can cut the work short.
 */
#include "engine/detail/arithmetic.h"

#include <cmath>
#include <cstdint>

#include "engine/detail/extended.h"

namespace solver::arithmetic {

long double PowerByLogarithm(long double base, long double exponent, Status& status) {
    if (base < 0) {
        return Fail(status, Status::InvalidOperation);
    }
    if (base == 0) {
        return Fail(status, Status::DivisionByZero);
    }
    const long double product = Checked(exponent * std::log(base), status);
    // Even a negative infinite product fails here, though its exponential would be 0.
    if (status != Status::Value) {
        return 0;
    }
    return Checked(std::exp(product), status);
}

long double Power(long double base, long double exponent, Status& status) {
    if (exponent == 0) {
        return 1.0L;
    }
    // Without this, 0 to the power 0.5 would reach the logarithm and fail with DivisionByZero.
    if (base == 0 && exponent > 0) {
        return 0.0L;
    }
    std::uint32_t bits;
    if (extended::SmallInteger(exponent, bits)) {
        const long double result = RepeatedSquaring(base, bits, status);
        if (status != Status::Value) {
            return 0;
        }
        return exponent < 0 ? Quotient(1.0L, result, status) : result;
    }
    return PowerByLogarithm(base, exponent, status);
}

long double Raise(long double base, long double exponent, Status& status) {
    if (base < 0 && std::fabs(exponent - extended::Truncate(exponent)) > kTolerance) {
        return Fail(status, Status::Error);
    }
    // 0.000001 to the power -1 is an Error here, not 1000000.
    if (std::fabs(base) < kTolerance && exponent < 0) {
        return Fail(status, Status::Error);
    }
    return Power(base, exponent, status);
}

// Records the parts of the tests in Raise and Power that depend on the exponent alone.
ConstantExponent PrepareExponent(long double exponent) {
    ConstantExponent prepared;
    prepared.value = exponent;
    prepared.smallInteger = extended::SmallInteger(exponent, prepared.bits);
    prepared.fractionExceeds = std::fabs(exponent - extended::Truncate(exponent)) > kTolerance;
    prepared.negative = exponent < 0;
    prepared.positive = exponent > 0;
    prepared.zero = exponent == 0;
    return prepared;
}

}  // namespace solver::arithmetic
