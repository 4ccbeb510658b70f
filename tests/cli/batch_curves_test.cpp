// The -f curves of render built as one batch give what building them one at
// a time gives: the same picture, function file, standard output and error
// (in their order) and exit code. The program built one at a time is
// kurvana3-cli linked with tests/cli/curves_one_by_one.cpp.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/support/case_name.h"
#include "tests/support/file_bytes.h"

namespace {

using kurvana::testing::CliRun;
using kurvana::testing::Errors;
using kurvana::testing::ReadBytes;
using kurvana::testing::RunProgram;

// FOLDER in an argument text stands for the case's folder; a case may
// first lay down a function file (prepare, run by the one-at-a-time
// program, standard output dropped).
struct BatchCase {
    // Also names the case's folder, with the blanks turned into dashes.
    std::string name;
    std::string arguments;
    // Empty if the case needs no file laid down.
    std::string prepare;
    std::vector<std::string> files;  // written by the command, compared byte for byte
};

using kurvana::testing::PrintTo;

// n curves of four kinds, three widths and a few colours, as -f options.
std::string ManyCurves(int n, int from = 1) {
    static const char* const colors[] = {"clNavy", "clGreen", "clRed", "clBlack", "clPurple"};
    std::string text;
    for (int k = from; k < from + n; ++k) {
        // The number goes into the expression, which keeps the curves of one command apart. For k
        // = 1 the option is -f 'x^2/1-1/10;clGreen;2'.
        const std::string number = std::to_string(k);
        const std::string expression = k % 4 == 0   ? "sin(x*" + number + "/37)*" + number + "/13"
                                       : k % 4 == 1 ? "x^2/" + number + "-" + number + "/10"
                                       : k % 4 == 2 ? "cos(x+" + number + ")*" + number + "/30"
                                                    : "ln(|x|-" + number + "/9)";
        // The single quotes keep the shell from acting on the |, ;, * and brackets of the text.
        text += " -f '" + expression + ";" + colors[k % 5] + ";" + std::to_string(1 + k % 3) + "'";
    }
    return text;
}

std::string AllWidths() {
    std::string text;
    // Width and wave grow together: the curve of width 5 is sin(x/5)*5.
    for (int width = 1; width <= 20; ++width) {
        text += " -f 'sin(x/" + std::to_string(width) + ")*" + std::to_string(width) + ";clRed;" +
                std::to_string(width) + "'";
    }
    return text;
}

std::string Replaced(std::string text, const std::string& folder) {
    // The search resumes where the folder was put in, so the folder's own path must not contain
    // the word FOLDER.
    for (std::size_t at = text.find("FOLDER"); at != std::string::npos;
         at = text.find("FOLDER", at)) {
        text.replace(at, 6, folder);
    }
    return text;
}

// Runs both programs on one case in the same folder, one after the other, so that the paths they
// are given are equal and their outputs can be compared as they stand. SetUp makes the folder and
// TearDown removes it.
class BatchCurvesTest : public ::testing::TestWithParam<BatchCase> {
protected:
    void SetUp() override {
        std::string name = GetParam().name;
        std::replace(name.begin(), name.end(), ' ', '-');  // the folder goes unquoted
        // The process number keeps test programs running at the same time out of each other's
        // folders, and the name does so for the cases of one program.
        folder_ = std::filesystem::temp_directory_path() /
                  ("kurvana-batch-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Runs one program on the case in a fresh folder: what it printed and
    // the bytes of the files it wrote.
    std::pair<CliRun, std::vector<std::string>> Run(const std::string& program) {
        const BatchCase& c = GetParam();
        // A file left by the first program would otherwise pass for the second one's if that wrote
        // none.
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            std::filesystem::remove_all(entry.path());
        }
        if (!c.prepare.empty()) {
            // Both runs start from a file laid down by the same program, so a difference in the
            // result comes from the command under test.
            RunProgram(KURVANA_CLI_ONE_BY_ONE, Replaced(c.prepare, folder_.string()));
        }
        // Merged puts both streams into one text, which shows their order as well.
        CliRun run = RunProgram(program, Replaced(c.arguments, folder_.string()), Errors::Merged);
        std::vector<std::string> files;
        for (const std::string& name : c.files) {
            files.push_back(ReadBytes(folder_ / name));
        }
        return {run, files};
    }

    std::filesystem::path folder_;
};

TEST_P(BatchCurvesTest, GivesWhatBuildingOneAtATimeGives) {
    const auto [oneByOne, oneByOneFiles] = Run(KURVANA_CLI_ONE_BY_ONE);
    const auto [batch, batchFiles] = Run(KURVANA_CLI);
    // A mistyped command would be refused by both programs alike and so pass the comparisons
    // below.
    EXPECT_NE(batch.exitCode, 2) << "every case is a command that runs";
    EXPECT_EQ(batch.exitCode, oneByOne.exitCode);
    EXPECT_EQ(batch.output, oneByOne.output);
    ASSERT_EQ(batchFiles.size(), oneByOneFiles.size());
    for (std::size_t k = 0; k < batchFiles.size(); ++k) {
        // Two missing files would compare equal, so a missing one is caught first.
        EXPECT_NE(batchFiles[k], "<missing>") << GetParam().files[k];
        // Compared as a bool, so that a failure prints the file's name and not its bytes.
        EXPECT_TRUE(batchFiles[k] == oneByOneFiles[k]) << GetParam().files[k] << " differs";
    }
}

// Saving the list as well brings out a difference in the table that the picture could hide.
const std::string kSaved = " --save-fif FOLDER/list.fif";

// Refused curves and curves that draw nothing are mixed with good ones, so a changed order or a
// lost curve shows up in the comparison. The function file case loads 255 curves, numbered from 1,
// and adds 4 numbered from 500, none of which repeats a loaded one. The case with the width abc
// lists no files, so its output and exit code alone are compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchCurvesTest,
    ::testing::Values(
        BatchCase{"valid list",
                  "render -f 'sin(x);clRed;3' -f 'x^2/10' -f 'cos(x)*5;clBlue;2'" + kSaved +
                      " -o FOLDER/p.jpg",
                  "",
                  {"p.jpg", "list.fif"}},
        BatchCase{
            "refused in the middle",
            "render -f 'sin(x)' -f '2x;clRed' -f 'x*x' -f 'x+pi5'" + kSaved + " -o FOLDER/p.png",
            "",
            {"p.png", "list.fif"}},
        BatchCase{"fails at some x",
                  "render -f '1/x;clRed;2' -f 'ln(x)' -f 'sqrt(x-3)' -f 'tan(x)'" + kSaved +
                      " -o FOLDER/p.svg",
                  "",
                  {"p.svg", "list.fif"}},
        BatchCase{
            "draws nothing",
            "render -f 'x' -f 'ln(0)' -f 'sin(' -f 'x-1;clGreen;4'" + kSaved + " -o FOLDER/p.jpg",
            "",
            {"p.jpg", "list.fif"}},
        BatchCase{"table full",
                  "render" + ManyCurves(258) + kSaved + " -o FOLDER/p.jpg",
                  "",
                  {"p.jpg", "list.fif"}},
        BatchCase{"table full after curves that draw nothing and refusals",
                  "render" + ManyCurves(100) + " -f 'ln(0)' -f 3x -f ''" + ManyCurves(157, 101) +
                      " -f 'sqrt(-1-x*x)'" + ManyCurves(3, 300) + " -f 2x" + kSaved +
                      " -o FOLDER/p.png",
                  "",
                  {"p.png", "list.fif"}},
        BatchCase{"function file and curves",
                  "render --fif FOLDER/in.fif" + ManyCurves(4, 500) + kSaved + " -o FOLDER/p.pdf",
                  "render" + ManyCurves(255) + " --save-fif FOLDER/in.fif -o FOLDER/in.jpg",
                  {"p.pdf", "list.fif"}},
        BatchCase{"every width",
                  "render" + AllWidths() + kSaved + " -o FOLDER/p.png",
                  "",
                  {"p.png", "list.fif"}},
        BatchCase{"widths out of range",
                  "render -f 'x;clRed;0' -f 'x*2;clRed;21' -f 'x*3;clRed;-1' -f 'x*4;clRed;20'" +
                      kSaved + " -o FOLDER/p.jpg",
                  "",
                  {"p.jpg", "list.fif"}},
        BatchCase{
            "a width that is no number ends the command at its turn",
            "render -f 'sin(x)' -f 'x;clRed;abc' -f 2x -f 'cos(x)'" + kSaved + " -o FOLDER/p.jpg",
            "",
            {}},
        BatchCase{"a shifted view",
                  "render --shift 3,-2 --edin 7 --zena 2" + ManyCurves(12) +
                      " -f '1/(x-2)' -o FOLDER/p.jpg",
                  "",
                  {"p.jpg"}}),
    kurvana::testing::CaseName{});

}  // namespace
