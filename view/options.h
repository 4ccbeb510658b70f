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
// ZeroEdinMessage in an information box and changes nothing; so is, with
// ShiftLimitText in the status line, one that would take a shifted origin
// past kMaxShiftPixels. A negative value mirrors the view.
void SetEdinFromText(PlotView& plot, DialogPort& dialogs, const std::string& edinText);
// Zena := the integer of the text, then the status and the redraw; a zero is
// refused with ZeroZenaMessage.
void SetZenaFromText(PlotView& plot, DialogPort& dialogs, const std::string& zenaText);

// The grid line style of an option: code 1 solid, 2 dotted, 4 none; stores
// it, redraws and reports the style. Nothing happens until start-up has
// finished (formReady false), since start-up marks the stored option. A code
// without an option is a caller's fault: std::invalid_argument, nothing
// changed.
void SetGridStyle(PlotView& plot, std::int32_t code, bool formReady);

// PoleColor := color, the redraw, then the status with the colour's name.
void SetGridColor(PlotView& plot, Color color);

}  // namespace kurvana
