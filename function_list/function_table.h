// The function table: every successfully plotted function as a 232-byte
// record (also the function file's record), at most 257 of them, mirrored
// line by line by the visible list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "ports/status_sink.h"
#include "raster/colors.h"

namespace kurvana {

// Length-prefixed Windows-1251 text: byte 0 the count n (0..100), bytes 1..n
// the characters; the bytes after them carry no meaning.
using RecordText = std::array<std::uint8_t, 101>;

struct TFuncRec {
    RecordText Name;            // "function" in every entry the build command makes
    RecordText Expr;            // the expression as typed, at most 100 characters
    std::uint8_t Padding[2];    // never interpreted
    std::int32_t Color;         // 0x00BBGGRR for plain colours
    std::int32_t Width;         // pen width in pixels
    std::uint8_t Reserved[20];  // moves only with whole-record copies
};

static_assert(sizeof(TFuncRec) == 232);
static_assert(offsetof(TFuncRec, Name) == 0);
static_assert(offsetof(TFuncRec, Expr) == 101);
static_assert(offsetof(TFuncRec, Padding) == 202);
static_assert(offsetof(TFuncRec, Color) == 204);
static_assert(offsetof(TFuncRec, Width) == 208);
static_assert(offsetof(TFuncRec, Reserved) == 212);

// The text of a record field; a count byte above 100 reads as 100 characters.
std::string GetRecordText(const RecordText& field);
// Stores the first 100 characters of text; the tail bytes stay as they are.
void SetRecordText(RecordText& field, const std::string& text);

constexpr int kFunctionCapacity = 257;

// The visible list box that mirrors the table: line i belongs to entry i.
class ListMirror {
public:
    virtual ~ListMirror() = default;
    virtual void AppendLine(const std::string& line) = 0;  // Windows-1251
    virtual void RemoveLine(int index) = 0;
    virtual std::optional<int> SelectedIndex() const = 0;  // nullopt: none selected
};

struct FunctionTable {
    std::array<TFuncRec, kFunctionCapacity> Functions{};  // all zero at start
    std::int32_t FuncCount = 0;
    // Entries the user has hidden: kept and saved, but left out of the
    // picture, the pointer readout and the crossing selectors. Beside the
    // records, never in them, so the function file does not hold it. Every
    // entry is shown when it joins the table.
    std::array<bool, kFunctionCapacity> Hidden{};
};

// The information box text when the table is full.
std::string TableFullMessage();

// Appends an entry at index FuncCount, shown, and its line "y=" + expr (the
// whole text). Returns false and changes nothing when the table is full.
bool AddFunction(FunctionTable& table, ListMirror& list, const std::string& name,
                 const std::string& expr, Color color, std::int32_t width);

// Removes entry index and its line, closing the gap, and reports
// "функция <Expr> удалена". No redraw. Name, Expr, Color and Width move down;
// the padding and Reserved bytes stay with their slot; the slot that was last
// keeps its Color and Width with empty texts. Whether an entry is hidden
// moves with it. An index outside
// 0..FuncCount-1 throws std::out_of_range and changes nothing.
void DeleteFunction(FunctionTable& table, ListMirror& list, StatusSink& status, int index);

// One curve of a batch the plot draws.
struct CurveRequest {
    std::string expr;
    Color color;
    std::int32_t width;
};

// What the list commands and the file commands need of the plot view; the
// view implements it.
class PlotPort {
public:
    virtual ~PlotPort() = default;
    // Plots one expression; true when at least one step completed.
    virtual bool DrawFunction(const std::string& expr, Color color, std::int32_t width,
                              bool report) = 0;
    // Plots the curves in order with what DrawFunction gives for each, and
    // calls drawn(k, result) once curve k is drawn, before the next curve is
    // drawn. A failure that DrawFunction lets through, or one of drawn, ends
    // the batch at that curve and reaches the caller. This form draws them
    // one after another; a plot may evaluate them together.
    virtual void DrawFunctions(std::span<const CurveRequest> curves, bool report,
                               const std::function<void(int, bool)>& drawn) {
        for (std::size_t k = 0; k < curves.size(); ++k) {
            const CurveRequest& curve = curves[k];
            drawn(static_cast<int>(k), DrawFunction(curve.expr, curve.color, curve.width, report));
        }
    }
    // Clears the canvas to the empty plane.
    virtual void DrawAxes() = 0;
    // Plots every table entry over the current picture.
    virtual void DrawAllFunctions(bool report) = 0;
};

}  // namespace kurvana
