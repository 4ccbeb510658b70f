// The picture on screens of every pixel ratio: at 1 the widget shows the
// raster pixel for pixel; above it the display list is replayed at the
// device's resolution (thin lines two device pixels wide at ratio 2 with
// edges that step by one device pixel, labels drawn anew rather than
// magnified); a list that gave up shows the raster smoothly magnified; the
// replayed tiles are kept only while the picture stays the same. And the
// widget's mouse rules: which press and release make a click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/canvas_painting.h"
#include "app/canvas_widget.h"
#include "main_form_fixture.h"
#include "raster/canvas.h"
#include "tests/support/case_name.h"

namespace kurvana::testing {
namespace {

using kurvana::testing::PrintTo;

// How much black a pixel holds over white: 0 none, 1 all.
double Ink(QRgb pixel) {
    return (255.0 * 3 - qRed(pixel) - qGreen(pixel) - qBlue(pixel)) / (255.0 * 3);
}

// A small canvas drawn through its pen: a horizontal 1-pixel line, a line
// that falls one row every third column, a label, and a wide line.
struct SmallCanvas {
    SmallCanvas() : canvas(240, 120) {
        canvas.MoveTo(10, 20);
        canvas.LineTo(230, 20);
        canvas.MoveTo(10, 40);
        canvas.LineTo(130, 80);
        canvas.TextOut(150, 60, "-12345");
        canvas.SetPenWidth(5);
        canvas.SetPenColor(clBlue);
        canvas.MoveTo(150, 100);
        canvas.LineTo(230, 100);
    }
    Canvas canvas;
};

// The canvas painted into a picture of the ratio, as a screen of that ratio
// would show the rectangle.
QImage PaintedAt(CanvasPainting& painting, const Canvas& canvas, qreal ratio, const QRect& rect,
                 CanvasPaintMode* mode = nullptr) {
    QImage screen((QSizeF(rect.size()) * ratio).toSize(), QImage::Format_RGB32);
    screen.setDevicePixelRatio(ratio);
    screen.fill(Qt::magenta);
    QPainter painter(&screen);
    painter.translate(-rect.topLeft());
    const CanvasPaintMode painted =
        painting.Paint(painter, &canvas.Image(), &canvas.Drawing(), rect);
    if (mode != nullptr) {
        *mode = painted;
    }
    return screen;
}

// The raster magnified by repeating its pixels, as a screen shows it
// without the replay.
QImage PixelDoubled(const QImage& raster, int factor) {
    return raster.scaled(raster.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

TEST(CanvasPaintingTest, AtRatioOneThePaintIsTheRaster) {
    SmallCanvas small;
    CanvasPainting painting;
    CanvasPaintMode mode{};
    const QRect rect(5, 15, 200, 90);
    EXPECT_EQ(PaintedAt(painting, small.canvas, 1, rect, &mode), small.canvas.Image().copy(rect));
    EXPECT_EQ(mode, CanvasPaintMode::RasterPixels);
}

struct RatioCase {
    const char* name;
    qreal ratio;
};

class RatioTest : public ::testing::TestWithParam<RatioCase> {};

// A 1-pixel line covers `ratio` device rows: whole rows at ratio 2 and 3,
// one and a half at 1.5.
TEST_P(RatioTest, AOnePixelLineIsRatioDevicePixelsThick) {
    const qreal ratio = GetParam().ratio;
    SmallCanvas small;
    CanvasPainting painting;
    CanvasPaintMode mode{};
    const QImage screen = PaintedAt(painting, small.canvas, ratio, QRect(0, 0, 240, 120), &mode);
    EXPECT_EQ(mode, CanvasPaintMode::Vectors);
    for (const int column : {30, 100, 200}) {
        const int x = static_cast<int>(column * ratio);
        double ink = 0;
        for (int y = static_cast<int>(15 * ratio); y < static_cast<int>(25 * ratio); ++y) {
            ink += Ink(screen.pixel(x, y));
        }
        EXPECT_NEAR(ink, ratio, 0.1) << "column " << column;
    }
}

// The label is drawn anew at the device's size: its ink is not that of the
// raster's pixels repeated, which shows as blocks of equal device pixels.
TEST_P(RatioTest, TheLabelIsNotTheMagnifiedRaster) {
    const qreal ratio = GetParam().ratio;
    SmallCanvas small;
    CanvasPainting painting;
    const QImage screen = PaintedAt(painting, small.canvas, ratio, QRect(0, 0, 240, 120));
    const QRect box(QPoint(150, 60), Canvas::TextExtent("-12345"));
    int raster = 0;
    int painted = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            raster += Ink(small.canvas.Image().pixel(x, y)) > 0.5 ? 1 : 0;
        }
    }
    const QRect deviceBox(
        QPoint(static_cast<int>(box.left() * ratio), static_cast<int>(box.top() * ratio)),
        QSize(static_cast<int>(box.width() * ratio), static_cast<int>(box.height() * ratio)));
    for (int y = deviceBox.top(); y <= deviceBox.bottom(); ++y) {
        for (int x = deviceBox.left(); x <= deviceBox.right(); ++x) {
            painted += Ink(screen.pixel(x, y)) > 0.5 ? 1 : 0;
        }
    }
    ASSERT_GT(raster, 20) << "the raster holds the label";
    // About as much ink per area as the raster's (the same glyphs), but in
    // strokes of the device's width, not of the ratio's.
    const double share = painted / (raster * ratio * ratio);
    EXPECT_GT(share, 0.3);
    EXPECT_LT(share, 1.6);
    const QImage magnified =
        small.canvas.Image()
            .copy(box)
            .scaled(deviceBox.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < magnified.height(); ++y) {
        for (int x = 0; x < magnified.width(); ++x) {
            const bool rasterInk = Ink(magnified.pixel(x, y)) > 0.5;
            const bool paintedInk =
                Ink(screen.pixel(deviceBox.left() + x, deviceBox.top() + y)) > 0.5;
            differing += rasterInk != paintedInk ? 1 : 0;
        }
    }
    EXPECT_GT(differing, raster / 2) << "the label is the raster's, magnified";
}

INSTANTIATE_TEST_SUITE_P(Ratios, RatioTest,
                         ::testing::Values(RatioCase{"OneAndAHalf", 1.5}, RatioCase{"Two", 2},
                                           RatioCase{"Three", 3},
                                           RatioCase{"OneAndAThird", 4.0 / 3}),
                         CaseName{});

// Where the falling line's top edge lies in each device column: the first
// row with at least half its ink.
std::vector<int> TopEdge(const QImage& screen, int fromX, int toX, int fromY, int toY) {
    std::vector<int> edge;
    for (int x = fromX; x < toX; ++x) {
        int row = -1;
        for (int y = fromY; y < toY && row < 0; ++y) {
            if (Ink(screen.pixel(x, y)) >= 0.5) {
                row = y;
            }
        }
        edge.push_back(row);
    }
    return edge;
}

TEST(CanvasPaintingTest, AtRatioTwoASlopedLineStepsByOneDevicePixel) {
    SmallCanvas small;
    CanvasPainting painting;
    const QImage screen = PaintedAt(painting, small.canvas, 2, QRect(0, 0, 240, 120));
    const QImage doubled = PixelDoubled(small.canvas.Image(), 2);
    // Columns 20 to 120 of the line from (10, 40) to (130, 80).
    const std::vector<int> painted = TopEdge(screen, 40, 240, 70, 170);
    const std::vector<int> magnified = TopEdge(doubled, 40, 240, 70, 170);
    int paintedSteps = 0;
    int doubledSteps = 0;
    for (std::size_t k = 1; k < painted.size(); ++k) {
        ASSERT_GE(painted[k], painted[k - 1]) << "the line falls steadily at " << k;
        EXPECT_LE(painted[k] - painted[k - 1], 1) << "a step of two device pixels at " << k;
        paintedSteps += painted[k] != painted[k - 1] ? 1 : 0;
        doubledSteps += magnified[k] != magnified[k - 1] ? 1 : 0;
        EXPECT_LE(magnified[k] - magnified[k - 1], 2);
    }
    // 100 canvas columns fall 33 rows: 66 device steps of one pixel where
    // the magnified raster takes 33 of two.
    EXPECT_NEAR(paintedSteps, 66, 3);
    EXPECT_NEAR(doubledSteps, 33, 2);
}

TEST(CanvasPaintingTest, ADrawingThatGaveUpShowsTheRasterSmoothlyMagnified) {
    SmallCanvas small;
    // More separate dots than the list may keep: it gives up.
    for (std::int64_t k = 0; small.canvas.Drawing().Complete(); ++k) {
        small.canvas.MoveTo(k % 7, 110 + k % 5);
        small.canvas.LineTo(k % 7 + 1, 110 + k % 5);
    }
    ASSERT_FALSE(small.canvas.Drawing().Complete());
    CanvasPainting painting;
    CanvasPaintMode mode{};
    const QRect rect(0, 0, 240, 120);
    const QImage screen = PaintedAt(painting, small.canvas, 2, rect, &mode);
    EXPECT_EQ(mode, CanvasPaintMode::SmoothRaster);
    // Every device pixel is near the raster pixel it magnifies, and the
    // edges of the lines are blended, not repeated.
    const QImage doubled = PixelDoubled(small.canvas.Image(), 2);
    double difference = 0;
    int blended = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            difference += std::abs(Ink(screen.pixel(x, y)) - Ink(doubled.pixel(x, y)));
            const double ink = Ink(screen.pixel(x, y));
            blended += ink > 0.15 && ink < 0.85 && qBlue(screen.pixel(x, y)) < 250 ? 1 : 0;
        }
    }
    EXPECT_LT(difference / (screen.width() * screen.height()), 0.02);
    EXPECT_GT(blended, 200);
}

