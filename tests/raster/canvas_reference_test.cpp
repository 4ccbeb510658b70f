// The canvas against the rasteriser it replaced (ReferenceRaster): wide pens
// by precomputed cap spans, 1-pixel lines through their fast path and
// segments that reach far off the raster give the same pixels, on random
// polylines of every kind a picture is made of.
//
// Segments with an end between 2^30 and 2^31 away are drawn exactly now,
// where the view used to cut them to the box of +-2^30 first; the view's
// curves never draw such a segment where it shows, since a joined step
// rises less than 1000 pixels, so both its ends lie beyond 2^30 - 1000.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <sstream>

#include "raster/canvas.h"
#include "tests/engine/extended_values.h"
#include "tests/oracles/reference_raster.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

using Random = std::mt19937_64;

std::int64_t Uniform(Random& random, std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
}

struct Point {
    std::int64_t x;
    std::int64_t y;
};

struct PolylineCase {
    const char* name;
    // The next point of a polyline on a raster of the given size, after the
    // point before it.
    std::function<Point(Random&, int size, Point previous)> next;
    // Whether the reference draws through the view's 64-bit pen (segments
    // beyond the 32-bit range) or the canvas's own 32-bit pen.
    bool viewPen;
    int widestPen;
    int rasterWidth = 0;  // 0: a square raster of the random size
};

// A curve's step: one column on, any rise.
Point CurveStep(Random& random, int size, Point previous, std::int64_t rise) {
    const std::int64_t column = previous.x >= size + 5 ? -5 : previous.x + 1;
    return {column, size / 2 + Uniform(random, -rise, rise)};
}

const PolylineCase kCases[] = {
    {"ShortSegmentsAroundTheRaster",
     [](Random& random, int size, Point) {
         return Point{Uniform(random, -25, size + 25), Uniform(random, -25, size + 25)};
     },
     false, 24},
    {"GentleCurveSteps",
     [](Random& random, int size, Point previous) { return CurveStep(random, size, previous, 6); },
     false, 20},
    {"SteepCurveSteps",
     [](Random& random, int size, Point previous) {
         return CurveStep(random, size, previous, 400);
     },
     false, 20},
    {"EndsFarOffWithinThirtyTwoBits",
     [](Random& random, int size, Point) {
         if (Uniform(random, 0, 2) == 0) {
             return Point{Uniform(random, 0, size), Uniform(random, 0, size)};
         }
         return Point{Uniform(random, INT32_MIN, INT32_MAX), Uniform(random, INT32_MIN, INT32_MAX)};
     },
     false, 20},
    {"EndsBeyondThirtyTwoBits",
     [](Random& random, int size, Point) {
         if (Uniform(random, 0, 2) == 0) {
             return Point{Uniform(random, 0, size), Uniform(random, 0, size)};
         }
         const std::int64_t far = std::int64_t{1} << 62;
         return Point{Uniform(random, -far, far), Uniform(random, -far, far)};
     },
     true, 20},
    // The same few shapes over and over, far out along a raster as wide as
    // the program makes them.
    {"WanderingAlongAWideRaster",
     [](Random& random, int size, Point previous) {
         if (previous.x < 0) {
             return Point{Uniform(random, 0, 20000), Uniform(random, 0, size)};
         }
         return Point{previous.x + Uniform(random, -3, 3), previous.y + Uniform(random, -3, 3)};
     },
     false, 20, 20000},
    {"CurveStepsToRowsHeldFarOff",
     [](Random& random, int size, Point previous) {
         Point point = CurveStep(random, size, previous, 10);
         switch (Uniform(random, 0, 3)) {
             case 0:
                 point.y = INT64_MIN;
                 break;
             case 1:
                 point.y = INT64_MAX;
                 break;
             default:
                 break;
         }
         return point;
     },
     true, 20},
};

void PrintTo(const PolylineCase& c, std::ostream* out) {
    *out << c.name;
}

class CanvasReferenceTest : public ::testing::TestWithParam<PolylineCase> {};

TEST_P(CanvasReferenceTest, GivesTheReferencePixels) {
    const PolylineCase& c = GetParam();
    Random random(20240614);
    // KURVANA_RANDOM_CHECKS polylines per case, if set.
    const std::uint64_t trials = RandomCheckCount(150);
    for (std::uint64_t trial = 0; trial < trials; ++trial) {
        const int size = static_cast<int>(Uniform(random, 20, 90));
        const int width = static_cast<int>(Uniform(random, 1, c.widestPen));
        const bool dotted = width == 1 && Uniform(random, 0, 2) == 0;
        const PenStyle style = dotted ? PenStyle::Dotted : PenStyle::Solid;
        const Color color = 0x203040 + static_cast<Color>(trial % 64);
        const int rasterWidth = c.rasterWidth != 0 ? c.rasterWidth : size;
        Canvas canvas(rasterWidth, size);
        canvas.SetPenWidth(width);
        canvas.SetPenColor(color);
        canvas.SetPenStyle(style);
        canvas.SetOpaqueGaps(dotted);
        ReferenceRaster reference(rasterWidth, size);
        reference.SetPen(color, width, style, dotted);

        Point point = c.next(random, size, Point{-5, size / 2});
        canvas.MoveTo(point.x, point.y);
        if (c.viewPen) {
            reference.MoveTo(point.x, point.y);
        } else {
            reference.MoveTo32(static_cast<std::int32_t>(point.x),
                               static_cast<std::int32_t>(point.y));
        }
        std::ostringstream path;
        path << point.x << "," << point.y;
        for (int segment = 0; segment < 12; ++segment) {
            point = c.next(random, size, point);
            path << " " << point.x << "," << point.y;
            canvas.LineTo(point.x, point.y);
            if (c.viewPen) {
                reference.LineTo(point.x, point.y);
            } else {
                reference.LineTo32(static_cast<std::int32_t>(point.x),
                                   static_cast<std::int32_t>(point.y));
            }
        }
        ASSERT_EQ(canvas.Image(), reference.Image())
            << "size " << size << " width " << width << " through " << path.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Polylines, CanvasReferenceTest, ::testing::ValuesIn(kCases),
                         kurvana::testing::CaseName{});

}  // namespace
}  // namespace kurvana::testing
