// JPEG export of the full default canvas: a plotted plane of 2000 x 2000
// pixels with grid, axes and a curve, encoded and written to a file.
#include <benchmark/benchmark.h>

#include <cmath>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "output/jpeg_encoder.h"
#include "output/picture_output.h"

namespace {

QImage PlottedCanvas() {
    QImage canvas(2000, 2000, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setPen(QColor(192, 192, 192));
    for (int i = 0; i < 2000; i += 20) {
        painter.drawLine(i, 0, i, 1999);
        painter.drawLine(0, i, 1999, i);
    }
    painter.setPen(Qt::black);
    painter.drawLine(1000, 0, 1000, 1999);
    painter.drawLine(0, 1000, 1999, 1000);
    painter.setPen(QPen(Qt::blue, 3));
    QPoint previous(0, 1000);
    for (int x = 1; x < 2000; ++x) {
        const QPoint next(x,
                          1000 - static_cast<int>(std::lround(400 * std::sin((x - 1000) / 80.0))));
        painter.drawLine(previous, next);
        previous = next;
    }
    return canvas;
}

void BM_JpegExportFullCanvas(benchmark::State& state) {
    const QImage canvas = PlottedCanvas();
    QTemporaryDir directory;
    const QString path = directory.filePath("canvas.jpg");
    for (auto _ : state) {
        kurvana::WritePictureFile(canvas, path, kurvana::PictureFormat::Jpeg);
    }
}
BENCHMARK(BM_JpegExportFullCanvas)->Unit(benchmark::kMillisecond);

// The encoder alone, to tell its share from the file's.
void BM_EncodeJpegFullCanvas(benchmark::State& state) {
    const QImage canvas = PlottedCanvas();
    for (auto _ : state) {
        benchmark::DoNotOptimize(kurvana::EncodeJpeg(canvas));
    }
}
BENCHMARK(BM_EncodeJpegFullCanvas)->Unit(benchmark::kMillisecond);

}  // namespace
