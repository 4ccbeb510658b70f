// The study of one function over the sampled band of the view (the samples
// of a curve, offsets -1000 ... 1001 through OffsetToValue): its zeros, its
// minima and maxima and its inflection points, found from the engine's own
// values and refined to the last digit the engine can tell apart.
//
// - A zero lies where f changes sign between two neighbouring samples, or
//   where f is exactly 0 at a sample; an extremum where f' (the symbolic
//   derivative) changes sign, − to + a minimum, + to − a maximum; an
//   inflection point where f'' changes sign. A run of samples between
//   opposite signs where f' (f'') is exactly 0, or fails while f has values
//   (a corner, as of |x| at 0), gives one point, at the run's middle sample.
// - The pole rule, the curve's jump rule: a pair of samples whose values of
//   f differ by 1000 / Edin or more is a jump, not a crossing of zero, and a
//   sample where f fails lies on no curve; either rules the pair out.
// - Each sign change is refined by bisection over the abscissas the engine
//   can tell apart (decimal_ordinals.h) until the two bracketing abscissas
//   are neighbours at 15 significant digits. An evaluation that fails on
//   the way, or two last values of f that break the jump rule, rule the
//   sign change out. The point is the one of the two where |f| (|f'|,
//   |f''|) is smaller; of two equal ones, the one of greater magnitude, as
//   the number writer rounds a half; y is f there.
// - An extremum whose value is 0 is a touching zero as well.
// - Where a derivative cannot be formed, or fails at every sample where f
//   has a value, extrema and inflection points (or inflection points alone)
//   are left out, and the status says so; zeros are still listed.
//
// Every evaluation's failure is a status of its own sample: nothing here
// raises for the function's sake.
#pragma once

#include <string>
#include <vector>

#include "analysis/study_progress.h"
#include "view/view_state.h"

namespace kurvana {

// In this order where points share an abscissa.
enum class PointKind { Zero, Minimum, Maximum, Inflection };

struct StudyPoint {
    PointKind kind = PointKind::Zero;
    long double x = 0;  // a number of at most 15 significant digits
    long double y = 0;  // f(x), as the engine gives it
};

struct StudyResult {
    std::vector<StudyPoint> points;  // ordered by x, then by kind
    std::string status;              // Windows-1251
    bool cancelled = false;          // the progress port stopped it: no points
};

// Studies text, a formula as typed. The progress port, when given, hears
// how far the study has got and may stop it.
StudyResult StudyFunction(const std::string& text, const ViewState& view,
                          StudyProgress* progress = nullptr);

// The list line of a point (Windows-1251): «Нуль: x = 3,14159265358979»,
// «Максимум: x = 1,5707963267949; y = 1», «Минимум: …», «Перегиб: …»,
// written by the number writer.
std::string StudyLine(const StudyPoint& point);

// The kind as the command line names it: zero, min, max, inflection.
const char* KindName(PointKind kind);

// "Исследование прервано" (Windows-1251).
const std::string& StudyCancelledText();

}  // namespace kurvana
