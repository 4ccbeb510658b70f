/*
 * Saves the function table to a file the user chooses and loads such a file back, asking through
 * the dialog port. Saving settles the name and the overwrite question before it writes. Opening
 * reads and checks the file into memory first, then asks whether to keep the listed functions, and
 * only then changes table, list and picture. A cancelled dialog or a refused file therefore leaves
 * the list untouched.
 */
#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include <QFileInfo>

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

namespace {

std::string FileNameText(const QString& path) {
    return QStringToCp1251(QFileInfo(path).fileName());
}

}  // namespace

std::optional<QString> SaveFunctionFile(const FunctionCommandPorts& ports,
                                        const QString& offeredPath) {
    if (ports.table.FuncCount == 0) {
        ports.dialogs.ShowInformation(ToCp1251("Нечего сохранять"));
        return std::nullopt;
    }
    FileDialogRequest request;
    request.filters = QStringList{SaveFilter()};
    request.confirmOverwrite = true;
    request.initialPath = offeredPath;
    const std::optional<FileChoice> choice = ports.dialogs.ChooseSaveFile(request);
    if (!choice) {
        return std::nullopt;
    }
    // The dialog's own overwrite question concerned the name as chosen. Choosing "plot" writes
    // "plot.fif", a different file, so the question is put for that name too.
    const QString path = FunctionFileName(choice->path);
    if (!ConfirmReplacingExtendedName(
            ports.dialogs, choice->path, path, [](const std::string& name) {
                return ToCp1251("Файл ") + name + ToCp1251(" уже существует. Заменить его?");
            })) {
        return std::nullopt;
    }
    // Keeps the span inside the 257-record array; a negative count becomes 0 before the cast,
    // which would turn it into a huge size.
    const int count = std::clamp(ports.table.FuncCount, 0, kFunctionCapacity);
    WriteFunctionFile(path, std::span<const TFuncRec>(ports.table.Functions.data(),
                                                      static_cast<std::size_t>(count)));
    ports.status.ShowStatus(ToCp1251("Файл сохранен"));
    return path;
}

std::optional<OpenedFunctionFile> OpenFunctionFile(const FunctionCommandPorts& ports) {
    FileDialogRequest request;
    request.filters = QStringList{OpenFilter()};
    request.mustExist = true;
    const std::optional<FileChoice> choice = ports.dialogs.ChooseOpenFile(request);
    if (!choice) {
        return std::nullopt;
    }
    FunctionFileContents contents;
    {
        FunctionFileReader reader(choice->path);
        contents = reader.ReadAll();
        // Closing explicitly lets a failed close throw here, before the table is touched; the
        // destructor would ignore it.
        reader.Close();
    }
    if (!contents.functionRecords) {
        ports.dialogs.ShowError(ToCp1251("Файл «") + FileNameText(choice->path) +
                                ToCp1251("» не является файлом функций."));
        return std::nullopt;
    }

    // The file is taken once: a second read loop would find its end.
    bool taken = false;
    const auto readLoop = [&] {
        if (std::exchange(taken, true)) {
            return;
        }
        // With 250 functions listed and 10 in the file, 7 are loaded, notRead is 3 and the box
        // reports 7.
        const AppendResult result = AppendRecords(ports.table, ports.list, contents);
        if (result.notRead > 0) {
            ports.dialogs.ShowInformation(
                ToCp1251("В файле больше функций, чем помещается в список: загружено ") +
                std::to_string(result.loaded) + ".");
        }
    };

    bool appended = false;
    if (ports.table.FuncCount != 0) {
        switch (ports.dialogs.AskYesNoCancel(ToCp1251("Оставить предыдущие функции?"))) {
            case Answer::Yes:
                appended = true;
                readLoop();
                // The old curves stay on the canvas, so the axes are not redrawn.
                ports.plot.DrawAllFunctions(false);
                ports.status.ShowStatus(ToCp1251("Данные из файла добавлены"));
                break;
            case Answer::No:
                // Going from the last entry down means no deletion has to move later entries:
                // three entries go as 2, 1, 0.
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
                return std::nullopt;
        }
    }
    // Reached with a list that was empty from the start, or after Answer::No when the file held no
    // whole record. In the second case readLoop returns at once.
    if (ports.table.FuncCount == 0) {
        readLoop();
        ports.plot.DrawAllFunctions(false);
        ports.status.ShowStatus(ToCp1251("Данные из файла загружены"));
    }
    if (contents.partialBytes > 0) {
        ports.dialogs.ShowInformation(
            ToCp1251("Конец файла «") + FileNameText(choice->path) + ToCp1251("» повреждён: ") +
            std::to_string(contents.partialBytes) + ToCp1251(" байт не прочитаны."));
    }
    return OpenedFunctionFile{choice->path, appended};
}

}  // namespace kurvana
