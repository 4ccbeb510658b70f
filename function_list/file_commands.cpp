#include <algorithm>
#include <span>

#include "files/extended_name.h"
#include "function_list/function_commands.h"
#include "function_list/function_file.h"
#include "text/codepage.h"

namespace kurvana {

QString SaveFilter() {
    return QStringLiteral("Файлы данных функций (*.fif)");
}
QString OpenFilter() {
    return QStringLiteral("Файл данных функций (*.fif)");
}

std::optional<QString> SaveFunctionFile(const FunctionCommandPorts& ports) {
    if (ports.table.FuncCount == 0) {
        ports.dialogs.ShowInformation(ToCp1251("Нечего сохранять"));
        return std::nullopt;
    }
    FileDialogRequest request;
    request.filters = QStringList{SaveFilter()};
    request.confirmOverwrite = true;
    const std::optional<FileChoice> choice = ports.dialogs.ChooseSaveFile(request);
    if (!choice) {
        return std::nullopt;
    }
    const QString path = FunctionFileName(choice->path);
    if (!ConfirmReplacingExtendedName(
            ports.dialogs, choice->path, path, [](const std::string& name) {
                return ToCp1251("Файл ") + name + ToCp1251(" уже существует. Заменить его?");
            })) {
        return std::nullopt;
    }
    const int count = std::clamp(ports.table.FuncCount, 0, kFunctionCapacity);
    WriteFunctionFile(path, std::span<const TFuncRec>(ports.table.Functions.data(),
                                                      static_cast<std::size_t>(count)));
    ports.status.ShowStatus(ToCp1251("Файл сохранен"));
    return path;
}

std::optional<QString> OpenFunctionFile(const FunctionCommandPorts& ports) {
    FileDialogRequest request;
    request.filters = QStringList{OpenFilter()};
    request.mustExist = true;
    const std::optional<FileChoice> choice = ports.dialogs.ChooseOpenFile(request);
    if (!choice) {
        return std::nullopt;
    }
    FunctionFileReader reader(choice->path);
    const auto readLoop = [&] {
        const FunctionFileReader::ReadResult result = reader.ReadInto(ports.table, ports.list);
        if (result.notRead > 0) {
            ports.dialogs.ShowInformation(
                ToCp1251("В файле больше функций, чем помещается в список: загружено ") +
                std::to_string(result.loaded) + ".");
        }
    };

    bool read = true;
    if (ports.table.FuncCount != 0) {
        switch (ports.dialogs.AskYesNoCancel(ToCp1251("Оставить предыдущие функции?"))) {
            case Answer::Yes:
                readLoop();
                ports.plot.DrawAllFunctions(false);
                ports.status.ShowStatus(ToCp1251("Данные из файла добавлены"));
                break;
            case Answer::No:
                for (int k = ports.table.FuncCount - 1; k >= 0; --k) {
                    DeleteFunction(ports.table, ports.list, ports.status, k);
                }
                ports.table.FuncCount = 0;
                readLoop();
                ports.plot.DrawAxes();
                ports.plot.DrawAllFunctions(false);
                ports.status.ShowStatus(ToCp1251("Данные из файла загружены"));
                break;
            case Answer::Cancel:
                read = false;
                break;
        }
    }
    if (ports.table.FuncCount == 0) {
        readLoop();
        ports.plot.DrawAllFunctions(false);
        ports.status.ShowStatus(ToCp1251("Данные из файла загружены"));
    }
    reader.Close();
    return read ? std::optional<QString>(choice->path) : std::nullopt;
}

}  // namespace kurvana
