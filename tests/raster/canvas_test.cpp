/*
 * Draws on small canvases and reads the pixels back, mostly as sets of coordinates compared with
 * sets worked out by hand or by an independent rasteriser. The line tests rest on one rule: a
 * 1-pixel line covers its start and leaves its end to the next segment, while a wide pen has round
 * caps that reach past both ends. Further tests cover clipping at the limits of 32-bit
 * coordinates, dotted patterns, filled rectangles, text boxes and canvases without pixels. Many
 * tests first flood the canvas with a very wide pen, so that white areas show up against the
 * background.
 */
#include "raster/canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "tests/oracles/reference_raster.h"
#include "tests/support/case_name.h"
#include "text/codepage.h"

namespace kurvana {
namespace {

using Point = std::pair<std::int64_t, std::int64_t>;
using PointSet = std::set<Point>;

// Whatever is drawn in white counts as not drawn, so the set shows strokes on a fresh canvas and
// shrinks when FillRect clears a part.
PointSet PixelsNotWhite(const Canvas& canvas) {
    PointSet pixels;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.Pixel(x, y) != clWhite) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// The match is exact, so a pixel of a neighbouring shade is left out.
PointSet PixelsOf(const Canvas& canvas, Color color) {
    PointSet pixels;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.Pixel(x, y) == color) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// A new canvas for each call keeps other strokes out of the result. The ends are narrowed to 32
// bits and must fit; the pen keeps its default colour and style.
PointSet DrawSegment(int size, Point from, Point to, int width = 1) {
    Canvas canvas(size, size);
    canvas.SetPenWidth(width);
    canvas.MoveTo(static_cast<std::int32_t>(from.first), static_cast<std::int32_t>(from.second));
    canvas.LineTo(static_cast<std::int32_t>(to.first), static_cast<std::int32_t>(to.second));
    return PixelsNotWhite(canvas);
}

// The pixels the pen model gives a 1-pixel line, however far away its ends
// are (the independent rasteriser of tests/oracles).
PointSet ReferenceLine(int width, int height, Point from, Point to) {
    testing::ReferenceRaster reference(width, height);
    reference.MoveTo(from.first, from.second);
    reference.LineTo(to.first, to.second);
    PointSet pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // qRgb sets the alpha byte to 255, so this compares whole pixel values and not just
            // the three colours.
            if (reference.Image().pixel(x, y) != qRgb(255, 255, 255)) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// The pair holds the start and the end. Both must lie inside the 64 x 64 canvas, because the test
// counts the pixels of the whole line and clipping would lower the count.
class ThinLineTest : public ::testing::TestWithParam<std::pair<Point, Point>> {};

TEST_P(ThinLineTest, CoversItsStartButNotItsEndOnePixelPerMajorStep) {
    const auto [from, to] = GetParam();
    const PointSet pixels = DrawSegment(64, from, to);
    // The longer of the two extents is the number of steps, and a step gives one pixel. From (2,
    // 10) to (50, 17) the extents are 48 and 7, so 48 pixels are expected.
    const std::int64_t steps =
        std::max(std::llabs(to.first - from.first), std::llabs(to.second - from.second));
    EXPECT_EQ(static_cast<std::int64_t>(pixels.size()), steps);
    EXPECT_TRUE(pixels.count(from));
    EXPECT_FALSE(pixels.count(to));
    EXPECT_EQ(pixels, ReferenceLine(64, 64, from, to));
    // Eight-connected: every pixel but the start touches another one.
    for (const Point& p : pixels) {
        // A line of one pixel, such as (1, 1) to (2, 1), has no neighbour to touch and passes at
        // once. The zero offset is left out below because a pixel would otherwise count as its own
        // neighbour.
        bool touches = pixels.size() == 1;
        for (int ox = -1; ox <= 1 && !touches; ++ox) {
            for (int oy = -1; oy <= 1 && !touches; ++oy) {
                touches = (ox != 0 || oy != 0) && pixels.count({p.first + ox, p.second + oy});
            }
        }
        EXPECT_TRUE(touches) << p.first << "," << p.second;
    }
}

// "from 5 5 to 30 5"
std::string SegmentName(const std::pair<Point, Point>& segment) {
    const auto& [from, to] = segment;
    return "from " + std::to_string(from.first) + " " + std::to_string(from.second) + " to " +
           std::to_string(to.first) + " " + std::to_string(to.second);
}

// Several segments appear in both directions, since reversing a line changes which of its ends
// stays bare.
INSTANTIATE_TEST_SUITE_P(
    Segments, ThinLineTest,
    ::testing::Values(std::pair{Point{5, 5}, Point{30, 5}}, std::pair{Point{30, 5}, Point{5, 5}},
                      std::pair{Point{7, 2}, Point{7, 40}}, std::pair{Point{7, 40}, Point{7, 2}},
                      std::pair{Point{3, 3}, Point{40, 40}}, std::pair{Point{40, 3}, Point{3, 40}},
                      std::pair{Point{2, 10}, Point{50, 17}},
                      std::pair{Point{50, 17}, Point{2, 10}},
                      std::pair{Point{10, 2}, Point{13, 60}}, std::pair{Point{1, 1}, Point{2, 1}}),
    kurvana::testing::CaseName{SegmentName});

// With no steps there is no pixel, not even the start. The second LineTo then begins at (4, 4) and
// paints it, which shows that the empty segment left the pen in place.
TEST(ThinLineTest, ZeroLengthDrawsNothingAndMovesOn) {
    Canvas canvas(16, 16);
    canvas.MoveTo(4, 4);
    canvas.LineTo(4, 4);
    EXPECT_TRUE(PixelsNotWhite(canvas).empty());
    canvas.LineTo(9, 7);
    EXPECT_EQ(canvas.PenX(), 9);
    EXPECT_EQ(canvas.PenY(), 7);
    EXPECT_TRUE(PixelsNotWhite(canvas).count({4, 4}));
}

// Draws each segment alone and then the whole polyline. Neighbouring segments must share no pixel
// and each must hold its own start, so a joint is painted once, by the segment that leaves it. The
// polyline must equal the union, which also allows segments further apart to cross.
TEST(ThinLineTest, ConsecutiveSegmentsNeitherDoubleNorMissAPixel) {
    // A curve-like polyline with steep and flat parts and direction changes.
    const std::vector<Point> points = {{2, 30},  {3, 10}, {4, 9},  {12, 12}, {13, 50},
                                       {14, 50}, {20, 2}, {40, 3}, {41, 60}, {42, 59}};
    std::vector<PointSet> segments;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        segments.push_back(DrawSegment(64, points[i], points[i + 1]));
    }
    Canvas polyline(64, 64);
    // This must be the first entry of points, because the loop starts with the line to the second.
    polyline.MoveTo(2, 30);
    PointSet joined;
    for (std::size_t i = 1; i < points.size(); ++i) {
        polyline.LineTo(static_cast<std::int32_t>(points[i].first),
                        static_cast<std::int32_t>(points[i].second));
        EXPECT_TRUE(segments[i - 1].count(points[i - 1])) << "start of segment " << i;
        if (i >= 2) {
            for (const Point& p : segments[i - 1]) {
                EXPECT_FALSE(segments[i - 2].count(p))
                    << "doubled at " << p.first << "," << p.second;
            }
        }
        joined.insert(segments[i - 1].begin(), segments[i - 1].end());
    }
    EXPECT_EQ(PixelsNotWhite(polyline), joined);
    // No segment starts at the last point, so it stays bare.
    EXPECT_FALSE(joined.count(points.back()));
}

TEST(ClippingTest, AHugeLineDrawsExactlyItsVisiblePixels) {
    // From (0, -2e9) to (1999, 2e9): the line passes row 0 at x = 999.5 and
    // leans less than a thousandth of a pixel over the raster, so every
    // visible row holds column 1000 and nothing else.
    Canvas canvas(2000, 2000);
    // The ends are 4000000000 rows apart, more than a signed 32-bit integer holds, so the
    // difference has to be formed in a wider type. Row 0 is exactly halfway, where x = 999.5 is a
    // tie that goes to column 1000.
    canvas.MoveTo(0, -2000000000);
    canvas.LineTo(1999, 2000000000);
    const PointSet pixels = PixelsNotWhite(canvas);
    ASSERT_EQ(pixels.size(), 2000u);
    for (const Point& p : pixels) {
        EXPECT_EQ(p.first, 1000) << "row " << p.second;
    }
}

TEST(ClippingTest, LinesWithFarEndsMatchTheUnclippedWalk) {
    std::mt19937_64 random(12345);
    std::uniform_int_distribution<std::int64_t> far(-3000000, 3000000);
    std::uniform_int_distribution<std::int64_t> near(-40, 140);
    for (int trial = 0; trial < 60; ++trial) {
        Point from{far(random), far(random)};
        // Aim near the raster so that most lines cross it.
        Point through{near(random), near(random)};
        // Mirrors the start in the chosen point and shifts the result by up to 140 pixels, so the
        // middle of the line stays within 70 pixels of that point. The sums stay near 3 million
        // and fit the casts below.
        Point to{2 * through.first - from.first + near(random),
                 2 * through.second - from.second + near(random)};
        if (trial % 3 == 0) {
            to = {near(random), near(random)};  // one end on or near the raster
        }
        SCOPED_TRACE(::testing::Message()
                     << from.first << "," << from.second << " -> " << to.first << "," << to.second);
        Canvas canvas(100, 100);
        canvas.MoveTo(static_cast<std::int32_t>(from.first),
                      static_cast<std::int32_t>(from.second));
        canvas.LineTo(static_cast<std::int32_t>(to.first), static_cast<std::int32_t>(to.second));
        EXPECT_EQ(PixelsNotWhite(canvas), ReferenceLine(100, 100, from, to));
    }
}

// The ends differ by 4294967295, which overflows 32 bits. The diagonal has equal extents, so it
// must pass through (i, i) exactly. The second canvas takes lines just below, just left and far to
// the right of the raster; wrapped arithmetic could bring them into view. The third runs right to
// left along the last row.
TEST(ClippingTest, ExtremeCoordinatesNeverWrap) {
    Canvas canvas(50, 50);
    canvas.MoveTo(INT32_MIN, INT32_MIN);
    canvas.LineTo(INT32_MAX, INT32_MAX);  // the diagonal through the raster
    PointSet diagonal;
    for (int i = 0; i < 50; ++i) {
        diagonal.insert({i, i});
    }
    EXPECT_EQ(PixelsNotWhite(canvas), diagonal);

    Canvas outside(50, 50);
    outside.MoveTo(INT32_MIN, 60);
    outside.LineTo(INT32_MAX, 60);
    outside.MoveTo(-5, INT32_MIN);
    outside.LineTo(-5, INT32_MAX);
    outside.MoveTo(INT32_MAX, INT32_MAX);
    outside.LineTo(INT32_MAX - 1, INT32_MIN);
    EXPECT_TRUE(PixelsNotWhite(outside).empty());

    Canvas row(50, 50);
    row.MoveTo(INT32_MAX, 49);
    row.LineTo(INT32_MIN, 49);
    EXPECT_EQ(PixelsNotWhite(row).size(), 50u);
}

TEST(PenStyleTest, NoneDrawsNothingButMovesThePen) {
    Canvas canvas(32, 32);
    canvas.SetPenStyle(PenStyle::None);
    // Covers a thin and a wide pen. MoveTo sets the pen back to 1 in each round, so the 30 checked
    // below can't be left over from the round before.
    for (const int width : {1, 4}) {
        canvas.SetPenWidth(width);
        canvas.MoveTo(1, 1);
        canvas.LineTo(30, 20);
        EXPECT_EQ(canvas.PenX(), 30);
    }
    EXPECT_TRUE(PixelsNotWhite(canvas).empty());
}

// Colours along row 5 of a canvas on which a green line lay under the row.
std::string DottedRow(bool opaqueGaps, const std::vector<int>& stops) {
    // The green line ends at 40, one past the last column, because a thin line leaves its end
    // bare. The whole row is therefore green before the dotted pen starts.
    Canvas canvas(40, 10);
    canvas.SetPenColor(0x00FF00);
    canvas.MoveTo(0, 5);
    canvas.LineTo(40, 5);
    canvas.SetPenColor(clRed);
    canvas.SetPenStyle(PenStyle::Dotted);
    canvas.SetOpaqueGaps(opaqueGaps);
    canvas.MoveTo(stops.front(), 5);
    for (std::size_t i = 1; i < stops.size(); ++i) {
        canvas.LineTo(stops[i], 5);
    }
    std::string row;
    for (int x = 0; x < 20; ++x) {
        const Color c = canvas.Pixel(x, 5);
        // Any unexpected colour becomes a question mark and so shows up in the compared string.
        row += c == clRed ? 'r' : c == clWhite ? 'w' : c == 0x00FF00 ? 'g' : '?';
    }
    return row;
}

TEST(PenStyleTest, DottedRunsItsPatternAcrossSegmentsAndGapsAreOptionallyWhite) {
    // The pattern is three pixels on and three off. Column 18 starts a new red run, and column 19
    // stays green in both modes because it is the end of the line. In the last case a pattern that
    // restarted at the stop at 2 would paint columns 2 to 4 red instead of leaving 3 and 4 white.
    EXPECT_EQ(DottedRow(false, {0, 19}), "rrrgggrrrgggrrrgggrg");
    EXPECT_EQ(DottedRow(true, {0, 19}), "rrrwwwrrrwwwrrrwwwrg");
    // The pattern goes on over consecutive LineTo calls.
    EXPECT_EQ(DottedRow(true, {0, 2, 7, 8, 19}), "rrrwwwrrrwwwrrrwwwrg");
}

TEST(PenStyleTest, AnOpaqueDottedFrameCoversExactlyItsBorder) {
    Canvas canvas(30, 30);
    canvas.SetPenColor(0x00FF00);
    // An even pen of 30 centred on row 15 covers rows 0 to 29, so one stroke paints the whole
    // canvas.
    canvas.SetPenWidth(30);
    canvas.MoveTo(0, 15);
    canvas.LineTo(29, 15);  // a green background under the frame
    canvas.SetPenWidth(1);
    canvas.SetPenColor(clRed);
    canvas.SetPenStyle(PenStyle::Dotted);
    canvas.SetOpaqueGaps(true);
    // The sides form a closed loop in which each leaves its last pixel to the next, so the corners
    // are painted once: 15 + 19 + 15 + 19 = 68 pixels. A pattern of three on and three off that
    // runs on around the corners gives 35 red ones, inside the limits below.
    canvas.MoveTo(5, 6);
    canvas.LineTo(20, 6);
    canvas.LineTo(20, 25);
    canvas.LineTo(5, 25);
    canvas.LineTo(5, 6);
    int red = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool border = ((y == 6 || y == 25) && x >= 5 && x <= 20) ||
                                ((x == 5 || x == 20) && y >= 6 && y <= 25);
            const Color c = canvas.Pixel(x, y);
            if (border) {
                EXPECT_TRUE(c == clRed || c == clWhite) << x << "," << y;
                red += c == clRed;
            } else {
                EXPECT_EQ(c, 0x00FF00) << x << "," << y;
            }
        }
    }
    EXPECT_GT(red, 30);
    EXPECT_LT(red, 40);  // about half of the 70 border pixels
}

