// kurvana3-cli: the plotter's work without a window. A thin front over the
// program's libraries: the same engine, canvas, crossing search, readout and
// files as the window, with the results printed in fixed formats.
#include <charconv>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QString>

#include "cli/cli_arguments.h"
#include "cli/command_line_curves.h"
#include "cli/console_ports.h"
#include "cli/font_warm_up.h"
#include "cli/render_legend.h"
#include "cli/study_commands.h"
#include "cli/typed_refusals.h"
#include "crossings/crossing_search.h"
#include "engine/solver.h"
#include "files/io_error.h"
#include "files/native_path.h"
#include "function_list/function_commands.h"
#include "function_list/function_table.h"
#include "output/picture_output.h"
#include "output/scaled_picture.h"
#include "raster/colors.h"
#include "settings/settings_file.h"
#include "text/codepage.h"
#include "text/integer_text.h"
#include "text/locale_separator.h"
#include "view/grid_settings.h"
#include "view/plot_view.h"
#include "view/pointer.h"

namespace {

using namespace kurvana;
using kurvana::cli::Arguments;
using kurvana::cli::ConsoleDialogs;
using kurvana::cli::ConsoleList;
using kurvana::cli::PrintingStatus;
using kurvana::cli::PrintLine;

constexpr int kDone = 0;
constexpr int kFailure = 1;
constexpr int kWrongArguments = 2;

int UsageError(const std::string& message) {
    std::cerr << "kurvana3-cli: " << message << "\n\n" << cli::UsageText();
    return kWrongArguments;
}

// A failure the window would show in its error report. A bare error number
// gets the system's description beside it, on standard error.
int Failure(const std::exception& error) {
    const std::string message = error.what();
    PrintLine("error: " + message);
    if (const std::string described = WithSystemDescription(message); described != message) {
        std::cerr << "kurvana3-cli: " << described << '\n';
    }
    return kFailure;
}

// The value with 21 significant digits, as printf("%.21Lg") in the C locale.
std::string FullDigits(long double value) {
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 21);
    return std::string(buffer, result.ptr);
}

int Eval(const Arguments& arguments) {
    const solver::Formula formula = solver::CompileFormula(arguments.operands.front());
    std::vector<long double> values;
    for (std::size_t i = 1; i < arguments.operands.size(); ++i) {
        auto value = solver::ReadNumber(arguments.operands[i]);
        if (!value) {
            return UsageError("не число: " + Cp1251ToUtf8(arguments.operands[i]));
        }
        values.push_back(*value);
    }
    PrintLine("prepared: " + formula.prepared());
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string line = arguments.operands[i + 1] + " -> ";
        const solver::Result<long double> y = formula.TryEvaluate(values[i]);
        if (y.HasValue()) {
            line += solver::WriteNumber(y.value) + " [" + FullDigits(y.value) + "]";
        } else {
            line += solver::StatusMessage(y.status);
        }
        PrintLine(line);
    }
    return kDone;
}

// The program's state for one command: view, grid, table and the plot view
// over them, with the canvas set up as at start-up.
struct Session {
    ViewState view;
    GridSettings grid;
    FunctionTable table;
    PrintingStatus status;
    ConsoleList list;
    ConsoleDialogs dialogs;
    std::unique_ptr<PlotView> plot;

    Session(const Arguments& arguments, bool printStatus) : status(printStatus) {
        // The parser has refused every value the view cannot work with, so
        // nothing gives way here.
        ApplySettings(arguments.settings, view, grid);
        view.ShiftX = arguments.shiftX;
        view.ShiftY = arguments.shiftY;
        plot = std::make_unique<PlotView>(view, grid, table, status);
    }

    FunctionCommandPorts Ports() { return {table, list, status, dialogs, *plot}; }
};

// A stored point coordinate, a whole number, as integer text. A row may be
// as large as 2^63 once stored as a double, beyond what a 64-bit integer
// holds, so the double is written as it is.
std::string WholeNumberText(double value) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

