// kurvana3-cli refuses what the window refuses, on standard error, builds
// the rest and fails at the end, so that a script cannot take a missing
// curve or a refused file for success; eval still evaluates what it is given.
#include <gtest/gtest.h>

#include "tests/cli/cli_run.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using kurvana::testing::CliRun;
using kurvana::testing::Errors;

// Gives each test a scratch folder of its own, made before the body and removed after it, so the
// files one test saves can't satisfy the existence or size checks of another.
class CliRefusalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running at the same time, and the test name
        // separates tests within one process.
        folder_ = std::filesystem::temp_directory_path() /
                  ("kurvana-cli-refusals-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    // Runs even when an ASSERT ends the body early, and takes the runtime folder with it.
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // Runs the program with a shell-quoted argument text; standard output
    // and standard error apart. A runtime folder of its own keeps Qt from
    // warning on standard error that there is none.
    CliRun Run(const std::string& arguments) {
        const std::filesystem::path runtime = folder_ / "runtime";
        std::filesystem::create_directories(runtime);
        // Replacing the mode drops the group and other bits that the umask may leave; Qt also
        // warns about a runtime folder open to anyone but its owner.
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        return kurvana::testing::RunCli(arguments, Errors::Apart,
                                        "XDG_RUNTIME_DIR=" + runtime.string() + " ");
    }

    // The stream closes on return, so the bytes are in the file before the program is run on it.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream file(Path(name), std::ios::binary);
        file << bytes;
    }

    std::filesystem::path folder_;
};

TEST_F(CliRefusalTest, RenderRefusesLongAndGluedFormulasBuildsTheRestAndFails) {
    // The third formula is 101 spaces and an x, 102 characters in all, so it breaks the limit of
    // 100 by its blanks alone.
    const CliRun run = Run("render -f '2x;clRed' -f 'x^2' -f '" + std::string(101, ' ') +
                               "x' -o " + Path("a.png") + " --save-fif " + Path("a.fif"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors,
              "Пропущен знак умножения: «2x». Запишите 2*x.\n"
              "Выражение длиннее 100 символов и не помещается в список функций.\n");
    EXPECT_EQ(run.output, "Построение графикаx^2\nГотово\nФайл сохранен\nfunctions: 1\n");
    EXPECT_TRUE(std::filesystem::exists(Path("a.png")));
    EXPECT_EQ(std::filesystem::file_size(Path("a.fif")), 232u) << "only x^2 is listed and saved";
}

TEST_F(CliRefusalTest, CrossingsOfGluedDigitsSearchNothingAndFail) {
    CliRun run = Run("crossings 'x' '3x'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "Пропущен знак умножения: «3x». Запишите 3*x.\n");

    run = Run("crossings 'x' '-x'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "0 ; 0\t1000,1000\nstatus: \n");
}

TEST_F(CliRefusalTest, EvalStillEvaluatesGluedDigitsAsTheLanguageSays) {
    const CliRun run = Run("eval 2x 3 1.5");
    EXPECT_EQ(run.exitCode, 0);
    // The value replaces x as text: 2x at 3 reads as 23, not 6, and at 1.5 as 21.5.
    EXPECT_EQ(run.output, "prepared: #2x#\n3 -> 23 [23]\n1.5 -> 21.5 [21.5]\n");
    EXPECT_EQ(run.errors, "");
}

TEST_F(CliRefusalTest, AFileThatIsNoFunctionFileIsRefusedAndTheRestIsBuilt) {
    std::string notes;
    // Each pass adds 32 bytes, so the loop stops at 608, longer than two 232-byte records; the
    // text is not turned away merely for being short.
    while (notes.size() < 600) {
        notes += "y=sin(x) for the report\ny=x^2-1\n";
    }
    Write("notes.fif", notes);
    const CliRun run = Run("render --fif " + Path("notes.fif") + " -f x -o " + Path("b.png"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Файл «notes.fif» не является файлом функций.\n");
    EXPECT_EQ(run.output, "Построение графикаx\nГотово\nfunctions: 1\n");
}

TEST_F(CliRefusalTest, AFileCutInItsLastRecordLoadsAndSaysSoOnStandardError) {
    const CliRun saved =
        Run("render -f 'sin(x)' -f x -o " + Path("c.png") + " --save-fif " + Path("c.fif"));
    // Stops here on failure, since resize_file throws when c.fif does not exist.
    ASSERT_EQ(saved.exitCode, 0) << saved.errors;
    // Keeps the first record of 232 bytes whole and 100 bytes of the second, hence one function
    // loaded and 100 bytes reported unread.
    std::filesystem::resize_file(Path("c.fif"), 232 + 100);
    const CliRun run = Run("render --fif " + Path("c.fif") + " -o " + Path("d.png"));
    // Unlike a refused file, a damaged tail leaves the exit code at 0.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "Конец файла «c.fif» повреждён: 100 байт не прочитаны.\n");
    EXPECT_EQ(run.output, "Данные из файла загружены\nfunctions: 1\n");
}

}  // namespace
