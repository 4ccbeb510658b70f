// End-to-end checks of kurvana3-cli: the built executable is run as a user
// would run it, and its output, exit code and files are compared.
#include <gtest/gtest.h>

#include "tests/cli/cli_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <QColor>
#include <QFile>
#include <QImage>

#include "tests/support/file_bytes.h"

namespace {

using kurvana::testing::ReadBytes;

using kurvana::testing::CliRun;

// Runs the program with a shell-quoted argument text, standard error dropped
// or, with errors, merged into the output.
CliRun RunCli(const std::string& arguments, bool errors = false) {
    // Qualified with the namespace, so that the shared helper is called and not this function
    // again.
    return kurvana::testing::RunCli(
        arguments, errors ? kurvana::testing::Errors::Merged : kurvana::testing::Errors::Dropped);
}

// Gives each test a folder of its own, named after the process and the test, so that tests run
// side by side do not meet. Path builds a name in it that the tests put into the shell's text
// without quotes, so it must hold nothing the shell would treat as special.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');  // a case of a table
        folder_ = std::filesystem::temp_directory_path() /
                  ("kurvana-cli-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

// A command line and what the program answers to it: the exit code and,
// where given, the whole output.
struct OutputCase {
    const char* name;
    const char* arguments;
    int exitCode;
    const char* output;  // nullptr: not compared
};

// GoogleTest finds this by the type of its argument and prints the case by its name rather than as
// raw bytes.
void PrintTo(const OutputCase& param, std::ostream* out) {
    *out << param.name;
}

class CliOutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(CliOutputTest, TheCommandAnswersWithItsExitCodeAndOutput) {
    const CliRun run = RunCli(GetParam().arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << GetParam().arguments;
    if (GetParam().output != nullptr) {
        EXPECT_EQ(run.output, GetParam().output) << GetParam().arguments;
    }
}

// A value that cannot be computed is part of the answer, so the exit code stays 0. In the first
// evaluation x = -4 gives 2.5 * sin(-4) + 4 / pi = 1.892 + 1.273 = 3.165. Pixels follow the
// default canvas, with 0;0 at 1000,1000 and 20 pixels to the unit: pixel 980,980 is the point
// -1;1, and the crossing at x = -0.7 lies in column 1000 - 14 = 986 and row 1000 - 9.93, rounded
// to 990.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliOutputTest,
    ::testing::Values(
        // An X that is no number is a wrong argument.
        OutputCase{"EvalRefusesAnXThatIsNoNumber",
                   "--separator . eval '2,5 * Sin(X) + |x| : PI' -4 0 1e5000x", 2, nullptr},
        OutputCase{"EvalPrintsThePreparedTextAndEveryValue",
                   "--separator . eval '2,5 * Sin(X) + |x| : PI' -4 1.5", 0,
                   "prepared: #2.5#*sin(#x#)+abs(#x#)/#3.14159265358979#\n"
                   "-4 -> 3.16524578300498 [3.16524578300498000017]\n"
                   "1.5 -> 2.97120229578583 [2.97120229578582599993]\n"},
        OutputCase{"EvalReportsAnEvaluationFailurePerValue", "--separator , eval '1/x' 0 2,5", 0,
                   "prepared: #1#/#x#\n0 -> Error!\n2,5 -> 0,4 [0.400000000000000000005]\n"},
        OutputCase{"EvalReportsAnArithmeticFailurePerValue", "--separator , eval '10^(5000x)' -1 1",
                   0,
                   "prepared: #10#^(#5000x#)\n"
                   "-1 -> Error!\n"
                   "1 -> Floating point overflow\n"},
        // A word that begins with "-" but names no option is an operand: an
        // expression, a value, or the expression of an -f option.
        OutputCase{"OperandsMayBeginWithAMinus", "--separator . eval -x -1 -2.5", 0,
                   "prepared: -#x#\n-1 -> 1 [1]\n-2.5 -> 2.5 [2.5]\n"},
        OutputCase{"ExpressionsOfFunctionsMayBeginWithAMinus",
                   "--separator . readout -f -x 980 980", 0, "-1;1 ; y=-x\n"},
        OutputCase{"CrossingsListTheLineAndThePosition", "--separator . crossings x 2*x", 0,
                   "0 ; 0\t1000,1000\nstatus: \n"},
        OutputCase{"CrossingsListTheStatus", "--separator . crossings 1/x 0", 0,
                   "status: Error!\n"},
        OutputCase{"CrossingsGoOnPastSamplesFarOffTheCanvas",
                   "--separator . crossings 'exp(x)' 'x^2'", 0,
                   "-0.7 ; 0.49658530379141\t986,990\nstatus: \n"},
        OutputCase{"ReadoutNamesTheFunctionsThroughThePixel",
                   "--separator . readout -f '2*x' -f 'sin(x)' 1000 1000", 0,
                   "0;0 ; y=2*x; y=sin(x)\n"},
        OutputCase{"ReadoutWithoutFunctionsGivesThePoint", "--separator , readout 1001 999", 0,
                   "0,05;0,05\n"},
        // exp(45) lies far above the canvas; row 0 is where a wrapped row of
        // it would land.
        OutputCase{"ReadoutLeavesOutValuesFarOffTheCanvasSilently",
                   "--separator . readout -f 'exp(x)' -f 'exp(exp(x))' 1900 0", 0, "45;50 \n"}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

TEST_F(CliTest, CrossingsPrintFarRowsAsTheWholeNumbersStored) {
    // Row 1000 + 20 * 461168601842738730 = 9223372036854775600 is rounded
    // within the 64-bit range; stored as a double it is 2^63.
    CliRun run = RunCli("--separator . crossings -- -461168601842738730 -461168601842738730");
    EXPECT_EQ(run.exitCode, 0);
    // The last crossing of the list, at x = 50 in column 1000 + 50 * 20 = 2000. Doubles just below
    // 2^63 lie 1024 apart, so the row, 208 short of 2^63, goes up to it.
    EXPECT_NE(run.output.find("\n50 ; -4.61168601842739E17\t2000,9223372036854775808\nstatus: \n"),
              std::string::npos)
        << run.output.substr(run.output.size() - std::min<std::size_t>(run.output.size(), 200));
}

TEST_F(CliTest, AZeroScaleIsAWrongArgumentWithItsRefusal) {
    // The value is given once as the next word and once after an equals sign, and a negative zero
    // counts as zero too.
    for (const char* arguments : {"--edin 0 crossings x x", "--edin=-0 readout 1000 1000"}) {
        CliRun run = RunCli(arguments, true);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.output.find("Единичный отрезок не может быть равен нулю."), std::string::npos)
            << run.output;
    }
    // Hexadecimal 0x0 is read as a number and meets the same refusal as 0.
    for (const char* arguments :
         {"--zena 0 readout -f x 1000 1000", "--zena 0x0 render -o a.png"}) {
        CliRun run = RunCli(arguments, true);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.output.find("Цена деления не может быть равна нулю."), std::string::npos)
            << run.output;
    }
}

TEST_F(CliTest, RenderDrawsTheCurveInItsColourAndListsIt) {
    std::string picture = Path("sine.png");
    CliRun run = RunCli("render -f 'sin(x);clRed;1' -o " + picture);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "Построение графикаsin(x)\nГотово\nfunctions: 1\n");

    QImage image(QString::fromStdString(picture));
    ASSERT_EQ(image.size(), QSize(2000, 2000));
    // Each sample column starts its segment at the sample's own row.
    for (int offset : {-1000, -613, -31, 1, 250, 777, 999}) {
        // Offset 250 is x = 12.5, where the sine is -0.0663, so the row is 1000 + 1.33, rounded to
        // 1001.
        double x = offset / 20.0;
        int row = static_cast<int>(std::nearbyint(1000 - 20 * std::sin(x)));
        EXPECT_EQ(image.pixelColor(1000 + offset, row), QColor(Qt::red)) << "offset " << offset;
    }
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(CliTest, RenderDrawsTheVisiblePartOfACurveThatLeavesTheCanvas) {
    std::string picture = Path("e.png");
    // exp(x) crosses the top edge, y = 50, near x = 3.91 or column 1078; what lies beyond must not
    // make the command refuse the curve.
    CliRun run = RunCli("render -f 'exp(x);clRed;1' -o " + picture);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "Построение графикаexp(x)\nГотово\nfunctions: 1\n");
    QImage image(QString::fromStdString(picture));
    ASSERT_EQ(image.size(), QSize(2000, 2000));
    EXPECT_EQ(image.pixelColor(1000, 980), QColor(Qt::red));  // e^0 = 1
    EXPECT_EQ(image.pixelColor(1040, 852), QColor(Qt::red));  // e^2 = 7.39
}

// The output's extension, in any letter case, picks the file's type.
TEST_F(CliTest, RenderWritesVectorFilesByTheirExtension) {
    const std::string svg = Path("sine.svg");
    const std::string pdf = Path("sine.PDF");
    for (const std::string& picture : {svg, pdf}) {
        CliRun run = RunCli("--size 300x200 render -f 'sin(x);clRed;2' -o " + picture);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output, "Построение графикаsin(x)\nГотово\nfunctions: 1\n");
    }
    const std::string svgText = ReadBytes(svg);
    EXPECT_NE(svgText.find("<svg width=\"300\" height=\"200\""), std::string::npos);
    EXPECT_NE(svgText.find("stroke=\"#ff0000\""), std::string::npos);
    // rfind with position 0 looks at the very start alone, so this asks whether the file begins
    // with the mark.
    EXPECT_EQ(ReadBytes(pdf).rfind("%PDF-", 0), 0u);
}