// The replay is kept between paints while the list stays the same; what
// the list gains is painted onto the kept tiles, which then show what a
// fresh replay shows; a cleared picture is replayed afresh.
TEST(CanvasPaintingTest, TilesServeRepaintsAndFollowThePicture) {
    SmallCanvas small;
    CanvasPainting painting;
    const QRect rect(0, 0, 240, 120);
    const QImage first = PaintedAt(painting, small.canvas, 2, rect);
    const std::uint64_t replayed = painting.Tiles().ReplayedTiles();
    EXPECT_EQ(replayed, 2u) << "a 240 x 120 canvas is two tiles of 128";
    EXPECT_EQ(PaintedAt(painting, small.canvas, 2, rect), first);
    EXPECT_EQ(PaintedAt(painting, small.canvas, 2, QRect(100, 10, 50, 50)),
              first.copy(200, 20, 100, 100));
    EXPECT_EQ(painting.Tiles().ReplayedTiles(), replayed) << "repaints come from the tiles";

    // A dot, then a curve that goes on from it over both tiles.
    small.canvas.SetPenWidth(1);
    small.canvas.SetPenColor(clBlack);
    small.canvas.MoveTo(20, 110);
    small.canvas.LineTo(21, 110);
    const QImage second = PaintedAt(painting, small.canvas, 2, rect);
    EXPECT_GT(Ink(second.pixel(41, 221)), 0.9) << "the new dot is shown";
    EXPECT_LT(Ink(first.pixel(41, 221)), 0.1);
    CanvasPainting fresh;
    EXPECT_EQ(second, PaintedAt(fresh, small.canvas, 2, rect));
    small.canvas.LineTo(200, 90);
    small.canvas.LineTo(230, 115);
    const QImage third = PaintedAt(painting, small.canvas, 2, rect);
    const QImage afresh = PaintedAt(fresh, small.canvas, 2, rect);
    int differing = 0;
    for (int y = 0; y < third.height(); ++y) {
        for (int x = 0; x < third.width(); ++x) {
            differing += std::abs(Ink(third.pixel(x, y)) - Ink(afresh.pixel(x, y))) > 0.1 ? 1 : 0;
        }
    }
    EXPECT_LE(differing, 4) << "only the smoothing where the curve went on may differ";
    EXPECT_GT(Ink(third.pixel(400, 180)), 0.4) << "the curve's new part is shown";
    EXPECT_EQ(painting.Tiles().ReplayedTiles(), replayed) << "the tiles were brought up to date";

    small.canvas.FillRect(0, 0, 240, 120);
    const QImage cleared = PaintedAt(painting, small.canvas, 2, rect);
    EXPECT_LT(Ink(cleared.pixel(41, 221)), 0.1) << "a cleared picture is white again";
    EXPECT_EQ(painting.Tiles().ReplayedTiles(), replayed + 2);
    EXPECT_EQ(PaintedAt(painting, small.canvas, 3, rect).size(), QSize(720, 360));
}

