// The commands of the options page: the unit segment and the division value
// (from the texts of their edit fields), the grid line style and the grid
// colour. Each stores the value, redraws the plane and every listed curve,
// and reports in the status line.
#pragma once

#include <string>

#include "ports/dialog_port.h"
#include "raster/colors.h"
#include "view/plot_view.h"

namespace kurvana {

// Why a zero scale is refused (Windows-1251): a zero unit segment or division
// value would leave no picture to draw.
const std::string& ZeroEdinMessage();
const std::string& ZeroZenaMessage();

// Edin := the integer of the text (ConvertError passes to the caller with
// Edin unchanged), then the status and the redraw. A zero is refused with
// ZeroEdinMessage in an information box and changes nothing; a negative
// value mirrors the view.
void EdinRefreshClick(PlotView& plot, DialogPort& dialogs, const std::string& edinText);
// Zena := the integer of the text, then the status and the redraw; a zero is
// refused with ZeroZenaMessage.
void ZenaRefreshClick(PlotView& plot, DialogPort& dialogs, const std::string& zenaText);

// The grid style options (codes 1, 2 and 4). They do nothing until start-up
// has finished (formReady false), since start-up marks the stored option.
void style1Click(PlotView& plot, bool formReady);
void style2Click(PlotView& plot, bool formReady);
void style4Click(PlotView& plot, bool formReady);

// PoleColor := color, the redraw, then the status with the colour's name.
void GridColorChange(PlotView& plot, Color color);

}  // namespace kurvana
