// The pointer over the picture: the coordinate readout with the functions
// passing through the pointer's pixel, and the dragged selection frame. The
// window forwards the picture's events here; for a left-button release
// inside the picture (a click) it calls DropSelection before FinishSelection.
#pragma once

#include <cstdint>
#include <string>

#include "view/formula_cache.h"
#include "view/plot_view.h"

namespace kurvana {

// Canvas pixels, possibly outside the canvas. After a release X1 <= X2 and
// Y1 <= Y2 (left, right, top, bottom); before it X1, Y1 is the press corner.
struct SelectionRect {
    std::int32_t X1 = 0;
    std::int32_t X2 = 0;
    std::int32_t Y1 = 0;
    std::int32_t Y2 = 0;
};

class PointerHandler {
public:
    explicit PointerHandler(PlotView& plot) : plot_(plot) {}

    // Shows the pointer's coordinates and, with a non-empty list, the shown
    // functions whose row at the pointer's column is the pointer's row. A
    // function that cannot be evaluated or mapped there is left out; nothing
    // here raises.
    void PointerMoved(std::int32_t x, std::int32_t y);
    void ShowValuesAtPointer(std::int32_t x, std::int32_t y, const std::string& coordinates);
    // The pointer on the window's bare background: "Готово" replaces a
    // readout, and only a readout.
    void PointerOnBackground();

    // The press: the corner the frame is dragged from.
    void StartSelection(std::int32_t x, std::int32_t y);
    // The release at the opposite corner: draws the red dotted frame (gaps white) and records the
    // selection.
    void FinishSelection(std::int32_t x, std::int32_t y);
    // Redraws the picture without progress messages; the selection ends.
    void DropSelection();

    // "x;y" in function units, rounded to hundredths.
    std::string CoordinateText(std::int32_t x, std::int32_t y) const;

    bool PointerReadout = false;
    SelectionRect Selection;
    bool SelectionActive = false;

private:
    PlotView& plot_;
    FormulaCache formulas_;  // the listed formulas, compiled once
};

}  // namespace kurvana