// A widget scrolled to an odd column lies half a device pixel off the grid
// at ratio 1.5; its tiles must still meet without a column between them.
TEST(CanvasPaintingTest, TilesMeetAtAFractionalDevicePosition) {
    Canvas canvas(600, 600);
    canvas.MoveTo(0, 350);
    canvas.LineTo(600, 350);
    CanvasPainting painting;
    const qreal ratio = 1.5;
    const QPoint scrolled(301, 301);  // canvas (301, 301) at the screen's corner
    QImage screen(300, 300, QImage::Format_RGB32);
    screen.setDevicePixelRatio(ratio);
    screen.fill(Qt::magenta);
    {
        QPainter painter(&screen);
        painter.translate(-scrolled);
        painting.Paint(painter, &canvas.Image(), &canvas.Drawing(),
                       QRect(scrolled, QSize(200, 200)));
    }
    int unpainted = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            unpainted += screen.pixel(x, y) == qRgb(255, 0, 255) ? 1 : 0;
        }
    }
    EXPECT_EQ(unpainted, 0);
    EXPECT_GT(painting.Tiles().ReplayedTiles(), 1u) << "the rectangle spans tiles";
}

// The window's own picture: at ratio 1 exactly the canvas; rendered at
// ratio 2 the replay.
class CanvasWidgetRatioTest : public MainFormTest {
protected:
    CanvasWidget* Picture() { return Find<CanvasWidget>("Image1"); }
    QImage Rendered(qreal ratio, const QRect& rect) {
        QImage screen((QSizeF(rect.size()) * ratio).toSize(), QImage::Format_RGB32);
        screen.setDevicePixelRatio(ratio);
        Picture()->render(&screen, QPoint(), QRegion(rect));
        return screen;
    }
};

