// The pointer over the picture: the coordinate readout with the functions
// passing through the pointer's pixel, and the dragged selection frame. The
// window forwards the picture's events here; for a left-button release
// inside the picture it calls Image1Click before Image1MouseUp.
#pragma once

#include <cstdint>
#include <string>

#include "raster/selection_frame.h"
#include "view/formula.h"
#include "view/plot_view.h"

namespace kurvana {

class PointerHandler {
public:
    explicit PointerHandler(PlotView& plot) : plot_(plot) {}

    // Shows the pointer's coordinates and, with a non-empty list, the
    // functions whose row at the pointer's column is the pointer's row. A
    // function that cannot be evaluated or mapped there is left out; nothing
    // here raises.
    void Image1MouseMove(std::int32_t x, std::int32_t y);
    void ShowValuesAtPointer(std::int32_t x, std::int32_t y, const std::string& coordinates);
    // The pointer on the window's bare background: "Готово" replaces a
    // readout, and only a readout.
    void FormMouseMove();

    void Image1MouseDown(std::int32_t x, std::int32_t y);
    // Draws the red dotted frame (gaps white) and records the selection.
    void Image1MouseUp(std::int32_t x, std::int32_t y);
    // Redraws the picture without progress messages; the selection ends.
    void Image1Click();

    // "x;y" in function units, rounded to hundredths.
    std::string CoordinateText(std::int32_t x, std::int32_t y) const;

    bool PointerReadout = false;
    SelectionFrame Selection;

private:
    PlotView& plot_;
    FormulaCache formulas_;  // the listed formulas, compiled once
};

}  // namespace kurvana
