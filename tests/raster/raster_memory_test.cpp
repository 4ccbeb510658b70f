// A new raster is white in every pixel, of its size and format, at every
// size: the small ones from the ordinary allocator and the large ones from
// their own mapping; and its pixels behave as any QImage's when copied.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "raster/raster_memory.h"
#include "tests/support/case_name.h"

namespace kurvana {
namespace {

struct RasterSize {
    const char* name;
    int width;
    int height;
};

using kurvana::testing::PrintTo;

class NewRaster : public ::testing::TestWithParam<RasterSize> {};

// Pixels that are not white, counted over the whole raster.
std::int64_t NotWhite(const QImage& image) {
    std::int64_t count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            count += row[x] != 0xFFFFFFFFu;
        }
    }
    return count;
}

TEST_P(NewRaster, IsWhiteEverywhere) {
    const RasterSize& size = GetParam();
    const QImage image = NewWhiteRaster(size.width, size.height);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(size.width, size.height));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.bytesPerLine(), qsizetype{size.width} * 4);
    EXPECT_EQ(NotWhite(image), 0);
}

TEST_P(NewRaster, ACopySharesThePixelsUntilOneSideWrites) {
    const RasterSize& size = GetParam();
    QImage original = NewWhiteRaster(size.width, size.height);
    const QImage copy = original;
    original.setPixel(size.width - 1, size.height - 1, 0xFF102030u);
    EXPECT_EQ(NotWhite(copy), 0);
    EXPECT_EQ(original.pixel(size.width - 1, size.height - 1), 0xFF102030u);
    EXPECT_EQ(NotWhite(original), 1);
    // A copy made by hand outlives the original.
    QImage kept = original.copy();
    original = QImage();
    EXPECT_EQ(NotWhite(kept), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, NewRaster,
    ::testing::Values(RasterSize{"OnePixel", 1, 1}, RasterSize{"SmallPlane", 240, 200},
                      // Just below and just above the size that gets its own mapping.
                      RasterSize{"JustBelowTwoMebibytes", 1024, 511},
                      RasterSize{"JustAboveTwoMebibytes", 1024, 513},
                      // A size that is no whole number of huge pages.
                      RasterSize{"DefaultCanvas", 2000, 2000},
                      RasterSize{"OneTallColumn", 1, 600000}, RasterSize{"OneLongRow", 600000, 1}),
    kurvana::testing::CaseName{});

TEST(NewRasterEdges, ASizeWithoutPixelsIsANullImage) {
    EXPECT_TRUE(NewWhiteRaster(0, 0).isNull());
    EXPECT_TRUE(NewWhiteRaster(0, 3000).isNull());
    EXPECT_TRUE(NewWhiteRaster(-5, 10).isNull());
}

TEST(NewRasterEdges, MemoryThatCannotBeHadGivesANullImage) {
    // Some 2^64 bytes, more than a 64-bit size holds.
    EXPECT_TRUE(NewWhiteRaster(INT_MAX, INT_MAX).isNull());
    // Some 2^63 bytes, more than any address space.
    EXPECT_TRUE(NewWhiteRaster(INT_MAX, INT_MAX / 2).isNull());
}

}  // namespace
}  // namespace kurvana
