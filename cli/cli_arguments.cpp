/*
 * Turns the words of a command line into either a filled Arguments or a Russian refusal, and
 * writes the usage text from the same tables. ParseArguments walks the words once, finds each
 * option's row in kOptions and calls the row's reader or flag setter, which stores into a shared
 * Reading. Checks that depend on the whole line wait until the walk is over: splitting the -f
 * texts, counting operands, refusing options foreign to the command, and limiting the shift. The
 * enumerators of Option serve as indexes into kOptions and into the record of given options, so
 * the enum and the table must keep the same order.
 */
#include "cli/cli_arguments.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

#include "text/codepage.h"
#include "text/errors.h"
#include "text/integer_text.h"
#include "view/grid_settings.h"
#include "view/options.h"
#include "view/view_state.h"

namespace kurvana::cli {
namespace {

// A refusal of the command line, UTF-8; nothing when all is well.
using Refusal = std::optional<std::string>;

// What the options' values are read into: the arguments, and the texts of
// the -f options, which are split once the command is known.
struct Reading {
    // Both members refer to locals of ParseArguments, so a Reading must not outlive that call.
    Arguments& arguments;
    std::vector<std::string>& functionTexts;  // Windows-1251
};

// Reads an option's value, as given on the command line, into the reading.
using ReadValue = Refusal (*)(const std::string& value, Reading& reading);
// Notes a flag, an option without a value, in the reading.
using SetFlag = void (*)(Reading& reading);

// The numeric values matter: RowOf and the array of given options are indexed by them. A new
// enumerator needs a row at the same position in kOptions and a larger array size there.
enum class Option {
    Edin,
    Zena,
    Size,
    Separator,
    GridStyle,
    GridColor,
    Fif,
    SaveFif,
    Output,
    Function,
    Scale,
    Shift,
    Legend,
    Help
};

// A row has either a reader or a flag setter, never both; the parser decides by which pointer is
// set whether to take a value. The --help row has neither, because the parser handles it before
// looking at these pointers.
struct OptionRow {
    Option option;
    std::string_view name;
    std::string_view alias = {};      // a second name, or none
    std::string_view valueName = {};  // as the usage text shows the value; none: a flag
    // A common option, which every command takes, has a line of its own in
    // the usage text, with this description.
    bool common = false;
    std::string_view description = {};
    // An option of some commands only: what the refusal of it elsewhere
    // calls it, and, where a command requires it, what the refusal of its
    // absence calls its value.
    std::string_view refusedAs = {};
    // Needed only for options some command marks as Required, since CheckCommand puts it into the
    // message about the absent option.
    std::string_view missingAs = {};
    ReadValue read = nullptr;  // none for a flag
    SetFlag set = nullptr;     // a flag's, but for --help
};

// How a command takes one of its own options.
enum class Presence { Optional, Repeated, Required };

// Presence steers the check for required options and the brackets and dots in the usage text. It
// doesn't limit repetition: an Optional value given twice is accepted and the later one overwrites
// the earlier.
struct OptionUse {
    Option option;
    Presence presence;
};

// Command::Help has no row, because it is reached through an option and not through a command
// word.
struct CommandRow {
    Command command;
    std::string_view name;
    // The span only points at its array, so the array must have static storage, as the constexpr
    // ones at namespace scope do.
    std::span<const OptionUse> options = {};  // its own options, in usage order
    std::string_view operands = {};           // as the usage text shows them
    // Both bounds are inclusive, so equal values demand an exact count.
    std::size_t fewestOperands = 0;
    std::size_t mostOperands = 0;
    std::string_view operandRefusal = {};
    std::string_view summary = {};  // the usage text's line under the command
    // Whether -f gives a style beside the expression.
    bool styledFunctions = false;
};

// The class library's integer conversion of a value, refused with its
// error text.
Refusal ReadInteger(const std::string& value, std::int32_t& number) {
    // StrToInt reports bad text by throwing, which is turned into a returned refusal here so that
    // parsing goes on without exceptions. The message arrives in Windows-1251 and refusals are
    // UTF-8, hence the conversion.
    try {
        number = StrToInt(ToCp1251(value));
    } catch (const ConvertError& error) {
        return Cp1251ToUtf8(error.what());
    }
    return std::nullopt;
}

// A scale: an integer other than zero, which the view could not draw with.
Refusal ReadScale(const std::string& value, std::int32_t& scale, const std::string& zeroRefusal) {
    // The number goes into a local first, so the setting keeps its former value when the text is
    // refused or is zero.
    std::int32_t number = 0;
    if (Refusal refusal = ReadInteger(value, number)) {
        return refusal;
    }
    if (number == 0) {
        return Cp1251ToUtf8(zeroRefusal);
    }
    scale = number;
    return std::nullopt;
}

// "WxH" with both sides read by the integer conversion; the split is tried at
// every "x" so hexadecimal sides such as "0x100x0x80" still read.
bool ParseSize(const std::string& text, std::int32_t& width, std::int32_t& height) {
    // The first split with two readable sides wins. For "0x100x0x80" the split at index 1 leaves
    // "100x0x80" on the right, which is no integer; the split at index 5 gives "0x100" and "0x80",
    // that is 256 by 128. Width and height are written only on success.
    for (std::size_t at = text.find_first_of("xX"); at != std::string::npos;
         at = text.find_first_of("xX", at + 1)) {
        auto w = TryStrToInt(text.substr(0, at));
        auto h = TryStrToInt(text.substr(at + 1));
        if (w && h) {
            width = *w;
            height = *h;
            return true;
        }
    }
    return false;
}

Refusal ReadEdin(const std::string& value, Reading& reading) {
    return ReadScale(value, reading.arguments.settings.Edin, ZeroEdinMessage());
}

Refusal ReadZena(const std::string& value, Reading& reading) {
    return ReadScale(value, reading.arguments.settings.Zena, ZeroZenaMessage());
}

Refusal ReadSize(const std::string& value, Reading& reading) {
    Settings& settings = reading.arguments.settings;
    // The sides are stored before the canvas limits are checked. A refused size still never
    // reaches the caller, as ParseArguments hands out its Arguments only when it succeeds.
    if (!ParseSize(value, settings.PoleWidth, settings.PoleHeight)) {
        return "размер задаётся как ШИРИНАxВЫСОТА, например 2000x2000";
    }
    if (!IsSupportedCanvasSize(settings.PoleWidth, settings.PoleHeight)) {
        return "недопустимый размер холста: " + value;
    }
    return std::nullopt;
}

Refusal ReadSeparator(const std::string& value, Reading& reading) {
    if (value != "." && value != ",") {
        return "разделитель должен быть \".\" или \",\"";
    }
    // The comparison above leaves exactly one character in the value.
    reading.arguments.separator = value[0];
    return std::nullopt;
}

Refusal ReadGridStyle(const std::string& value, Reading& reading) {
    std::int32_t number = 0;
    if (Refusal refusal = ReadInteger(value, number)) {
        return refusal;
    }
    if (!GridPenStyleForCode(number)) {
        return "вид сетки должен быть 1, 2 или 4";
    }
    // The code itself is stored, not the pen style found for it; the lookup above serves only to
    // reject unknown codes.
    reading.arguments.settings.PoleStyle = number;
    return std::nullopt;
}

Refusal ReadGridColor(const std::string& value, Reading& reading) {
    reading.arguments.gridColor = ToCp1251(value);
    return std::nullopt;
}

// Paths stay as given.
Refusal ReadFif(const std::string& value, Reading& reading) {
    reading.arguments.fifInput = value;
    return std::nullopt;
}

Refusal ReadSaveFif(const std::string& value, Reading& reading) {
    reading.arguments.fifOutput = value;
    return std::nullopt;
}

Refusal ReadOutput(const std::string& value, Reading& reading) {
    reading.arguments.output = value;
    return std::nullopt;
}

Refusal ReadFunction(const std::string& value, Reading& reading) {
    // The text is kept whole because -f may stand before the command word, and only the command
    // tells whether a semicolon starts a style. Appending lets -f be repeated, and the order given
    // is preserved.
    reading.functionTexts.push_back(ToCp1251(value));
    return std::nullopt;
}

// The scale a PNG picture is drawn again at.
Refusal ReadPictureScale(const std::string& value, Reading& reading) {
    const std::optional<std::int32_t> scale = TryStrToInt(ToCp1251(value));
    if (!scale || (*scale != 1 && *scale != 2 && *scale != 4)) {
        return "масштаб должен быть 1, 2 или 4";
    }
    reading.arguments.scale = *scale;
    return std::nullopt;
}

// "KX,KY": the origin shift in whole grid divisions, two integers, each read
// by the integer conversion.
Refusal ReadShift(const std::string& value, Reading& reading) {
    // The split is at the first comma, so "10,-3" gives 10 and -3. Without a comma both halves
    // become empty optionals and the common refusal below applies. The distance limit can't be
    // checked here, because it depends on --edin, which may come later on the line.
    const std::size_t comma = value.find(',');
    const auto x = comma == std::string::npos ? std::nullopt : TryStrToInt(value.substr(0, comma));
    const auto y = comma == std::string::npos ? std::nullopt : TryStrToInt(value.substr(comma + 1));
    if (!x || !y) {
        return "сдвиг задаётся как KX,KY в делениях сетки, например 10,-3";
    }
    reading.arguments.shiftX = *x;
    reading.arguments.shiftY = *y;
    return std::nullopt;
}

void SetLegend(Reading& reading) {
    reading.arguments.legend = true;
}

// Shared by several rows, so that these options are refused elsewhere under one collective name.
constexpr std::string_view kGridAndFiles = "параметры сетки и файлов";

// Every option, in the order of Option, which is also the order a command's
// wrong options are refused in.
constexpr std::array<OptionRow, 14> kOptions = {{
    {.option = Option::Edin,
     .name = "--edin",
     .valueName = "N",
     .common = true,
     .description = "единичный отрезок в пикселях (20; не 0)",
     .read = ReadEdin},
    {.option = Option::Zena,
     .name = "--zena",
     .valueName = "N",
     .common = true,
     .description = "цена деления (1; не 0)",
     .read = ReadZena},
    {.option = Option::Size,
     .name = "--size",
     .valueName = "ШxВ",
     .common = true,
     .description = "размер холста (2000x2000)",
     .read = ReadSize},
    {.option = Option::Separator,
     .name = "--separator",
     .valueName = ". | ,",
     .common = true,
     .description = "десятичный разделитель (по умолчанию как в системе)",
     .read = ReadSeparator},
    {.option = Option::GridStyle,
     .name = "--grid-style",
     .valueName = "1|2|4",
     .refusedAs = kGridAndFiles,
     .read = ReadGridStyle},
    {.option = Option::GridColor,
     .name = "--grid-color",
     .valueName = "ИМЯ",
     .refusedAs = kGridAndFiles,
     .read = ReadGridColor},
    {.option = Option::Fif,
     .name = "--fif",
     .valueName = "ФАЙЛ",
     .refusedAs = kGridAndFiles,
     .read = ReadFif},
    {.option = Option::SaveFif,
     .name = "--save-fif",
     .valueName = "ФАЙЛ",
     .refusedAs = kGridAndFiles,
     .read = ReadSaveFif},
    {.option = Option::Output,
     .name = "-o",
     .valueName = "ИЗОБРАЖЕНИЕ",
     .refusedAs = kGridAndFiles,
     .missingAs = "файл изображения",
     .read = ReadOutput},
    {.option = Option::Function,
     .name = "-f",
     .valueName = "ВЫРАЖЕНИЕ",
     .refusedAs = "параметр -f",
     .read = ReadFunction},
    {.option = Option::Scale,
     .name = "--scale",
     .valueName = "1|2|4",
     .refusedAs = kGridAndFiles,
     .read = ReadPictureScale},
    {.option = Option::Shift,
     .name = "--shift",
     .valueName = "KX,KY",
     .refusedAs = "параметр --shift",
     .read = ReadShift},
    {.option = Option::Legend,
     .name = "--legend",
     .refusedAs = kGridAndFiles,
     .set = SetLegend},
    {.option = Option::Help,
     .name = "--help",
     .alias = "-h",
     .common = true,
     .description = "эта справка"},
}};

// Evaluated at compile time, this catches swapped or missing rows: a row left out at the end would
// be default-initialized with option Edin, which is 0 and not its index. The loop runs over the
// table and not the enum, so an enumerator appended after Help isn't noticed unless the array size
// is raised as well.
static_assert(
    [] {
        for (std::size_t k = 0; k < kOptions.size(); ++k) {
            if (kOptions[k].option != static_cast<Option>(k)) {
                return false;
            }
        }
        return true;
    }(),
    "kOptions is indexed by Option");

// What a command with styled functions shows after -f's value name.
constexpr std::string_view kFunctionStyle = "[;ЦВЕТ[;ТОЛЩИНА]]";

constexpr OptionUse kCrossingsOptions[] = {{Option::Shift, Presence::Optional}};
constexpr OptionUse kAnalyseOptions[] = {{Option::Shift, Presence::Optional}};
constexpr OptionUse kReadoutOptions[] = {{Option::Function, Presence::Repeated},
                                         {Option::Shift, Presence::Optional}};
// The order here is the order in the usage text; the order of refusals comes from kOptions
// instead.
constexpr OptionUse kRenderOptions[] = {
    {Option::GridStyle, Presence::Optional}, {Option::GridColor, Presence::Optional},
    {Option::Fif, Presence::Optional},       {Option::Function, Presence::Repeated},
    {Option::SaveFif, Presence::Optional},   {Option::Output, Presence::Required},
    {Option::Scale, Presence::Optional},     {Option::Shift, Presence::Optional},
    {Option::Legend, Presence::Optional},
};

// As an upper bound it can't be exceeded by any operand count, so the "too many" test in
// CheckCommand never fires for such a command.
constexpr std::size_t kAnyNumber = std::numeric_limits<std::size_t>::max();

// Every command, in the order the usage text lists them.
constexpr std::array<CommandRow, 7> kCommands = {{
    {.command = Command::Eval,
     .name = "eval",
     .operands = "ВЫРАЖЕНИЕ X...",
     .fewestOperands = 2,
     .mostOperands = kAnyNumber,
     .operandRefusal = "нужно выражение и значения x",
     .summary = "подготовленное выражение и его значения в точках X"},
    {.command = Command::Crossings,
     .name = "crossings",
     .options = kCrossingsOptions,
     .operands = "ВЫРАЖЕНИЕ1 ВЫРАЖЕНИЕ2",
     .fewestOperands = 2,
     .mostOperands = 2,
     .operandRefusal = "нужны два выражения",
     .summary = "точки пересечения двух графиков, как на странице «Пересечения»"},
    {.command = Command::Readout,
     .name = "readout",
     .options = kReadoutOptions,
     .operands = "СТОЛБЕЦ СТРОКА",
     .fewestOperands = 2,
     .mostOperands = 2,
     .operandRefusal = "нужны столбец и строка",
     .summary = "строка состояния при указателе на пикселе холста (СТОЛБЕЦ, СТРОКА)"},
    {.command = Command::Derive,
     .name = "derive",
     .operands = "ВЫРАЖЕНИЕ",
     .fewestOperands = 1,
     .mostOperands = 1,
     .operandRefusal = "нужно одно выражение",
     .summary = "производная выражения, записанная на том же языке"},
    {.command = Command::Analyse,
     .name = "analyse",
     .options = kAnalyseOptions,
     .operands = "ВЫРАЖЕНИЕ",
     .fewestOperands = 1,
     .mostOperands = 1,
     .operandRefusal = "нужно одно выражение",
     .summary = "нули, минимумы, максимумы и перегибы, как на странице «Исследование»:\n"
                "      вид (zero, min, max, inflection), x и y через табуляцию"},
    {.command = Command::Table,
     .name = "table",
     .operands = "ВЫРАЖЕНИЕ ОТ ДО ШАГ",
     .fewestOperands = 4,
     .mostOperands = 4,
     .operandRefusal = "нужны выражение, начало, конец и шаг",
     .summary = "таблица значений: x и значение через табуляцию"},
    {.command = Command::Render,
     .name = "render",
     .options = kRenderOptions,
     .fewestOperands = 0,
     .mostOperands = 0,
     .operandRefusal = "лишние аргументы",
     .summary = "строит графики и сохраняет холст в ИЗОБРАЖЕНИЕ (.jpg, .png, .svg или .pdf)",
     .styledFunctions = true},
}};

// The option a word names, by its name or its alias.
const OptionRow* FindOption(std::string_view name) {
    for (const OptionRow& row : kOptions) {
        // The test for an empty alias keeps an empty word on the command line from matching the
        // first row that has no alias.
        if (name == row.name || (!row.alias.empty() && name == row.alias)) {
            return &row;
        }
    }
    return nullptr;
}

// Direct indexing, valid because the static_assert on kOptions ties each row's position to its
// enumerator.
const OptionRow& RowOf(Option option) {
    return kOptions[static_cast<std::size_t>(option)];
}

const CommandRow* FindCommand(std::string_view name) {
    for (const CommandRow& row : kCommands) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

// Null also for the common options, which stand in no command's list; a caller that refuses
// options must therefore test for common ones itself.
const OptionUse* UseOf(const CommandRow& command, Option option) {
    for (const OptionUse& use : command.options) {
        if (use.option == option) {
            return &use;
        }
    }
    return nullptr;
}

// The commands that take the option, as a refusal names them: "render",
// "readout и render".
std::string CommandsTaking(Option option) {
    std::vector<std::string_view> names;
    for (const CommandRow& command : kCommands) {
        if (UseOf(command, option) != nullptr) {
            names.push_back(command.name);
        }
    }
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0) {
            // The last name is joined with " и " and the ones before it with commas: --shift
            // yields "crossings, readout, analyse и render", following the order of kCommands.
            text += k + 1 == names.size() ? " и " : ", ";
        }
        text += names[k];
    }
    return text;
}

// The text of an -f option: the expression alone, or, with a style (render),
// "EXPRESSION[;COLOUR[;WIDTH]]".
FunctionArgument SplitFunction(const std::string& text, bool withStyle) {
    FunctionArgument function;
    // Without a style the semicolon has no special meaning, and the whole text goes on as the
    // expression.
    if (!withStyle) {
        function.expression = text;
        return function;
    }
    std::size_t first = text.find(';');
    function.expression = text.substr(0, first);
    if (first == std::string::npos) {
        return function;
    }
    std::size_t second = text.find(';', first + 1);
    // For "sin(x);red;2" the semicolons are at 6 and 10, so the colour takes 10 - 6 - 1 = 3
    // characters. An empty middle part, as in "x;;3", gives a colour that is present but empty,
    // which differs from no colour at all.
    function.color = text.substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) {
        // Takes everything after the second semicolon, further semicolons included; neither colour
        // nor width is checked at this stage.
        function.width = text.substr(second + 1);
    }
    return function;
}