TEST_F(CanvasWidgetRatioTest, TheVisibleViewIsTheCanvasPixelForPixelAtRatioOne) {
    Start();
    Build("sin(x)*3", kBlue);
    Build("x^2/4", kRed, "3");
    auto* scroll = Find<QScrollArea>("ScrollBox1");
    const QRect visible(scroll->horizontalScrollBar()->value(),
                        scroll->verticalScrollBar()->value(), scroll->viewport()->width(),
                        scroll->viewport()->height());
    ASSERT_GT(visible.width(), 100);
    ASSERT_DOUBLE_EQ(Picture()->devicePixelRatioF(), 1.0);
    const QImage shown = Picture()->grab(visible).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, form_->Plot().GetCanvas().Image().copy(visible));
}

TEST_F(CanvasWidgetRatioTest, AtRatioTwoTheWidgetShowsTheReplayOfTheNewestPicture) {
    Start();
    Build("x/3", kBlue);
    const QRect rect(900, 900, 200, 200);
    const QImage before = Rendered(2, rect);
    // x/3 passes canvas row 1000 - 100/3 at column 1100 - 1: device row
    // 2 * 967 in the last device columns.
    const QImage doubled = PixelDoubled(form_->Plot().GetCanvas().Image().copy(rect), 2);
    EXPECT_NE(before, doubled);
    const std::vector<int> edge = TopEdge(before, 220, 380, 0, 400);
    for (std::size_t k = 1; k < edge.size(); ++k) {
        EXPECT_GE(edge[k - 1] - edge[k], 0);
        EXPECT_LE(edge[k - 1] - edge[k], 1) << k;
    }
    Build("-x", kRed);
    const QImage after = Rendered(2, rect);
    EXPECT_NE(after, before) << "the new curve is painted, not the kept tiles";
    EXPECT_GT(qRed(after.pixel(2 * 150 + 1, 2 * 150 + 1)), 200);
    EXPECT_LT(qGreen(after.pixel(2 * 150 + 1, 2 * 150 + 1)), 60);
}