TEST(PenStyleTest, ADottedWidePenDrawsSolid) {
    Canvas canvas(40, 10);
    canvas.SetPenStyle(PenStyle::Dotted);
    canvas.SetPenWidth(3);
    canvas.MoveTo(5, 5);
    canvas.LineTo(30, 5);
    // The end at 30 is included, unlike with a thin line, because the wide pen's cap covers it. A
    // dotted pattern would leave white columns here.
    for (int x = 5; x <= 30; ++x) {
        EXPECT_EQ(canvas.Pixel(x, 5), clBlack) << x;
    }
}

// The radius is 1.5. The corner (9, 9) is one pixel away from the end (10, 10) both ways, a
// distance of 1.41, so even round caps fill the full 13 x 3 block.
TEST(WidePenTest, AWidthThreeLineHasRoundCapsAndThreeRows) {
    const PointSet pixels = DrawSegment(40, {10, 10}, {20, 10}, 3);
    PointSet expected;
    for (std::int64_t x = 9; x <= 21; ++x) {
        for (std::int64_t y = 9; y <= 11; ++y) {
            expected.insert({x, y});
        }
    }
    EXPECT_EQ(pixels, expected);  // the caps reach one pixel past both ends
}

// With width 5 the radius is 2.5 around (10, 20). Pixel (8, 21) is 2.24 away and covered; (8, 22)
// at 2.83 and (7, 20) at 3 are not.
TEST(WidePenTest, CapsAreRoundNotSquare) {
    const PointSet pixels = DrawSegment(40, {10, 20}, {30, 20}, 5);
    EXPECT_TRUE(pixels.count({8, 20}));  // the cap's tip
    EXPECT_TRUE(pixels.count({8, 21}));
    EXPECT_FALSE(pixels.count({8, 22}));  // a square cap would cover this corner
    EXPECT_FALSE(pixels.count({7, 20}));
    EXPECT_TRUE(pixels.count({20, 22}));
    EXPECT_FALSE(pixels.count({20, 23}));
    // An even width centres its pen between pixels: rows 18..21 here, and a
    // cap whose corners at 1.5 pixels both ways from that centre stay bare.
    const PointSet even = DrawSegment(40, {10, 20}, {30, 20}, 4);
    // The rows 18 to 21 put the centre at (9.5, 19.5) with a radius of 2. Pixel (8, 20) is 1.58
    // away and covered, while (8, 21) and (8, 18) are 2.12 away and stay bare.
    EXPECT_TRUE(even.count({8, 20}) && even.count({8, 19}) && even.count({9, 21}));
    EXPECT_FALSE(even.count({8, 21}) || even.count({8, 18}) || even.count({7, 20}));
}

