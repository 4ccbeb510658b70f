// One curve's course over the canvas as the plot draws it, for marking it
// without drawing on the canvas: the runs of joined steps, each run the
// canvas points of its consecutive samples, in the order the plot visits
// them. The samples, their failures and the jump test are the plot's own
// (curve_samples.h), so the marks lie on the very pixels of the curve.
#pragma once

#include <string>
#include <vector>

#include "view/view_state.h"

namespace kurvana {

// A point of the curve's centre line in canvas coordinates: the middle of
// the pixel the plot's pen is at.
struct TracedPoint {
    double x;
    double y;
};

using TracedRun = std::vector<TracedPoint>;

// The runs of the expression's curve at the view, cut to the canvas grown by
// margin pixels on every side (a point mapped far off becomes the point
// where its segment leaves that area). An expression that cannot be compiled
// or mapped gives the runs drawn so far; nothing here raises but for want of
// memory.
std::vector<TracedRun> TraceCurve(const ViewState& view, const std::string& expr, int margin);

}  // namespace kurvana