// --scale draws a PNG picture again that many times as large: the 1-pixel
// axes become 2 pixels wide, the width-3 curve 6.
TEST_F(CliTest, RenderScalesAPngPicture) {
    const std::string picture = Path("twice.png");
    CliRun run = RunCli("--size 300x200 render -f '2;clRed;3' --scale 2 -o " + picture);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "Построение графика2\nГотово\nfunctions: 1\n");
    const QImage image(QString::fromStdString(picture));
    ASSERT_EQ(image.size(), QSize(600, 400));
    // One character for each row from the top, so an index into the text is a row of the picture.
    const auto column = [&](int x) {
        std::string rows;
        for (int y = 0; y < image.height(); ++y) {
            const QColor colour = image.pixelColor(x, y);
            rows += colour == QColor(Qt::black) ? 'k' : colour == QColor(Qt::red) ? 'r' : '.';
        }
        return rows;
    };
    // Column 45 of the canvas, between grid lines: the curve on rows 59 to
    // 61, the x axis on row 100.
    const std::string rows = column(90);
    // y = 2 is canvas row 100 - 2 * 20 = 60, and the width 3 covers 59 to 61. Doubled, these are
    // rows 118 to 123, checked with one free row on either side; the axis row 100 becomes 200 and
    // 201.
    EXPECT_EQ(rows.substr(117, 8), ".rrrrrr.");
    EXPECT_EQ(rows.substr(199, 4), ".kk.");
    EXPECT_EQ(column(91), rows);

    // A JPEG picture, a scale of 3 and a command other than render are each refused.
    EXPECT_EQ(RunCli("--size 300x200 render --scale 2 -o " + Path("a.jpg")).exitCode, 2);
    EXPECT_EQ(RunCli("render --scale 3 -o " + Path("a.png")).exitCode, 2);
    EXPECT_EQ(RunCli("--scale 2 readout 1 1").exitCode, 2);
}

