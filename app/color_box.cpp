#include "app/color_box.h"

#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace kurvana {
namespace {

constexpr QSize kSwatchSize(16, 12);

// The colour in a frame of the palette's text colour, which stands out from
// the field whatever the palette (a black swatch on a dark panel too); drawn
// for the usual device pixel ratios, so that it stays sharp on every screen.
QIcon Swatch(Color color, const QColor& frame) {
    QIcon icon;
    for (const int ratio : {1, 2, 3}) {
        QPixmap pixmap(kSwatchSize * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(ToQColor(color));
        QPainter painter(&pixmap);
        painter.setPen(QPen(frame, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(QRectF(0.5, 0.5, kSwatchSize.width() - 1, kSwatchSize.height() - 1));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(kSwatchSize);
}

void ColorBox::AddColors(std::span<const NamedColor> colors) {
    for (const NamedColor& color : colors) {
        addItem(Swatch(color.value, FrameColor()), QString::fromLatin1(color.displayName),
                QVariant::fromValue<qint32>(color.value));
    }
}

QColor ColorBox::FrameColor() const {
    return palette().color(QPalette::Text);
}

void ColorBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        for (int index = 0; index < count(); ++index) {
            setItemIcon(index, Swatch(ColorAt(index), FrameColor()));
        }
    }
}

Color ColorBox::ColorAt(int index) const {
    return itemData(index).value<qint32>();
}

std::optional<Color> ColorBox::SelectedColor() const {
    if (currentIndex() < 0) {
        return std::nullopt;
    }
    return ColorAt(currentIndex());
}

void ColorBox::SelectColor(Color color) {
    for (int index = 0; index < count(); ++index) {
        if (ColorAt(index) == color) {
            setCurrentIndex(index);
            return;
        }
    }
    setCurrentIndex(-1);
}

}  // namespace kurvana
