// The commands that change the function list: build, delete the selected
// function, save and open the function file. They work against ports, so the
// window only reads its controls and passes them in. Errors they do not handle
// (ConvertError of the width, InOutError of a file, what plotting lets
// through) pass to the caller, which shows the application error report.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include <QString>

#include "function_list/function_table.h"
#include "ports/dialog_port.h"
#include "ports/status_sink.h"
#include "raster/colors.h"

namespace kurvana {

struct FunctionCommandPorts {
    FunctionTable& table;
    ListMirror& list;
    StatusSink& status;
    DialogPort& dialogs;
    PlotPort& plot;
};

// "Построить график": checks the input line and the width text (1..20 after
// the class library's integer conversion), plots the text and lists it when
// at least one point was drawn. A text longer than its record or with digits
// glued to x (BuildRefusal), and a full table, are refused in an information
// box before anything is drawn.
void PlotTypedFunction(const FunctionCommandPorts& ports, const std::string& inputText,
                       const std::string& widthText, Color color);

// A text for "Построить график" with its width text and colour.
struct TypedFunction {
    std::string inputText;
    std::string widthText;
    Color color;
};

// A refusal a caller makes of some texts before the build's own checks, at
// each text's turn: find says whether it refuses a text and does nothing
// else; show says so.
struct EarlyRefusal {
    std::function<std::optional<std::string>(const std::string&)> find;
    std::function<void(const std::string&)> show;
};

// "Построить график" for each text in turn: every check, status text, box,
// list line and curve, in the order PlotTypedFunction gives them called once
// per text, with early's refusal (when given) made first at each turn. The
// curves that pass their checks are drawn as batches
// (PlotPort::DrawFunctions), each of at most as many curves as the table
// has free slots, so no curve of a batch meets a full table. What
// PlotTypedFunction would raise for a text is raised at its turn, and no
// later text is looked at. Returns how many texts early refused.
int PlotTypedFunctions(const FunctionCommandPorts& ports, std::span<const TypedFunction> functions,
                       const EarlyRefusal& early = {});

// "Удалить выделенную": removes the selected function and redraws the rest.
void DeleteSelectedFunction(const FunctionCommandPorts& ports);

// "Сохранить": writes the listed functions to a function file of the user's
// choice; the dialog offers offeredPath, the file the list came from or went
// to last, when there is one. Returns the path written, nullopt when nothing
// was.
std::optional<QString> SaveFunctionFile(const FunctionCommandPorts& ports,
                                        const QString& offeredPath = QString());

// A function file that «Открыть» loaded.
struct OpenedFunctionFile {
    QString path;
    bool appended = false;  // its functions joined the ones listed before
    friend bool operator==(const OpenedFunctionFile&, const OpenedFunctionFile&) = default;
};

// "Открыть": appends a function file to the list or replaces the list with
// it, as the user answers, and redraws. The file's whole records are read
// and checked before anything is asked or changed: a file holding a record
// that is not a function's is refused in a box, and a failure to read it
// leaves the list as it was. At most the free slots are loaded; a partial
// record at the end is left unread, and a box says so after the load.
// Returns the file loaded, nullopt when the user chose no file or cancelled,
// or the file was refused.
std::optional<OpenedFunctionFile> OpenFunctionFile(const FunctionCommandPorts& ports);

// The dialog filters, in the Qt form.
QString SaveFilter();
QString OpenFilter();

}  // namespace kurvana
