/*
 * Paints the logo in layers, each over the one before: white ground, grid, axes, curves and
 * border. Measures derive from the requested size, with lower limits that keep lines visible in
 * small pictures.
 */
#include "app/logo.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

namespace kurvana {

QPixmap PaintLogo(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = size.width();
    const qreal height = size.height();
    // For 64 by 64 the cell is 8 and the origin is (32, 35.2).
    const qreal cell = std::max<qreal>(4, std::min(width, height) / 8);
    const QPointF origin(width / 2, height * 0.55);

    painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA4), 1));
    // Starting at the remainder puts a grid line exactly on each axis: rows begin at 3.2 and reach
    // 35.2 after four cells.
    for (qreal x = std::fmod(origin.x(), cell); x < width; x += cell) {
        painter.drawLine(QPointF(x, 0), QPointF(x, height));
    }
    for (qreal y = std::fmod(origin.y(), cell); y < height; y += cell) {
        painter.drawLine(QPointF(0, y), QPointF(width, y));
    }
    painter.setPen(QPen(Qt::black, std::max<qreal>(1, width / 64)));
    painter.drawLine(QPointF(0, origin.y()), QPointF(width, origin.y()));
    painter.drawLine(QPointF(origin.x(), 0), QPointF(origin.x(), height));

    QPainterPath sine;
    QPainterPath parabola;
    for (int step = 0; step <= 200; ++step) {
        const qreal x = width * step / 200;
        const qreal u = (x - origin.x()) / cell;
        // Pixel y grows downwards, so values are subtracted. The parabola's lowest point lies 2.5
        // cells below the horizontal axis.
        const QPointF onSine(x, origin.y() - 1.5 * cell * std::sin(u));
        const QPointF onParabola(x, origin.y() - cell * (u * u / 2 - 2.5));
        if (step == 0) {
            sine.moveTo(onSine);
            parabola.moveTo(onParabola);
        } else {
            sine.lineTo(onSine);
            parabola.lineTo(onParabola);
        }
    }
    const qreal curveWidth = std::max<qreal>(1.5, width / 32);
    painter.setPen(QPen(QColor(0x00, 0x00, 0xFF), curveWidth));
    painter.drawPath(sine);
    painter.setPen(QPen(QColor(0x00, 0x80, 0x00), curveWidth));
    painter.drawPath(parabola);
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The outline covers one pixel more than the given size, hence the -1 that keeps the right and
    // bottom edges inside.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return pixmap;
}

}  // namespace kurvana