// Whether the command may run with what was given: its operands, its
// required options, and no option of other commands only.
Refusal CheckCommand(const CommandRow& command, const Arguments& arguments,
                     const std::array<bool, kOptions.size()>& given) {
    // Only the first problem is reported, in a fixed order: operand count, then absent required
    // options, then options the command doesn't take.
    const std::string prefix = std::string(command.name) + ": ";
    const std::size_t operands = arguments.operands.size();
    if (operands < command.fewestOperands || operands > command.mostOperands) {
        return prefix + std::string(command.operandRefusal);
    }
    for (const OptionUse& use : command.options) {
        const OptionRow& row = RowOf(use.option);
        // For render without -o this gives "render: не задан файл изображения (-o)".
        if (use.presence == Presence::Required && !given[static_cast<std::size_t>(use.option)]) {
            return prefix + "не задан " + std::string(row.missingAs) + " (" +
                   std::string(row.name) + ")";
        }
    }
    for (const OptionRow& row : kOptions) {
        // Without the test for common options, --edin and its like would be refused everywhere,
        // since UseOf finds them in no command's list.
        if (given[static_cast<std::size_t>(row.option)] && !row.common &&
            UseOf(command, row.option) == nullptr) {
            return prefix + std::string(row.refusedAs) + " есть только у " +
                   CommandsTaking(row.option);
        }
    }
    return std::nullopt;
}

