// A picture drawn band by band from its display list is, row for row, the
// raster the canvas drew: random drawings (thin, wide, dotted and
// opaque-gap pens, lines far off the raster and across band edges, white
// fills, texts cut by band edges) and the axes and curves of a real view,
// for a table of band heights. A canvas whose raster is made on demand
// holds the same pixels too, also when its list gives up.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include <QImage>

#include "function_list/function_table.h"
#include "raster/banded_drawing.h"
#include "raster/canvas.h"
#include "tests/support/case_name.h"
#include "tests/support/recording_ports.h"
#include "tests/support/separator_guard.h"
#include "view/plot_view.h"

namespace kurvana {
namespace {

using kurvana::testing::PrintTo;

constexpr int kWidth = 301;
constexpr int kHeight = 203;

// One random drawing, made by the same seed on any canvas.
void DrawRandomly(Canvas& canvas, std::uint32_t seed) {
    std::mt19937 random(seed);
    const auto uniform = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    // A point near the raster, now and then far off it or beyond 32 bits.
    const auto coordinate = [&](int extent) -> std::int64_t {
        switch (uniform(0, 19)) {
            case 0:
                return uniform(-4'000'000'000'000, 4'000'000'000'000);
            case 1:
                return uniform(-3'000'000, 3'000'000);
            default:
                return uniform(-40, extent + 40);
        }
    };
    constexpr std::array<Color, 6> kColors = {clBlack,  clRed,    0x008000,
                                              0xFF0000, 0x00C0C0, clWhite};
    constexpr std::array<const char*, 4> kTexts = {"0", "-12,5", "1000", "y=sin(x)"};
    const int operations = static_cast<int>(uniform(20, 60));
    for (int k = 0; k < operations; ++k) {
        switch (uniform(0, 9)) {
            case 0: {
                canvas.SetPenColor(kColors[static_cast<std::size_t>(uniform(0, 5))]);
                const std::int64_t width = uniform(0, 3);
                canvas.SetPenWidth(width < 2 ? 1 : static_cast<int>(uniform(2, 20)));
                const std::int64_t style = uniform(0, 6);
                canvas.SetPenStyle(style < 4   ? PenStyle::Solid
                                   : style < 6 ? PenStyle::Dotted
                                               : PenStyle::None);
                canvas.SetOpaqueGaps(uniform(0, 1) == 1);
                break;
            }
            case 1: {
                const std::int64_t left = uniform(-20, kWidth);
                const std::int64_t top = uniform(-20, kHeight);
                canvas.FillRect(static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                                static_cast<std::int32_t>(left + uniform(0, 80)),
                                static_cast<std::int32_t>(top + uniform(0, 60)));
                break;
            }
            case 2:
                canvas.TextOut(uniform(-30, kWidth), uniform(-15, kHeight),
                               kTexts[static_cast<std::size_t>(uniform(0, 3))]);
                break;
            default: {
                canvas.MoveTo(coordinate(kWidth), coordinate(kHeight));
                const std::int64_t points = uniform(1, 40);
                for (std::int64_t p = 0; p < points; ++p) {
                    if (uniform(0, 3) == 0) {
                        canvas.LineTo(coordinate(kWidth), coordinate(kHeight));
                    } else {
                        // A curve's short steps, crossing band edges.
                        canvas.LineTo(canvas.PenX() + uniform(-12, 12),
                                      canvas.PenY() + uniform(-30, 30));
                    }
                }
            }
        }
    }
}

// The rows of the bands that differ from the raster's, as a message; empty
// when every row is the raster's.
std::string BandDifferences(const QImage& raster, const DisplayList& list, int bandRows) {
    const BandedDrawing drawing(list, raster.width(), raster.height(), bandRows);
    std::unique_ptr<Canvas> window =
        Canvas::Window(raster.width(), raster.height(), drawing.BandRows());
    std::ostringstream differences;
    int shown = 0;
    for (int band = 0; band < drawing.BandCount(); ++band) {
        drawing.DrawBand(*window, band);
        const int first = band * drawing.BandRows();
        for (int row = first; row < std::min(raster.height(), first + drawing.BandRows()); ++row) {
            if (std::memcmp(raster.constScanLine(row), window->Image().constScanLine(row - first),
                            static_cast<std::size_t>(raster.width()) * 4) != 0 &&
                shown++ < 5) {
                differences << " row " << row << " (band " << band << ")";
            }
        }
    }
    return differences.str();
}

struct BandCase {
    const char* name;
    int rows;  // 0: the whole height
};

class BandedPicture : public ::testing::TestWithParam<BandCase> {
protected:
    int Rows(int height) const { return GetParam().rows == 0 ? height : GetParam().rows; }
};

TEST_P(BandedPicture, RandomDrawingsGiveTheRastersRows) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        Canvas canvas(kWidth, kHeight);
        DrawRandomly(canvas, seed);
        ASSERT_TRUE(canvas.Drawing().Complete());
        EXPECT_EQ(BandDifferences(canvas.Image(), canvas.Drawing(), Rows(kHeight)), "")
            << "seed " << seed;
    }
}