// The events of the picture as one readable sequence.
class CanvasWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture_ = QImage(300, 200, QImage::Format_RGB32);
        picture_.fill(Qt::white);
        for (int x = 0; x < 300; ++x) {
            picture_.setPixel(x, x % 200, qRgb(x % 256, 40, 200));
        }
        area_.resize(200, 150);
        widget_ = new CanvasWidget;
        widget_->SetPicture(&picture_);
        area_.setWidget(widget_);
        area_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area_));
        connect();
    }

    void connect() {
        QObject::connect(widget_, &CanvasWidget::pressed, [this](Qt::MouseButton, int x, int y) {
            events_.push_back("down " + std::to_string(x) + "," + std::to_string(y));
        });
        QObject::connect(widget_, &CanvasWidget::clicked, [this] { events_.push_back("click"); });
        QObject::connect(widget_, &CanvasWidget::released, [this](Qt::MouseButton, int x, int y) {
            events_.push_back("up " + std::to_string(x) + "," + std::to_string(y));
        });
    }

    QImage picture_;
    QScrollArea area_;
    CanvasWidget* widget_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(CanvasWidgetTest, ShowsThePictureOneToOne) {
    EXPECT_EQ(widget_->size(), QSize(300, 200));
    const QImage shown =
        widget_->grab(QRect(20, 30, 60, 50)).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, picture_.copy(20, 30, 60, 50));
}

TEST_F(CanvasWidgetTest, ALeftReleaseOnThePictureIsAClickBeforeTheRelease) {
    QTest::mousePress(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(50, 60));
    EXPECT_EQ(events_, (std::vector<std::string>{"down 10,20", "click", "up 50,60"}));
}

TEST_F(CanvasWidgetTest, ALeftReleaseOffTheCanvasIsNoClick) {
    QTest::mousePress(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(310, 60));
    EXPECT_EQ(events_, (std::vector<std::string>{"down 10,20", "up 310,60"}));
}

TEST_F(CanvasWidgetTest, TheSecondReleaseOfADoubleClickIsNoClick) {
    // What a double click delivers: press, release, double-click press, release.
    QTest::mousePress(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseDClick(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(events_, (std::vector<std::string>{"down 10,20", "click", "up 10,20", "down 10,20",
                                                 "up 10,20"}));
}

TEST_F(CanvasWidgetTest, ARightReleaseCountsOnlyOverTheVisiblePicture) {
    QTest::mousePress(widget_, Qt::RightButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::RightButton, {}, QPoint(250, 20));  // scrolled out of view
    QTest::mousePress(widget_, Qt::RightButton, {}, QPoint(10, 20));
    QTest::mouseRelease(widget_, Qt::RightButton, {}, QPoint(30, 40));
    EXPECT_EQ(events_, (std::vector<std::string>{"down 10,20", "down 10,20", "up 30,40"}));
}

}  // namespace
}  // namespace kurvana::testing
