// The straightforward order, the oracle that the program's faster order
// must match pixel for pixel, status for status and failure for failure:
// every step of a plot prepares nothing ahead, substitutes its two
// abscissas into the prepared text and evaluates the texts afresh, one
// after the other; every sample of a crossing search evaluates its six
// values afresh in their order. Failures of the evaluator arrive as the
// exceptions of the text path.
#pragma once

#include <cstdint>
#include <string>

#include "crossings/crossing_search.h"
#include "raster/colors.h"
#include "view/plot_view.h"

namespace kurvana::testing {

// PlotView::DrawFunction, drawn on the plot view's canvas in the
// straightforward order.
bool StraightforwardDrawFunction(PlotView& plot, const std::string& expr, Color color,
                                 std::int32_t width, bool report);
// PlotView::DrawAllFunctions in the straightforward order.
void StraightforwardDrawAllFunctions(PlotView& plot, bool report);
// PlotView::RedrawList in the straightforward order.
void StraightforwardReBuildAll(PlotView& plot);

// FindCrossings in the straightforward order.
void StraightforwardFindCrossings(CrossingsState& state, const ViewState& view, StatusSink& status,
                                  CrossingLines& lines, const std::string& first,
                                  const std::string& second);

}  // namespace kurvana::testing