TEST_P(BandedPicture, TheAxesAndCurvesOfAViewGiveTheRastersRows) {
    kurvana::testing::SeparatorGuard separator{'.'};
    ViewState view;
    view.PoleWidth = 640;
    view.PoleHeight = 481;
    view.ShiftX = 3;
    GridSettings grid;
    grid.GridPenStyle = PenStyle::Dotted;
    FunctionTable table;
    kurvana::testing::RecordingStatus status;
    kurvana::testing::RecordingList list;
    PlotView plot(view, grid, table, status);
    plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
    AddFunction(table, list, "function", "sin(x)*12", clBlack, 1);
    AddFunction(table, list, "function", "tg(x)", 0x0000FF, 3);
    AddFunction(table, list, "function", "x^2/7-9", 0x008000, 8);
    AddFunction(table, list, "function", "1/x", 0x800080, 1);
    plot.RedrawList();
    const Canvas& canvas = plot.GetCanvas();
    ASSERT_TRUE(canvas.Drawing().Complete());
    EXPECT_EQ(BandDifferences(canvas.Image(), canvas.Drawing(), Rows(view.PoleHeight)), "");
}

INSTANTIATE_TEST_SUITE_P(BandHeights, BandedPicture,
                         ::testing::Values(BandCase{"OneRow", 1}, BandCase{"SevenRows", 7},
                                           BandCase{"SixteenRows", 16},
                                           BandCase{"SixtyFourRows", 64},
                                           BandCase{"TheWholeHeight", 0}),
                         kurvana::testing::CaseName{});

TEST(RasterOnDemand, HoldsThePixelsOfAnOrdinaryCanvas) {
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        Canvas ordinary(kWidth, kHeight);
        Canvas onDemand(kWidth, kHeight, Canvas::RasterMaking::OnDemand);
        DrawRandomly(ordinary, seed);
        DrawRandomly(onDemand, seed);
        EXPECT_FALSE(onDemand.HasRaster());
        // Its raster made in the middle of a drawing, which then goes on
        // with the pen as it was.
        EXPECT_EQ(onDemand.Pixel(150, 100), ordinary.Pixel(150, 100));
        EXPECT_TRUE(onDemand.HasRaster());
        EXPECT_TRUE(onDemand.Image() == ordinary.Image()) << "seed " << seed;
        DrawRandomly(ordinary, seed + 1000);
        DrawRandomly(onDemand, seed + 1000);
        EXPECT_TRUE(onDemand.Image() == ordinary.Image()) << "seed " << seed;
    }
}

TEST(RasterOnDemand, MakesItsRasterBeforeTheListGivesUp) {
    Canvas ordinary(kWidth, kHeight);
    Canvas onDemand(kWidth, kHeight, Canvas::RasterMaking::OnDemand);
    for (Canvas* canvas : {&ordinary, &onDemand}) {
        // Dotted segments that seldom join, five words each: past the limit.
        canvas->SetPenStyle(PenStyle::Dotted);
        for (std::size_t k = 0; k < DisplayList::kWordLimit / 4; ++k) {
            const auto x = static_cast<std::int64_t>(k % 300);
            canvas->MoveTo(x, static_cast<std::int64_t>(k % 199));
            canvas->LineTo(x + 1 + static_cast<std::int64_t>(k % 3),
                           static_cast<std::int64_t>(k % 201));
        }
    }
    EXPECT_FALSE(onDemand.Drawing().Complete());
    EXPECT_TRUE(onDemand.HasRaster());
    EXPECT_TRUE(onDemand.Image() == ordinary.Image());
}

}  // namespace
}  // namespace kurvana
