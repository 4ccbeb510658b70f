// The pointer over the picture: the coordinate readout with the functions
// passing through the pointer's pixel, and the dragged selection frame. The
// window forwards the picture's events here; for a left-button release
// inside the picture (a click) it calls DropSelection before FinishSelection.
#pragma once

#include <cstdint>
#include <string>

#include "raster/selection_frame.h"
#include "view/formula_cache.h"
#include "view/plot_view.h"

namespace kurvana {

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
    SelectionFrame Selection;

private:
    PlotView& plot_;
    FormulaCache formulas_;  // the listed formulas, compiled once
};

}  // namespace kurvana
