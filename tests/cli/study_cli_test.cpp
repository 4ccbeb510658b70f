// End-to-end checks of kurvana3-cli's derive, analyse and table: the built
// executable is run as a user would run it, standard output and standard
// error apart.
#include <gtest/gtest.h>

#include "tests/cli/cli_run.h"


#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using kurvana::testing::CliRun;

// Runs the program with a shell-quoted argument text; standard error apart.
CliRun RunCli(const std::string& arguments) {
    return kurvana::testing::RunCli(arguments, kurvana::testing::Errors::Apart);
}

std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(StudyCliTest, DerivePrintsTheDerivativesText) {
    CliRun run = RunCli("--separator . derive 'x^3-2*x'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "3*x^2-2\n");
    run = RunCli("--separator , derive '2,5*x^2'");
    EXPECT_EQ(run.output, "5*x\n");
    run = RunCli("derive 2x");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "error: Error!\n");
    EXPECT_EQ(RunCli("derive").exitCode, 2);
    EXPECT_EQ(RunCli("derive x x").exitCode, 2);
}

TEST(StudyCliTest, AnalysePrintsOneLinePerPointAndTheStatusApart) {
    CliRun run = RunCli("--separator . analyse 'x^3-3*x'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output,
              "zero\t-1.73205080756888\t-2.00000606354056E-14\n"
              "max\t-1\t2\n"
              "zero\t0\t0\n"
              "inflection\t0\t0\n"
              "min\t1\t-2\n"
              "zero\t1.73205080756888\t2.00000606354056E-14\n");
    EXPECT_EQ(run.errors, "status: Нулей: 3, экстремумов: 2, перегибов: 1\n");
}

TEST(StudyCliTest, AnalyseWorksOnTheViewOfTheOptions) {
    // One unit a division: the band runs from -1000 to 1001, with 637 zeros
    // of tg(x) and as many inflection points, none at a pole.
    CliRun run = RunCli("--edin 1 analyse 'tg(x)'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(LineCount(run.output), 2u * 637u) << run.errors;
    run = RunCli("--edin 7 --separator , analyse 'x^3-3*x'");
    EXPECT_NE(run.output.find("max\t-1\t2\n"), std::string::npos) << run.output;
    EXPECT_EQ(RunCli("--edin 0 analyse x").exitCode, 2);
}

TEST(StudyCliTest, TablePrintsTheRowsTabSeparated) {
    CliRun run = RunCli("--separator , table '1/x' -1 1 0,5");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "-1\t-1\n-0,5\t-2\n0\tError!\n0,5\t2\n1\t1\n");
    EXPECT_EQ(run.errors, "status: Строк в таблице: 5\n");

    run = RunCli("table x 0 1000000 1");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(LineCount(run.output), 100000u);
    EXPECT_EQ(run.errors, "status: Таблица ограничена первыми 100000 строками\n");

    run = RunCli("table x 0 1 0");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.output.empty());
    EXPECT_EQ(run.errors.rfind("kurvana3-cli: Шаг таблицы должен быть больше нуля\n", 0), 0u)
        << run.errors;
    EXPECT_EQ(RunCli("table x 0 1").exitCode, 2);
}

}  // namespace
