#include "app/color_box.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace kurvana {
namespace {

QIcon Swatch(Color color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

}  // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(16, 12));
}

void ColorBox::AddColors(std::span<const NamedColor> colors) {
    for (const NamedColor& color : colors) {
        addItem(Swatch(color.value), QString::fromLatin1(color.displayName),
                QVariant::fromValue<qint32>(color.value));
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
