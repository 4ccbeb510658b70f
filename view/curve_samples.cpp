#include "view/curve_samples.h"

#include <cmath>

namespace kurvana {

SampleGrid::SampleGrid(const ViewState& view) {
    for (int k = 0; k < kSampleCount; ++k) {
        // The band's column CenterX + kFirstOffset + k, wherever the plane
        // has been moved: the samples are the columns shown.
        abscissa[k] = TryOffsetToValue(view, ColumnOffset(view, view.CenterX + kFirstOffset + k));
        if (abscissa[k].HasValue()) {
            column[k] = TryValueToColumn(view, abscissa[k].value);
        }
    }
}

bool IsJoined(const ViewState& view, long double y1, long double y2) {
    const long double a = static_cast<long double>(view.Edin) * y1;
    const long double b = static_cast<long double>(view.Edin) * y2;
    return std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) < 1000.0L;
}

}  // namespace kurvana
