// The benchmarks' floor kernels do the engine's arithmetic by hand; the
// engine/floor ratio means something only while they agree with the engine
// bit for bit, failures included, on the abscissas they are timed on.
#include "tests/oracles/floor_kernels.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/solver.h"
#include "tests/support/prepared.h"
#include "tests/support/same_bits.h"
#include "tests/support/separator_guard.h"
#include "tests/support/shown_result.h"

namespace {

using kurvana::floor_kernels::Kernel;
using kurvana::testing::Shown;

bool Same(const solver::Result<long double>& a, const solver::Result<long double>& b) {
    return a.status == b.status &&
           (a.status != solver::Status::Value || kurvana::testing::SameBits(a.value, b.value));
}

class FloorKernelTest : public ::testing::TestWithParam<Kernel> {
protected:
    kurvana::testing::SeparatorGuard separator_{'.'};
};

TEST_P(FloorKernelTest, AgreesWithTheEngineBitForBit) {
    const Kernel& kernel = GetParam();
    const std::string prepared = kurvana::testing::Prepared(kernel.formula);
    const solver::Formula formula(prepared, 'x');
    std::vector<long double> xs = kurvana::floor_kernels::PlotAbscissas();
    // Beyond the plot: the sine's limit, overflowing powers and exponentials,
    // the logarithm's tolerance.
    for (const long double x : {1e19L, -1e19L, 1e1700L, -1e2500L, 12000.0L, 0.00001L, 0.0000099L,
                                1e-3000L, 123456.789L}) {
        xs.push_back(x);
    }
    for (const long double x : xs) {
        const solver::Result<long double> expected = formula.TryEvaluate(x);
        const solver::Result<long double> floor = kernel.evaluate(x);
        ASSERT_TRUE(Same(floor, expected))
            << kernel.formula << " at " << solver::WriteNumber(x) << ": floor " << Shown(floor)
            << ", engine " << Shown(expected);
        ASSERT_TRUE(Same(
            solver::TryEvaluateExpression(solver::SubstituteVariable(prepared, 'x', x)), expected))
            << kernel.formula << " at " << solver::WriteNumber(x);
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, FloorKernelTest,
                         ::testing::ValuesIn(kurvana::floor_kernels::Kernels().begin(),
                                             kurvana::floor_kernels::Kernels().end()),
                         kurvana::testing::CaseName{});

}  // namespace