TEST_F(CliTest, RenderWithTheLegendShowsEveryFunctionsRowAsText) {
    const std::string svg = Path("legend.svg");
    CliRun run = RunCli("--size 300x200 render --legend -f 'sin(x)' -f 'x^2;clRed;3' -o " + svg);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("functions: 2\n"), std::string::npos);
    const std::string text = ReadBytes(svg);
    // The angle brackets tie the match to the whole text of an element, so the row is there as
    // characters and not as outlines.
    EXPECT_NE(text.find(">y=sin(x)<"), std::string::npos);
    EXPECT_NE(text.find(">y=x^2<"), std::string::npos);

    // Without the option the picture is the canvas alone, byte for byte.
    const std::string png = Path("plain.png");
    const std::string legendPng = Path("legend.png");
    ASSERT_EQ(RunCli("--size 300x200 render -f 'x^2;clRed;3' -o " + png).exitCode, 0);
    ASSERT_EQ(RunCli("--size 300x200 render -f 'x^2;clRed;3' --legend -o " + legendPng).exitCode,
              0);
    const QImage plain(QString::fromStdString(png));
    const QImage legend(QString::fromStdString(legendPng));
    ASSERT_EQ(plain.size(), QSize(300, 200));
    EXPECT_EQ(plain.pixelColor(8, 8), QColor(Qt::white));
    EXPECT_EQ(legend.pixelColor(8, 8), QColor(Qt::black)) << "the box's corner";
    // The box lies in the upper half, so rows 100 to 199 must be the same with it and without it.
    EXPECT_EQ(plain.copy(QRect(0, 100, 300, 100)), legend.copy(QRect(0, 100, 300, 100)));
    EXPECT_EQ(RunCli("eval x 1 --legend").exitCode, 2) << "an option of render alone";
}