// The width of a UTF-8 text in characters.
std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (const char byte : text) {
        // Continuation bytes of UTF-8 have the form 10xxxxxx and are skipped, so each character
        // counts once: "ШxВ" is five bytes but three columns. Byte lengths would misalign the
        // Russian usage text.
        columns += (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return columns;
}

constexpr std::size_t kUsageWidth = 80;

// "  render [--grid-style 1|2|4] ...": the command, its own options and its
// operands, wrapped before a part that would pass the usage width, the
// following lines indented to the first part.
std::string CommandUsage(const CommandRow& command) {
    std::vector<std::string> parts;
    for (const OptionUse& use : command.options) {
        const OptionRow& row = RowOf(use.option);
        std::string part = std::string(row.name) + " " + std::string(row.valueName);
        if (use.option == Option::Function && command.styledFunctions) {
            part += kFunctionStyle;
        }
        // Square brackets mark what may be left out, and the dots of a repeatable option follow
        // the closing bracket, as in "[-f ВЫРАЖЕНИЕ]...".
        if (use.presence != Presence::Required) {
            part = "[" + part + "]";
        }
        if (use.presence == Presence::Repeated) {
            part += "...";
        }
        parts.push_back(part);
    }
    if (!command.operands.empty()) {
        parts.emplace_back(command.operands);
    }
    std::string text = "  " + std::string(command.name);
    // Measured while the text holds only the command name: "  render" is 8 columns, so
    // continuation lines start after 9 spaces, right under the first part.
    const std::string indent(Columns(text) + 1, ' ');
    // A byte offset into the text, not a column; the current line is cut out from here and then
    // measured in characters.
    std::size_t lineStart = 0;
    for (const std::string& part : parts) {
        // The 1 stands for the space before the part, so a line of exactly 80 columns is still
        // kept whole. A part is never broken, which means one wider than the room left after the
        // indent passes the limit on its own line.
        if (Columns(std::string_view(text).substr(lineStart)) + 1 + Columns(part) > kUsageWidth) {
            text += "\n";
            lineStart = text.size();
            text += indent + part;
        } else {
            text += " " + part;
        }
    }
    return text + "\n";
}

}  // namespace

