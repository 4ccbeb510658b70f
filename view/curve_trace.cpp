/*
 * Compiles the expression, evaluates its samples in one call, then walks the steps between
 * neighbouring samples and cuts each one to the canvas grown by the margin. Consecutive steps
 * extend one shared run. A step that is not drawn, or that crosses the area's edge, closes it.
 */
#include "view/curve_trace.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

#include "engine/solver.h"
#include "view/curve_samples.h"

namespace kurvana {

namespace {

struct Area {
    long double left;
    long double top;
    long double right;
    long double bottom;
};

// Liang-Barsky: the part t0 .. t1 of the segment from a to b within the
// area; false when none of it is.
bool Clip(const Area& area, long double ax, long double ay, long double bx, long double by,
          long double& t0, long double& t1) {
    t0 = 0;
    t1 = 1;
    const long double dx = bx - ax;
    const long double dy = by - ay;
    // p is the movement towards one side and q the distance left to it, so q / p is where the line
    // crosses that side. A negative p is an entry and raises t0; a positive p is an exit and
    // lowers t1. From ax = -10 to bx = 30 with left = 0, p = -40 and q = -10 give t0 = 0.25.
    const auto keep = [&](long double p, long double q) {
        // Parallel to this side: there is no crossing to divide for, and the segment lies wholly
        // inside or outside it.
        if (p == 0) {
            return q >= 0;
        }
        const long double t = q / p;
        if (p < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        return t0 <= t1;
    };
    return keep(-dx, ax - area.left) && keep(dx, area.right - ax) && keep(-dy, ay - area.top) &&
           keep(dy, area.bottom - ay);
}

}  // namespace

std::vector<TracedRun> TraceCurve(const ViewState& view, const std::string& expr, int margin) {
    std::vector<TracedRun> runs;
    std::optional<solver::Formula> formula;
    try {
        formula.emplace(solver::CompileFormula(expr));
    } catch (const solver::Error&) {
        return runs;
    } catch (const solver::ArithmeticError&) {
        return runs;
    }
    const auto grid = std::make_unique<SampleGrid>(view);
    const auto trace = std::make_unique<CurveTrace>();
    std::atomic<int> evaluated{0};
    EvaluateSamples(*formula, view, *grid, *trace, 0, kSampleCount, evaluated, [] { return true; });

    // Widened before the arithmetic, so a large margin cannot overflow int.
    const Area area{-static_cast<long double>(margin), -static_cast<long double>(margin),
                    static_cast<long double>(view.PoleWidth) + margin,
                    static_cast<long double>(view.PoleHeight) + margin};
    const auto centre = [](long double coordinate) {
        return static_cast<double>(coordinate + 0.5L);
    };
    TracedRun run;
    const auto endRun = [&] {
        if (run.size() >= 2) {
            runs.push_back(std::move(run));
        }
        // A moved-from vector has no specified content; the empty() test below needs it truly
        // empty.
        run.clear();
    };
    for (int i = 0; i < kStepCount; ++i) {
        const bool drawn = trace->joined[i] && grid->column[i].HasValue() &&
                           grid->column[i + 1].HasValue() && trace->row[i].HasValue() &&
                           trace->row[i + 1].HasValue();
        if (!drawn) {
            endRun();
            continue;
        }
        const long double ax = static_cast<long double>(grid->column[i].value);
        const long double ay = static_cast<long double>(trace->row[i].value);
        const long double bx = static_cast<long double>(grid->column[i + 1].value);
        const long double by = static_cast<long double>(trace->row[i + 1].value);
        long double t0 = 0;
        long double t1 = 1;
        if (!Clip(area, ax, ay, bx, by, t0, t1)) {
            endRun();
            continue;
        }
        if (t0 > 0) {
            endRun();
        }
        // Within a run the start is already the last point stored, so three joined steps inside
        // the area give four points.
        if (run.empty()) {
            run.push_back({centre(ax + t0 * (bx - ax)), centre(ay + t0 * (by - ay))});
        }
        run.push_back({centre(ax + t1 * (bx - ax)), centre(ay + t1 * (by - ay))});
        if (t1 < 1) {
            endRun();
        }
    }
    // A curve still inside the area at its last step has its run open here.
    endRun();
    return runs;
}

}  // namespace kurvana