TEST(WidePenTest, EvenWidthsCoverExactlyTheirWidth) {
    for (const int width : {2, 4, 6}) {
        const PointSet pixels = DrawSegment(40, {5, 20}, {35, 20}, width);
        int rows = 0;
        for (int y = 0; y < 40; ++y) {
            // Counts across the middle of the line, at column 20, where the caps do not reach. The
            // vertical line is counted in the same way along row 20.
            rows += pixels.count({20, y}) != 0;
        }
        EXPECT_EQ(rows, width);
        const PointSet vertical = DrawSegment(40, {20, 5}, {20, 35}, width);
        int columns = 0;
        for (int x = 0; x < 40; ++x) {
            columns += vertical.count({x, 20}) != 0;
        }
        EXPECT_EQ(columns, width);
    }
}

TEST(WidePenTest, AJoinIsRoundAndLeavesNoNotch) {
    Canvas canvas(60, 60);
    canvas.SetPenWidth(7);
    canvas.MoveTo(10, 50);
    canvas.LineTo(30, 10);
    canvas.LineTo(50, 50);
    const PointSet pixels = PixelsNotWhite(canvas);
    // Every pixel within the radius of the corner is covered.
    for (int x = 26; x <= 34; ++x) {
        for (int y = 6; y <= 14; ++y) {
            const int d2 = (x - 30) * (x - 30) + (y - 10) * (y - 10);
            // The radius is 3.5 and its square 12.25; d2 is a whole number, so 12 is the largest
            // value inside. The loops go 4 pixels each way and so take in the full circle.
            if (d2 <= 12) {
                EXPECT_TRUE(pixels.count({x, y})) << x << "," << y;
            }
        }
    }
    // This pixel is 5 above the corner, outside the round join. A pointed join would reach about
    // 7.8 pixels up at this angle and cover it.
    EXPECT_FALSE(pixels.count({30, 5}));
}