// The result holds arguments only on the two successful paths, --help and the end of the function;
// every failure leaves them empty and sets the error. The first fault met in word order ends the
// walk, and checks of the whole line come after it.
ParseResult ParseArguments(const std::vector<std::string>& words) {
    ParseResult result;
    Arguments arguments;
    std::vector<std::string> functionTexts;
    Reading reading{arguments, functionTexts};
    // Records which options appeared, as the stored values alone can't tell an option given with
    // its default value from one not given.
    std::array<bool, kOptions.size()> given{};
    const CommandRow* command = nullptr;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };

    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!optionsEnded) {
            // Only the first "--" is dropped. A later one is an ordinary word, as is everything
            // after the first, so an operand such as "--x" can be passed this way.
            if (word == "--") {
                optionsEnded = true;
                continue;
            }
            std::string name = word;
            std::optional<std::string> inlineValue;
            // Only long options accept "=", and the split is at the first one, so a value may
            // itself contain "=". A word such as "-o=a.png" is left whole and matches no option.
            if (word.rfind("--", 0) == 0) {
                const std::size_t equals = word.find('=');
                if (equals != std::string::npos) {
                    name = word.substr(0, equals);
                    inlineValue = word.substr(equals + 1);
                }
            }
            const OptionRow* option = FindOption(name);
            // Ends the parse at once with success, so missing operands or later bad words don't
            // matter, while a fault in an earlier word has already been reported. With an attached
            // value, "--help=x" falls through to the unknown option refusal.
            if (option != nullptr && option->option == Option::Help && !inlineValue) {
                arguments.command = Command::Help;
                result.arguments = arguments;
                return result;
            }
            // A flag with an attached value, such as "--legend=1", isn't taken here; having no
            // reader either, it ends as an unknown option.
            if (option != nullptr && option->set != nullptr && !inlineValue) {
                option->set(reading);
                given[static_cast<std::size_t>(option->option)] = true;
                continue;
            }
            if (option != nullptr && option->read != nullptr) {
                std::string value;
                if (inlineValue) {
                    value = *inlineValue;
                } else if (i + 1 < words.size()) {
                    // The next word is consumed whatever it looks like, so "-f -x" reads the
                    // expression "-x", and even "--help" or "--" would be taken as a value.
                    // Advancing the index keeps it from being parsed again.
                    value = words[++i];
                } else {
                    return fail("не задано значение параметра " + name);
                }
                if (Refusal refusal = option->read(value, reading)) {
                    return fail(std::move(*refusal));
                }
                given[static_cast<std::size_t>(option->option)] = true;
                continue;
            }
            // Only words with two dashes are refused as unknown options; one with a single dash,
            // such as "-1", goes on as a command or operand.
            if (word.rfind("--", 0) == 0) {
                return fail("неизвестный параметр: " + word);
            }
        }
        // The first word that is neither an option nor an option's value must be the command, and
        // options may precede it. A word like "-x" ahead of the command is therefore refused as an
        // unknown command.
        if (command == nullptr) {
            command = FindCommand(word);
            if (command == nullptr) {
                return fail("неизвестная команда: " + word);
            }
            arguments.command = command->command;
        } else {
            arguments.operands.push_back(ToCp1251(word));
        }
    }

    if (command == nullptr) {
        return fail("не задана команда");
    }
    // Done after the walk because the command, which decides whether a style is split off, may
    // follow the -f options.
    for (const std::string& text : functionTexts) {
        arguments.functions.push_back(SplitFunction(text, command->styledFunctions));
    }
    // Must precede the shift check, so that --shift given to a command without it is refused for
    // that reason and not for its distance.
    if (Refusal refusal = CheckCommand(*command, arguments, given)) {
        return fail(std::move(*refusal));
    }
    // Checked last because the limit depends on the final --edin, wherever it stood on the line.
    // Without --shift both parts are zero.
    if (!IsShiftWithinLimit(arguments.shiftX, arguments.shiftY, arguments.settings.Edin)) {
        return fail("сдвиг " + std::to_string(arguments.shiftX) + "," +
                    std::to_string(arguments.shiftY) +
                    " уводит начало координат от середины поля дальше чем на " +
                    std::to_string(kMaxShiftPixels) + " пикселей");
    }
    result.arguments = arguments;
    return result;
}

