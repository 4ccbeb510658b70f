#include "view/pointer.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/solver.h"

namespace kurvana {

std::string PointerHandler::CoordinateText(std::int32_t x, std::int32_t y) const {
    const ViewState& view = plot_.View();
    const std::string xText = solver::WriteNumber(ReadoutValue(view, ColumnOffset(view, x)));
    const std::string yText = solver::WriteNumber(ReadoutValue(view, RowOffset(view, y)));
    return xText + ";" + yText;
}

void PointerHandler::PointerMoved(std::int32_t x, std::int32_t y) {
    // A move over the picture never ends in an error box: coordinates that
    // cannot be made (no view a command allows) leave the status line as
    // it was.
    std::string coordinates;
    try {
        coordinates = CoordinateText(x, y);
    } catch (const std::exception&) {
        return;
    }
    plot_.Status().ShowStatus(coordinates);
    PointerReadout = true;
    if (plot_.Table().FuncCount != 0) {
        ShowValuesAtPointer(x, y, coordinates);
    }
}

void PointerHandler::ShowValuesAtPointer(std::int32_t x, std::int32_t y,
                                         const std::string& coordinates) {
    const ViewState& view = plot_.View();
    const FunctionTable& table = plot_.Table();
    std::string names;
    const int count = std::min<std::int32_t>(table.FuncCount, kFunctionCapacity);
    // The abscissa is the same for every function; without one, no function
    // has a value here.
    const solver::Result<double> a = TryOffsetToValue(view, ColumnOffset(view, x));
    for (int k = 0; k < count && a.HasValue(); ++k) {
        if (table.Hidden[k]) {
            continue;  // not on the picture, so not under the pointer
        }
        try {
            const std::string expr = GetRecordText(table.Functions[k].Expr);
            const solver::Result<long double> v =
                formulas_.Get(static_cast<std::size_t>(k), expr).TryEvaluate(a.value);
            if (!v.HasValue()) {
                continue;
            }
            const solver::Result<std::int64_t> row = TryValueToRow(view, v.value);
            // A value far off the canvas passes through no pixel; any other
            // row is compared as its low 32 bits, as the original did.
            if (row.HasValue() && !IsFarOff(row.value) &&
                static_cast<std::int32_t>(row.value) == y) {
                names += "; y=" + expr;
            }
        } catch (const std::exception&) {
            // A function that cannot be compiled or evaluated here (out of
            // memory) is left out silently too.
        }
    }
    plot_.Status().ShowStatus(coordinates + " " + names);
}

void PointerHandler::PointerOnBackground() {
    if (PointerReadout) {
        PointerReadout = false;
        plot_.Status().ShowStatus(ReadyText());
    }
}

void PointerHandler::StartSelection(std::int32_t x, std::int32_t y) {
    Selection.X1 = x;
    Selection.Y1 = y;
}

void PointerHandler::FinishSelection(std::int32_t x, std::int32_t y) {
    Selection.X2 = x;
    Selection.Y2 = y;
    Canvas& canvas = plot_.GetCanvas();
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(PenStyle::Dotted);
    canvas.SetPenColor(clRed);
    canvas.SetOpaqueGaps(true);
    SelectionFrame& s = Selection;
    if (s.X2 < s.X1) {
        std::swap(s.X1, s.X2);
    }
    if (s.Y2 < s.Y1) {
        std::swap(s.Y1, s.Y2);
    }
    canvas.MoveTo(s.X1, s.Y1);
    canvas.LineTo(s.X2, s.Y1);
    canvas.LineTo(s.X2, s.Y2);
    canvas.LineTo(s.X1, s.Y2);
    canvas.LineTo(s.X1, s.Y1);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetOpaqueGaps(false);
    s.active = !(s.X1 == s.X2 && s.Y1 == s.Y2);
}

void PointerHandler::DropSelection() {
    plot_.DrawAxes();
    plot_.DrawAllFunctions(false);
    Selection.active = false;
}

}  // namespace kurvana