TEST(WidePenTest, HugeCoordinatesAreClipped) {
    Canvas canvas(100, 100);
    canvas.SetPenWidth(3);
    canvas.MoveTo(INT32_MIN, 50);
    canvas.LineTo(INT32_MAX, 50);
    canvas.MoveTo(70, -2000000000);
    canvas.LineTo(70, 2000000000);
    canvas.MoveTo(-2000000000, -2000000000);
    canvas.LineTo(-1999999000, 2000000000);  // far to the left all the way
    const PointSet pixels = PixelsNotWhite(canvas);
    // Three full rows and three full columns of 100 pixels share a 3 x 3 crossing that must be
    // counted once, which leaves 591. The third line stays far to the left and adds nothing.
    EXPECT_EQ(pixels.size(), 300u + 300u - 9u);
    EXPECT_TRUE(pixels.count({0, 49}) && pixels.count({99, 51}));
    EXPECT_TRUE(pixels.count({69, 0}) && pixels.count({71, 99}));
}

TEST(FillRectTest, FillsWhiteUpToButNotIncludingRightAndBottom) {
    Canvas canvas(20, 20);
    canvas.SetPenWidth(20);
    canvas.MoveTo(0, 10);
    // A pen of width 20 on row 10 covers rows 0 to 19, so the canvas is black before the
    // rectangles are cleared.
    canvas.LineTo(19, 10);
    ASSERT_EQ(PixelsNotWhite(canvas).size(), 400u);
    // Clears columns 3 to 7 and rows 4 and 5, which is 10 pixels. The three reads below test the
    // last pixel inside and the first ones past the right and the bottom edge.
    canvas.FillRect(3, 4, 8, 6);
    EXPECT_EQ(PixelsNotWhite(canvas).size(), 400u - 10u);
    EXPECT_EQ(canvas.Pixel(7, 5), clWhite);
    EXPECT_EQ(canvas.Pixel(8, 5), clBlack);
    EXPECT_EQ(canvas.Pixel(7, 6), clBlack);
    // The right edge lies left of the left one, so nothing is cleared. The next call clears rows
    // 18 and 19, 40 pixels, from limits whose difference does not fit in 32 bits.
    canvas.FillRect(10, 10, 5, 15);  // empty
    canvas.FillRect(INT32_MIN, 18, INT32_MAX, INT32_MAX);
    EXPECT_EQ(PixelsNotWhite(canvas).size(), 400u - 10u - 40u);
    canvas.FillRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    EXPECT_TRUE(PixelsNotWhite(canvas).empty());
}

