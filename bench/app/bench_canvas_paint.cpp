// The picture's paint on the screen: paints of a whole viewport of the
// default canvas, with a full list of 257 curves drawn, through the real
// widget rendered into a picture of the screen's pixel ratio. Ratio 1 paints
// the raster's pixels; 1.5 and 2 replay the display list at the device's
// resolution into tiles that later paints copy. Arguments: ratio in
// hundredths, viewport width and height in canvas pixels (the viewport of a
// maximised window on a screen of 1280 x 800 and of 1920 x 1080 logical
// pixels). Runs offscreen unless a platform is set.
#include <array>
#include <string>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRegion>

#include "app/canvas_widget.h"
#include "bench/support/plotted_plane.h"
#include "bench/support/run_benchmarks.h"
#include "function_list/function_table.h"
#include "view/plot_view.h"

namespace {

// The default plane with a full list drawn.
struct FullPlane : kurvana::bench::PlottedPlane {
    FullPlane() {
        ListTypical(kurvana::kFunctionCapacity, kurvana::bench::ShadeOfBlue);
        plot.RedrawList();
    }
};

FullPlane& ThePlane() {
    static FullPlane plane;
    return plane;
}

// A viewport of the canvas as the widget shows it at a ratio.
struct Screen {
    explicit Screen(const benchmark::State& state)
        : ratio(static_cast<qreal>(state.range(0)) / 100),
          viewport(static_cast<int>(state.range(1)), static_cast<int>(state.range(2))),
          // The middle of the canvas, where the curves are densest.
          shown(QPoint(1000 - viewport.width() / 2, 1000 - viewport.height() / 2), viewport),
          pixels((QSizeF(viewport) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied) {
        pixels.setDevicePixelRatio(ratio);
    }
    void Paint(kurvana::CanvasWidget& widget, const QRect& rect) {
        widget.render(&pixels, QPoint(), QRegion(rect));
        benchmark::DoNotOptimize(pixels.constBits());
    }
    qreal ratio;
    QSize viewport;
    QRect shown;
    QImage pixels;
};

// The widget showing the full plane, or nothing when its list gave up.
bool ShowPlane(kurvana::CanvasWidget& widget, benchmark::State& state) {
    const kurvana::Canvas& canvas = ThePlane().plot.GetCanvas();
    if (!canvas.Drawing().Complete()) {
        state.SkipWithError("the display list of 257 curves is not complete");
        return false;
    }
    widget.SetPicture(&canvas.Image());
    widget.SetDrawing(&canvas.Drawing());
    return true;
}

// A paint of the whole viewport again (an exposure, an overlay's change):
// at ratios other than 1 from the tiles a first paint kept.
void BM_PaintViewport257(benchmark::State& state) {
    kurvana::CanvasWidget widget;
    if (!ShowPlane(widget, state)) {
        return;
    }
    Screen screen(state);
    screen.Paint(widget, screen.shown);
    for (auto _ : state) {
        screen.Paint(widget, screen.shown);
    }
}

// The first paint after the picture changed: every tile replayed.
void BM_FirstPaintAfterAChange257(benchmark::State& state) {
    kurvana::CanvasWidget widget;
    if (!ShowPlane(widget, state)) {
        return;
    }
    Screen screen(state);
    for (auto _ : state) {
        state.PauseTiming();
        ShowPlane(widget, state);  // drops what was kept
        state.ResumeTiming();
        screen.Paint(widget, screen.shown);
    }
}

// The paint after one more curve plotted over the 257 (as «Построить
// график» does): the kept tiles are brought up to date with the new curve.
void BM_PaintAfterOneMorePlot257(benchmark::State& state) {
    FullPlane& plane = ThePlane();
    kurvana::Canvas& canvas = plane.plot.GetCanvas();
    kurvana::CanvasWidget widget;
    widget.SetPicture(&canvas.Image());
    widget.SetDrawing(&canvas.Drawing());
    Screen screen(state);
    screen.Paint(widget, screen.shown);
    int curve = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plane.plot.DrawFunction("sin(x)*" + std::to_string(++curve % 9 + 1), 0x008000, 2, false);
        state.ResumeTiming();
        screen.Paint(widget, screen.shown);
    }
    if (!canvas.Drawing().Complete()) {
        state.SkipWithError("the display list gave up");
    }
    plane.plot.RedrawList();  // the plane as the other benchmarks take it
}

// Scrolling: the viewport moved 16 canvas pixels right and down at every
// paint, as a scroll bar dragged steadily; the whole viewport is painted
// each time, new tiles replayed as they come into view.
void BM_ScrollStep257(benchmark::State& state) {
    kurvana::CanvasWidget widget;
    if (!ShowPlane(widget, state)) {
        return;
    }
    Screen screen(state);
    const QRect start = screen.shown.translated(-200, -200);
    QRect rect = start;
    screen.Paint(widget, rect);
    int steps = 0;
    for (auto _ : state) {
        rect.translate(16, 16);
        if (++steps == 25) {
            steps = 0;
            rect = start;
        }
        screen.Paint(widget, rect);
    }
}

void ScreenSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"ratio_pct", "width", "height"});
    for (const int ratio : {100, 150, 200}) {
        benchmark->Args({ratio, 1060, 700});
    }
    benchmark->Args({200, 1700, 980});
}

BENCHMARK(BM_PaintViewport257)->Apply(ScreenSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintAfterAChange257)
    ->Apply(ScreenSizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_PaintAfterOneMorePlot257)
    ->Apply(ScreenSizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_ScrollStep257)->Apply(ScreenSizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kurvana::bench::RunBenchmarks<QApplication>(argc, argv);
}