class CollectedLines : public CrossingLines {
public:
    void AppendCrossingLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

int Crossings(const Arguments& arguments) {
    // Digits glued to x search nothing; each refusal is said.
    const bool firstRefused = cli::RefuseForSearch(arguments.operands[0]);
    if (cli::RefuseForSearch(arguments.operands[1]) || firstRefused) {
        return kFailure;
    }
    Session session(arguments, false);
    CrossingsState state;
    CollectedLines lines;
    auto print = [&]() {
        for (std::size_t k = 0; k < lines.lines.size(); ++k) {
            const TCrossingPoint& point = state.CrossingPoints[k];
            PrintLine(lines.lines[k] + "\t" + WholeNumberText(point.X) + "," +
                      WholeNumberText(point.Y));
        }
    };
    try {
        FindCrossings(state, session.view, session.status, lines, arguments.operands[0],
                      arguments.operands[1]);
    } catch (const std::exception& error) {
        print();
        return Failure(error);
    }
    print();
    PrintLine("status: " + session.status.last);
    return kDone;
}

int Readout(const Arguments& arguments) {
    auto column = TryStrToInt(arguments.operands[0]);
    auto row = TryStrToInt(arguments.operands[1]);
    if (!column || !row) {
        return UsageError("столбец и строка должны быть целыми числами");
    }
    Session session(arguments, false);
    try {
        session.plot->SetupCanvas(session.view.PoleHeight, session.view.PoleWidth);
    } catch (const std::exception& error) {
        // The empty plane is not needed for the readout; only the origin is.
        (void)error;
    }
    for (const auto& function : arguments.functions) {
        if (!AddFunction(session.table, session.list, "function", function.expression, clBlack,
                         1)) {
            PrintLine(TableFullMessage());
            break;
        }
    }
    PointerHandler pointer(*session.plot);
    try {
        pointer.PointerMoved(*column, *row);
    } catch (const std::exception& error) {
        // A move that failed before its first text shows nothing.
        if (session.status.shown) {
            PrintLine(session.status.last);
        }
        return Failure(error);
    }
    PrintLine(session.status.last);
    return kDone;
}

// The paths of the command line reach the file system as the bytes given, or
// are refused ("Invalid filename") before anything is read or written.
std::optional<QString> CommandLinePath(const std::optional<std::string>& bytes) {
    if (!bytes) {
        return std::nullopt;
    }
    return PathFromNativeBytesOrRefuse(*bytes);
}

int Render(const Arguments& arguments) {
    const QString outputPath = *CommandLinePath(arguments.output);
    const std::optional<QString> fifInput = CommandLinePath(arguments.fifInput);
    const std::optional<QString> fifOutput = CommandLinePath(arguments.fifOutput);
    const std::optional<PictureFormat> format = PictureFormatOfName(outputPath);
    if (!format) {
        return UsageError("имя изображения должно оканчиваться на " + PictureExtensionsText());
    }
    if (arguments.scale != 1 && *format != PictureFormat::Png) {
        return UsageError("масштаб (--scale) бывает только у изображения .png");
    }
    std::vector<TypedFunction> functions;
    try {
        for (const auto& function : arguments.functions) {
            Color color = function.color ? TextToColor(*function.color) : clBlack;
            functions.push_back({function.expression, function.width.value_or("1"), color});
        }
    } catch (const std::exception& error) {
        return UsageError(Cp1251ToUtf8(error.what()));
    }
    std::optional<Color> gridColor;
    if (arguments.gridColor) {
        try {
            gridColor = TextToColor(*arguments.gridColor);
        } catch (const std::exception& error) {
            return UsageError(Cp1251ToUtf8(error.what()));
        }
    }

    Session session(arguments, true);
    // A refused file or expression leaves the rest to be built, and the
    // command fails at its end.
    bool refused = false;
    if (gridColor) {
        session.grid.PoleColor = *gridColor;
    }
    try {
        // The picture only goes to a file: its raster is made where needed.
        session.plot->SetupCanvas(
            session.view.PoleHeight, session.view.PoleWidth,
            cli::RasterMakingFor(*format, session.view.PoleWidth, session.view.PoleHeight,
                                 arguments.legend, arguments.scale));
        if (fifInput) {
            session.dialogs.openChoice = *fifInput;
            // What is wrong with the file goes to standard error.
            session.dialogs.boxesToStandardError = true;
            refused = !OpenFunctionFile(session.Ports());
            session.dialogs.boxesToStandardError = false;
        }
        refused = cli::PlotCommandLineCurves(session.Ports(), functions) || refused;
        if (fifOutput) {
            session.dialogs.saveChoice = *fifOutput;
            SaveFunctionFile(session.Ports());
        }
        const PictureContent content =
            cli::WriteRenderedPicture(session.plot->GetCanvas(), session.table, arguments.legend,
                                      outputPath, *format, arguments.scale);
        if (content == PictureContent::PixelsInVectorFile) {
            PrintLine(PixelsInVectorFileText());
        }
        if (content == PictureContent::MagnifiedPixels) {
            PrintLine(MagnifiedPixelsText());
        }
    } catch (const std::exception& error) {
        return Failure(error);
    }
    PrintLine("functions: " + std::to_string(session.table.FuncCount));
    return refused ? kFailure : kDone;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    cli::ParseResult parsed = cli::ParseArguments(words);
    if (!parsed.arguments) {
        return UsageError(parsed.error);
    }
    const Arguments& arguments = *parsed.arguments;
    if (arguments.command == cli::Command::Help) {
        std::cout << cli::UsageText();
        return kDone;
    }

    const char separator = arguments.separator.value_or(SystemDecimalSeparator());
    solver::SetDecimalSeparator(separator);

    if (arguments.command == cli::Command::Eval) {
        try {
            return Eval(arguments);
        } catch (const std::exception& error) {
            return Failure(error);
        }
    }
    if (arguments.command == cli::Command::Derive || arguments.command == cli::Command::Analyse ||
        arguments.command == cli::Command::Table) {
        try {
            return arguments.command == cli::Command::Derive    ? cli::Derive(arguments)
                   : arguments.command == cli::Command::Analyse ? cli::Analyse(arguments)
                                                                : cli::Table(arguments);
        } catch (const std::exception& error) {
            return Failure(error);
        }
    }

    if (arguments.command == cli::Command::Crossings) {
        try {
            return Crossings(arguments);
        } catch (const std::exception& error) {
            return Failure(error);
        }
    }

    // The canvas writes its labels with Qt's fonts, which need a GUI
    // application (offscreen: no window is ever shown).
    cli::FontWarmUp fonts;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    fonts.Wait();
    // The application object sets the C library's locale; the separator
    // stays the one chosen above.
    solver::SetDecimalSeparator(separator);

    try {
        if (arguments.command == cli::Command::Readout) {
            return Readout(arguments);
        }
        return Render(arguments);
    } catch (const std::exception& error) {
        return Failure(error);
    }
}