TEST(TextOutTest, WritesBlackTextOnAWhiteBoxOfItsExtent) {
    Canvas canvas(80, 40);
    // The pen stays green while the text is written, so the black letters show that TextOut does
    // not take the pen's colour.
    canvas.SetPenColor(0x00FF00);
    canvas.SetPenWidth(40);
    canvas.MoveTo(0, 20);
    canvas.LineTo(79, 20);  // green all over
    const std::string text = "-50";
    canvas.TextOut(10, 7, text);
    const QSize box = Canvas::TextExtent(text);
    // The size is checked as a range and the measured box is then used for the pixels, so the test
    // does not depend on one exact set of font metrics.
    ASSERT_GE(box.height(), 11);
    ASSERT_LE(box.height(), 16);
    ASSERT_GE(box.width(), 12);
    ASSERT_LE(box.width(), 30);
    int black = 0;
    int white = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x) {
            const Color c = canvas.Pixel(x, y);
            if (x >= 10 && x < 10 + box.width() && y >= 7 && y < 7 + box.height()) {
                // Only pure black and white are accepted, so letters with smoothed edges would
                // fail. The green check below keeps the box from spilling past its measured right
                // and bottom edges.
                EXPECT_TRUE(c == clBlack || c == clWhite) << x << "," << y;
                black += c == clBlack;
                white += c == clWhite;
            } else {
                EXPECT_EQ(c, 0x00FF00) << x << "," << y;
            }
        }
    }
    EXPECT_GT(black, 10);
    EXPECT_GT(white, black);
}

