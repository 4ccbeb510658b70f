// The canvas against a rasteriser worked out from the pen model alone
// (ReferenceRaster): 1-pixel lines solid and dotted, wide pens, and segments
// that reach far off the raster or beyond the 32-bit range give the same
// pixels, on random polylines of every kind a picture is made of.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

#include <QImage>

#include "raster/canvas.h"
#include "tests/oracles/reference_raster.h"
#include "tests/support/case_name.h"
#include "tests/support/random_checks.h"

namespace kurvana::testing {
namespace {

using kurvana::testing::PrintTo;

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
     24},
    {"GentleCurveSteps",
     [](Random& random, int size, Point previous) { return CurveStep(random, size, previous, 6); },
     20},
    {"SteepCurveSteps",
     [](Random& random, int size, Point previous) {
         return CurveStep(random, size, previous, 400);
     },
     20},
    {"EndsFarOffWithinThirtyTwoBits",
     [](Random& random, int size, Point) {
         if (Uniform(random, 0, 2) == 0) {
             return Point{Uniform(random, 0, size), Uniform(random, 0, size)};
         }
         return Point{Uniform(random, INT32_MIN, INT32_MAX), Uniform(random, INT32_MIN, INT32_MAX)};
     },
     20},
    {"EndsBeyondThirtyTwoBits",
     [](Random& random, int size, Point) {
         if (Uniform(random, 0, 2) == 0) {
             return Point{Uniform(random, 0, size), Uniform(random, 0, size)};
         }
         const std::int64_t far = std::int64_t{1} << 62;
         return Point{Uniform(random, -far, far), Uniform(random, -far, far)};
     },
     20},
    // The same few shapes over and over, far out along a raster as wide as
    // the program makes them.
    {"WanderingAlongAWideRaster",
     [](Random& random, int size, Point previous) {
         if (previous.x < 0) {
             return Point{Uniform(random, 0, 20000), Uniform(random, 0, size)};
         }
         return Point{previous.x + Uniform(random, -3, 3), previous.y + Uniform(random, -3, 3)};
     },
     20, 20000},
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
     20},
};

// How many pixels two pictures of one size differ in, and the first of them.
std::string Differences(const QImage& drawn, const QImage& expected) {
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != expected.pixel(x, y) && count++ == 0) {
                first << std::hex << " first at " << std::dec << x << "," << y << std::hex
                      << ": canvas " << drawn.pixel(x, y) << ", reference " << expected.pixel(x, y);
            }
        }
    }
    return std::to_string(count) + " pixels differ," + first.str();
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
        reference.MoveTo(point.x, point.y);
        std::ostringstream path;
        path << point.x << "," << point.y;
        for (int segment = 0; segment < 12; ++segment) {
            point = c.next(random, size, point);
            path << " " << point.x << "," << point.y;
            canvas.LineTo(point.x, point.y);
            reference.LineTo(point.x, point.y);
        }
        ASSERT_EQ(canvas.Image(), reference.Image())
            << Differences(canvas.Image(), reference.Image()) << "; size " << size << " width "
            << width << " through " << path.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Polylines, CanvasReferenceTest, ::testing::ValuesIn(kCases),
                         kurvana::testing::CaseName{});

}  // namespace
}  // namespace kurvana::testing