TEST_F(CliTest, RenderReportsAFunctionWithoutPointsAndGoesOn) {
    // The function without points is left out of the count, and the one after it is still built.
    CliRun run = RunCli("render -f 'ln(0)' -f 'x;clBlue;3' -o " + Path("a.png"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("В области построения нет точек для данной функции. Возможно в ней "
                              "содержится ошибка.\n"),
              std::string::npos);
    EXPECT_NE(run.output.find("functions: 1\n"), std::string::npos);
}

TEST_F(CliTest, SavedFunctionFileLoadsBackByteForByte) {
    std::string first = Path("first.fif");
    // The colour is written as a name and as a hexadecimal number, and the second function gives
    // no width.
    CliRun run = RunCli("render -f 'sin(x);clRed;2' -f 'x^2;$00FF0000' -f '|x|-1;clGreen;20' -o " +
                        Path("one.jpg") + " --save-fif " + first);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(std::filesystem::file_size(first), 3u * 232u);

    std::string second = Path("second.fif");
    // Loading and saving again without a change must give the same bytes, which also covers what
    // the picture does not show.
    run = RunCli("render --fif " + first + " -o " + Path("two.png") + " --save-fif " + second);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Данные из файла загружены\n"), std::string::npos);
    EXPECT_NE(run.output.find("functions: 3\n"), std::string::npos);
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));
}

TEST_F(CliTest, AnImageNameWithoutAPictureExtensionIsRefusedWithTheExtensions) {
    CliRun run = RunCli("render -f x -o " + Path("a.bmp"), true);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("kurvana3-cli: имя изображения должно оканчиваться на .jpg, .png, "
                              ".svg или .pdf\n"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(Path("a.bmp")));
}