TEST(TextOutTest, CyrillicTextIsDrawnAndWiderTextsHaveWiderBoxes) {
    // The canvas takes one byte per character, so the word must be converted first: its six
    // letters are twelve bytes in UTF-8. The plain digits used elsewhere are the same in both
    // encodings.
    const std::string word = ToCp1251("Ошибка");
    EXPECT_GT(Canvas::TextExtent(word).width(), Canvas::TextExtent("1").width() * 3);
    EXPECT_GT(Canvas::TextExtent("-50").width(), Canvas::TextExtent("5").width());
    Canvas canvas(80, 20);
    canvas.TextOut(2, 2, word);
    EXPECT_GT(PixelsOf(canvas, clBlack).size(), 20u);
}

TEST(TextOutTest, BoxesOffTheRasterAreClipped) {
    Canvas canvas(40, 40);
    canvas.TextOut(INT32_MAX, INT32_MAX, "123");
    canvas.TextOut(INT32_MIN, 5, "123");
    canvas.TextOut(-1000000, -1000000, "123");
    // This position is on the raster, so it is the empty text that leaves the canvas white here,
    // not the clipping.
    canvas.TextOut(5, 5, "");
    EXPECT_TRUE(PixelsNotWhite(canvas).empty());
    const QSize box = Canvas::TextExtent("888");
    // Integer division keeps the bound right for odd widths: a box 21 wide starts at -10, shows
    // columns 0 to 10, and the check below asks for less than 11.
    canvas.TextOut(-box.width() / 2, 30, "888");  // half of it is visible
    const PointSet drawn = PixelsNotWhite(canvas);
    EXPECT_FALSE(drawn.empty());
    for (const Point& p : drawn) {
        EXPECT_LT(p.first, box.width() - box.width() / 2);
        EXPECT_GE(p.second, 30);
    }
}

