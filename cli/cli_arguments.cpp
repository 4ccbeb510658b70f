#include "cli/cli_arguments.h"

#include <string_view>

#include "text/codepage.h"
#include "text/errors.h"
#include "text/integer_text.h"
#include "view/grid_settings.h"
#include "view/options.h"
#include "view/view_state.h"

namespace kurvana::cli {
namespace {

bool IsCommand(std::string_view word) {
    return word == "eval" || word == "crossings" || word == "readout" || word == "render";
}

// "WxH" with both sides read by the integer conversion; the split is tried at
// every "x" so hexadecimal sides such as "0x100x0x80" still read.
bool ParseSize(const std::string& text, std::int32_t& width, std::int32_t& height) {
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

// The text of an -f option: the expression alone, or, with a style (render),
// "EXPRESSION[;COLOUR[;WIDTH]]".
FunctionArgument SplitFunction(const std::string& text, bool withStyle) {
    FunctionArgument function;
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
    function.color = text.substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) {
        function.width = text.substr(second + 1);
    }
    return function;
}

}  // namespace

ParseResult ParseArguments(const std::vector<std::string>& words) {
    ParseResult result;
    Arguments arguments;
    std::vector<std::string> functionTexts;  // Windows-1251, split once the command is known
    bool gridStyleGiven = false;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };

    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string word = words[i];
        if (!optionsEnded && (word == "--help" || word == "-h")) {
            arguments.command = "help";
            result.arguments = arguments;
            return result;
        }
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = word;
        std::optional<std::string> inlineValue;
        if (!optionsEnded && word.rfind("--", 0) == 0) {
            std::size_t equals = word.find('=');
            if (equals != std::string::npos) {
                name = word.substr(0, equals);
                inlineValue = word.substr(equals + 1);
            }
        }
        static const std::string_view kValued[] = {
            "--edin",       "--zena", "--size",     "--separator", "--grid-style",
            "--grid-color", "--fif",  "--save-fif", "-o",          "-f"};
        bool valued = false;
        if (!optionsEnded) {
            for (std::string_view option : kValued) {
                valued = valued || name == option;
            }
        }
        if (!optionsEnded && word == "--legend") {
            arguments.legend = true;
            continue;
        }
        if (!valued) {
            if (!optionsEnded && word.rfind("--", 0) == 0) {
                return fail("неизвестный параметр: " + word);
            }
            if (arguments.command.empty()) {
                if (!IsCommand(word)) {
                    return fail("неизвестная команда: " + word);
                }
                arguments.command = word;
            } else {
                arguments.operands.push_back(ToCp1251(word));
            }
            continue;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < words.size()) {
            value = words[++i];
        } else {
            return fail("не задано значение параметра " + name);
        }
        if (name == "--edin" || name == "--zena" || name == "--grid-style") {
            std::int32_t number;
            try {
                number = StrToInt(ToCp1251(value));
            } catch (const ConvertError& error) {
                return fail(Cp1251ToUtf8(error.what()));
            }
            if (name == "--edin") {
                if (number == 0) {
                    return fail(Cp1251ToUtf8(ZeroEdinMessage()));
                }
                arguments.settings.Edin = number;
            } else if (name == "--zena") {
                if (number == 0) {
                    return fail(Cp1251ToUtf8(ZeroZenaMessage()));
                }
                arguments.settings.Zena = number;
            } else {
                if (!GridPenStyleForCode(number)) {
                    return fail("вид сетки должен быть 1, 2 или 4");
                }
                arguments.settings.PoleStyle = number;
                gridStyleGiven = true;
            }
        } else if (name == "--size") {
            if (!ParseSize(value, arguments.settings.PoleWidth, arguments.settings.PoleHeight)) {
                return fail("размер задаётся как ШИРИНАxВЫСОТА, например 2000x2000");
            }
            if (!IsSupportedCanvasSize(arguments.settings.PoleWidth,
                                       arguments.settings.PoleHeight)) {
                return fail("недопустимый размер холста: " + value);
            }
        } else if (name == "--separator") {
            if (value != "." && value != ",") {
                return fail("разделитель должен быть \".\" или \",\"");
            }
            arguments.separator = value[0];
        } else if (name == "--grid-color") {
            arguments.gridColor = ToCp1251(value);
        } else if (name == "--fif") {
            arguments.fifInput = value;
        } else if (name == "--save-fif") {
            arguments.fifOutput = value;
        } else if (name == "-o") {
            arguments.output = value;
        } else if (name == "-f") {
            functionTexts.push_back(ToCp1251(value));
        }
    }

    if (arguments.command.empty()) {
        return fail("не задана команда");
    }
    const bool render = arguments.command == "render";
    for (const std::string& text : functionTexts) {
        arguments.functions.push_back(SplitFunction(text, render));
    }
    const std::string& command = arguments.command;
    if (command == "eval" && arguments.operands.size() < 2) {
        return fail("eval: нужно выражение и значения x");
    }
    if (command == "crossings" && arguments.operands.size() != 2) {
        return fail("crossings: нужны два выражения");
    }
    if (command == "readout" && arguments.operands.size() != 2) {
        return fail("readout: нужны столбец и строка");
    }
    if (command == "render") {
        if (!arguments.operands.empty()) {
            return fail("render: лишние аргументы");
        }
        if (!arguments.output) {
            return fail("render: не задан файл изображения (-o)");
        }
    }
    if ((command != "render") && (gridStyleGiven || arguments.gridColor || arguments.fifInput ||
                                  arguments.fifOutput || arguments.output || arguments.legend)) {
        return fail(command + ": параметры сетки и файлов есть только у render");
    }
    if ((command == "eval" || command == "crossings") && !arguments.functions.empty()) {
        return fail(command + ": параметр -f есть только у readout и render");
    }
    result.arguments = arguments;
    return result;
}

std::string UsageText() {
    return R"(Использование: kurvana3-cli КОМАНДА [ПАРАМЕТРЫ]

Команды:
  eval ВЫРАЖЕНИЕ X...
      подготовленное выражение и его значения в точках X
  crossings ВЫРАЖЕНИЕ1 ВЫРАЖЕНИЕ2
      точки пересечения двух графиков, как на странице «Пересечения»
  readout [-f ВЫРАЖЕНИЕ]... СТОЛБЕЦ СТРОКА
      строка состояния при указателе на пикселе холста (СТОЛБЕЦ, СТРОКА)
  render [--grid-style 1|2|4] [--grid-color ИМЯ] [--fif ФАЙЛ]
         [-f ВЫРАЖЕНИЕ[;ЦВЕТ[;ТОЛЩИНА]]]... [--save-fif ФАЙЛ] [--legend] -o ИЗОБРАЖЕНИЕ
      строит графики и сохраняет холст в ИЗОБРАЖЕНИЕ (.jpg, .png, .svg или .pdf);
      с --legend в левом верхнем углу — легенда построенных графиков

Общие параметры:
  --edin N          единичный отрезок в пикселях (20; не 0)
  --zena N          цена деления (1; не 0)
  --size ШxВ        размер холста (2000x2000)
  --separator . | , десятичный разделитель (по умолчанию как в системе)
  --help            эта справка

Коды завершения: 0 — готово, 1 — ошибка (после «error: »), 2 — неверные аргументы.
)";
}

}  // namespace kurvana::cli