TEST_F(CliTest, WrongArgumentsExitWithTwo) {
    // Among these are missing commands and operands, operands that are no numbers, a refused
    // extension, a canvas without width, a semicolon as separator and an unknown option.
    for (const char* arguments :
         {"", "plot x", "eval", "crossings x", "readout 1", "readout a b", "render -f x",
          "render -o out.bmp", "--edin abc eval x 1", "--size 0x10 render -o a.png",
          "--separator ';' eval x 1", "render --grid-style 3 -o a.png", "eval x 1 --bogus"}) {
        EXPECT_EQ(RunCli(arguments).exitCode, 2) << arguments;
    }
    // Standard error is dropped here, so finding the text shows that the help goes to standard
    // output.
    CliRun help = RunCli("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("Использование"), std::string::npos);
}

// The program run with the given words (no shell in between) in a folder;
// its standard output and standard error apart.
struct CliWordsRun {
    std::string output;
    std::string errors;
    // Stays -1 if the pipes cannot be made, and is -1 as well if a signal ends the program.
    int exitCode = -1;
};

// Starts the program in a forked child with its two output streams led into pipes, reads both
// pipes until they close and then collects the exit code. The words go straight to execv, so bytes
// that a shell would change or split on, such as a newline, arrive as they are. A child that
// cannot enter the folder or start the program exits with 127.
CliWordsRun RunCliWords(const std::vector<std::string>& words,
                        const std::filesystem::path& folder) {
    CliWordsRun run;
    int output[2];
    int errors[2];
    // The close-on-exec ends vanish when the program starts; the copies dup2 makes on 1 and 2 do
    // not carry the flag and stay open.
    if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0) {
        return run;
    }
    // execv takes pointers to non-const char but does not write through them. The later ones lead
    // into words, which must stay unchanged until the fork.
    std::vector<char*> argv = {const_cast<char*>(KURVANA_CLI)};
    for (const std::string& word : words) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    // The child gets a copy of the stdio buffers; emptied here, they hold nothing that could be
    // printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // The folder is changed in the child alone, so the test program keeps its own.
        if (::chdir(folder.c_str()) != 0 || ::dup2(output[1], 1) < 0 || ::dup2(errors[1], 2) < 0) {
            ::_exit(127);
        }
        ::execv(KURVANA_CLI, argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    ::close(errors[1]);
    // The parent's write ends are closed by now; while one stayed open, read would not report the
    // end and the loop would not finish.
    pollfd ends[2] = {{output[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
    std::string* texts[2] = {&run.output, &run.errors};
    int open = 2;
    while (open > 0) {
        // Waits on both pipes at once. Reading one to its end first could leave the program stuck
        // writing to the other when that is full.
        if (::poll(ends, 2, -1) < 0) {
            // A signal only interrupted the wait, so it is taken up again.
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // poll passes over an entry whose fd is negative, which is how a finished pipe drops
            // out.
            if (ends[i].fd < 0 || ends[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t count = ::read(ends[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                ::close(ends[i].fd);
                ends[i].fd = -1;
                --open;
            }
        }
    }
    // Collects the ended child, which would otherwise stay behind as a zombie.
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The names in the folder, as bytes.
std::set<std::string> Names(const std::filesystem::path& folder) {
    // A set, because a directory lists its names in no fixed order.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

struct PathNameCase {
    const char* name;
    const char* bytes;  // a relative name, without its extension
    bool refused;
};

void PrintTo(const PathNameCase& param, std::ostream* out) {
    *out << param.name;
}

class CliPathTest : public CliTest, public ::testing::WithParamInterface<PathNameCase> {};

// Beside stand the files that the name's Unicode form names (for a name that
// is not UTF-8, each bad byte as U+FFFD), which a lossy conversion would
// write or read instead; they must stay as they are.
TEST_P(CliPathTest, EveryPathReachesItsOwnFileOrIsRefusedBeforeAnyWrite) {
    const std::string own = GetParam().bytes;
    // Decoding to Unicode and back leaves a UTF-8 name as it is, but turns the byte ff after the a
    // into EF BF BD, and the byte fe likewise. Two different names thus meet in one, which is the
    // mix-up the test looks for.
    const std::string other = QFile::encodeName(QFile::decodeName(own.c_str())).toStdString();
    std::set<std::string> before;
    if (other != own) {
        for (const char* extension : {".png", ".fif"}) {
            WriteBytes(folder_ / (other + extension), "another file");
        }
        // Taken before the run, so that a file too many shows up as well as one missing.
        before = Names(folder_);
    }
    // The function file is named without its extension, which the save adds. The words after
    // --save-fif and -o are taken as values even where they begin with a minus, as in the case -x.
    CliWordsRun run = RunCliWords(
        {"--size", "200x100", "render", "-f", "x", "--save-fif", own, "-o", own + ".png"}, folder_);
    if (GetParam().refused) {
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_EQ(run.output, "error: Invalid filename\n");
        // Neither the picture nor the function file has appeared, under this name or under
        // another.
        EXPECT_EQ(Names(folder_), before);
    } else {
        ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
        std::set<std::string> expected = before;
        expected.insert({own + ".fif", own + ".png"});
        EXPECT_EQ(Names(folder_), expected);
        EXPECT_EQ(std::filesystem::file_size(folder_ / (own + ".fif")), 232u);
        EXPECT_EQ(QImage(QFile::decodeName((folder_ / (own + ".png")).c_str())).size(),
                  QSize(200, 100));
    }

    // Reading: the named file, never the other.
    if (GetParam().refused) {
        // With a file really there under the refused name, the refusal comes from the name and not
        // from a file that is missing.
        WriteBytes(folder_ / (own + ".fif"), std::string(232, '\0'));
    }
    run = RunCliWords({"--size", "200x100", "render", "--fif", own + ".fif", "-o", "read.png"},
                      folder_);
    if (GetParam().refused) {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, "error: Invalid filename\n");
        EXPECT_FALSE(std::filesystem::exists(folder_ / "read.png"));
    } else {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("functions: 1\n"), std::string::npos) << run.output;
    }
    for (const char* extension : {".png", ".fif"}) {
        // The planted text must still be there after both runs, so neither of them wrote over
        // these files.
        if (other != own) {
            EXPECT_EQ(ReadBytes(folder_ / (other + extension)), "another file");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Names, CliPathTest,
                         ::testing::Values(PathNameCase{"NotUtf8", "a\xff", true},
                                           PathNameCase{"AnotherNotUtf8", "a\xfe", true},
                                           PathNameCase{"Utf8", "графики", false},
                                           PathNameCase{"Newline", "two\nlines", false},
                                           PathNameCase{"LeadingMinus", "-x", false}),
                         [](const ::testing::TestParamInfo<PathNameCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CliTest, EvalWithoutXValuesIsAWrongArgument) {
    // Run with the streams apart: nothing may reach standard output, and the message belongs on
    // standard error.
    const CliWordsRun run = RunCliWords({"eval", "x"}, folder_);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find("kurvana3-cli: eval: нужно выражение и значения x\n"),
              std::string::npos)
        << run.errors;
}

// A failure known only by its number keeps the class library's text on
// standard output; standard error adds what the number means.
TEST_F(CliTest, ABareErrorNumberGetsTheSystemsDescriptionOnStandardError) {
    // A link to itself cannot be opened: following it fails with ELOOP, which is 40 on Linux.
    std::filesystem::create_symlink("loop.png", folder_ / "loop.png");
    CliWordsRun run = RunCliWords({"--size", "20x20", "render", "-o", "loop.png"}, folder_);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "error: I/O error 40\n");
    EXPECT_NE(run.errors.find("kurvana3-cli: I/O error 40 (Too many levels of symbolic links)\n"),
              std::string::npos)
        << run.errors;

    run = RunCliWords({"--size", "20x20", "render", "-o", "missing/a.png"}, folder_);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "error: File not found\n");
    // The text already names the failure, so no line of the program's own is added on standard
    // error.
    EXPECT_EQ(run.errors.find("kurvana3-cli: "), std::string::npos) << run.errors;
}

// --shift moves the plane as the window does: the canvas centre shows the
// point (KX * Zena, KY * Zena).
TEST_F(CliTest, ShiftMovesThePlaneForTheReadoutTheCrossingsAndThePicture) {
    // The centre is now x = 10, y = -2, and 10 - 12 = -2 puts the function on it.
    CliRun run = RunCli("--separator . --shift 10,-2 readout -f 'x-12' 1000 1000");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "10;-2 ; y=x-12\n");

    // x = 60 lies outside the -50 to 50 of the unshifted canvas, so the crossing is found only if
    // the sampled range moves along.
    run = RunCli("--separator . --shift=60,60 crossings x 60");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "60 ; 60\t1000,1000\nstatus: \n");

    const std::string picture = Path("shift.png");
    run = RunCli("--shift 10,0 render -f 'x^2;clRed' -o " + picture);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    QImage image(QString::fromStdString(picture));
    ASSERT_EQ(image.size(), QSize(2000, 2000));
    // x = 0 falls on column 1000 - 10 * 20 = 800 and x = 5 on 900, where y = 25 is row 1000 - 25 *
    // 20 = 500.
    EXPECT_EQ(image.pixelColor(800, 1000), QColor(Qt::red)) << "the vertex, x = 0";
    EXPECT_EQ(image.pixelColor(900, 500), QColor(Qt::red)) << "x = 5";
    // Without the shift this pixel would be x = 5, y = 25, a point of the curve.
    EXPECT_NE(image.pixelColor(1100, 500), QColor(Qt::red)) << "x = 15 lies far above";
    EXPECT_EQ(image.pixelColor(800, 3), QColor(Qt::black)) << "the y axis where x = 0 falls";
    EXPECT_NE(image.pixelColor(1000, 3), QColor(Qt::black)) << "the centre is a grid line";
}

TEST_F(CliTest, AShiftThatIsNotTwoIntegersOrPastTheLimitIsAWrongArgument) {
    // The limit is in pixels and so depends on the scale: 50000001 * 20 is 1000000020 and 1000001
    // * 1000 is 1000001000, both past 1000000000. The others lack a number, have one too many, or
    // give the option to a command that does not take it.
    for (const char* arguments :
         {"--shift 10 readout 1000 1000", "--shift 1,2,3 readout 1 1", "--shift a,b crossings x x",
          "--shift , readout 1 1", "--shift 50000001,0 readout 1 1",
          "--edin 1000 --shift 0,-1000001 render -o a.png", "--shift 1,1 eval x 1",
          "readout 1 1 --shift"}) {
        EXPECT_EQ(RunCli(arguments).exitCode, 2) << arguments;
    }
    CliRun run = RunCli("--shift 50000001,0 readout 1 1", true);
    EXPECT_NE(run.output.find("дальше чем на 1000000000 пикселей"), std::string::npos)
        << run.output;
    // Exactly 50000000 * 20 = 1000000000 is still allowed; 0x2FAF080 is 50000000 in hexadecimal.
    run = RunCli("--separator . --shift 50000000,-0x2FAF080 readout 1000 1000");
    EXPECT_EQ(run.exitCode, 0) << "at the limit";
    EXPECT_EQ(run.output, "50000000;-50000000\n");
}

}  // namespace