TEST(CanvasTest, ACanvasWithoutPixelsTakesEveryOperation) {
    // A size the settings file asked for that gives no raster at all.
    for (const auto& [width, height] : {std::pair{0, 0}, std::pair{-5, 10}, std::pair{10, 0}}) {
        Canvas canvas(width, height);
        canvas.SetPenWidth(3);
        canvas.MoveTo(-5, -5);
        canvas.LineTo(20, 20);
        canvas.SetPenWidth(1);
        canvas.LineTo(0, 0);
        canvas.FillRect(-10, -10, 10, 10);
        canvas.TextOut(-3, -3, "12");
        EXPECT_EQ(canvas.Pixel(0, 0), clWhite);
        // The product must be 0 for the size -5 x 10 too, so a negative size can't be reported
        // back as it was given. The read above shows that a pixel outside the raster counts as
        // white.
        EXPECT_EQ(canvas.Width() * canvas.Height(), 0);
    }
}

TEST(CanvasTest, ColourValuesAreBlueGreenRed) {
    Canvas canvas(4, 4);
    EXPECT_EQ(canvas.Image().format(), QImage::Format_RGB32);
    canvas.SetPenColor(0x123456);
    canvas.MoveTo(0, 0);
    canvas.LineTo(2, 0);
    // The lowest byte is red: 0x123456 has red 0x56, green 0x34 and blue 0x12. Qt's image holds
    // the same colour in the opposite byte order, so the canvas has to swap red and blue both when
    // drawing and when reading.
    EXPECT_EQ(canvas.Pixel(1, 0), 0x123456);
    EXPECT_EQ(canvas.Image().pixel(1, 0), qRgb(0x56, 0x34, 0x12));
    EXPECT_EQ(canvas.Pixel(2, 0), clWhite);
    EXPECT_EQ(canvas.Pixel(-1, 0), clWhite);
}

}  // namespace
}  // namespace kurvana