std::string UsageText() {
    std::string text = "Использование: kurvana3-cli КОМАНДА [ПАРАМЕТРЫ]\n\nКоманды:\n";
    for (const CommandRow& command : kCommands) {
        text += CommandUsage(command);
        // The indent covers only the first line of a summary; one of several lines, like that of
        // analyse, carries its own line breaks and indents.
        text += "      " + std::string(command.summary) + "\n";
    }
    text += "\nОбщие параметры:\n";
    const auto synopsis = [](const OptionRow& row) {
        return row.valueName.empty() ? std::string(row.name)
                                     : std::string(row.name) + " " + std::string(row.valueName);
    };
    // The widest synopsis has to be known before the first line is written, hence two passes over
    // the table. "--separator . | ," takes 17 columns, which puts the descriptions at 18, and
    // "--edin N" with its 8 columns is padded by 10 spaces.
    std::size_t column = 0;
    for (const OptionRow& row : kOptions) {
        if (row.common) {
            column = std::max(column, Columns(synopsis(row)) + 1);
        }
    }
    for (const OptionRow& row : kOptions) {
        if (row.common) {
            const std::string left = synopsis(row);
            // The column exceeds every common synopsis by at least one, so the unsigned
            // subtraction can't wrap and a space always remains before the description.
            text += "  " + left + std::string(column - Columns(left), ' ') +
                    std::string(row.description) + "\n";
        }
    }
    text +=
        "\nКоды завершения: 0 — готово, 1 — ошибка (после «error: »), 2 — неверные "
        "аргументы.\n";
    return text;
}

}  // namespace kurvana::cli
