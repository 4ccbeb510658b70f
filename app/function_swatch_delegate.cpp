/*
 * Adds a colour bar to a list line by filling in the style option that the base delegate paints
 * from. initStyleOption finds the table entry by the line's row number, and Swatch paints the
 * pixmap that becomes the icon.
 */
#include "app/function_swatch_delegate.h"

#include <algorithm>

#include <QPainter>

namespace kurvana {

FunctionSwatchDelegate::FunctionSwatchDelegate(const FunctionTable& table, QObject* parent)
    : QStyledItemDelegate(parent), table_(table) {}

QPixmap FunctionSwatchDelegate::Swatch(Color color, std::int32_t width) {
    const QSize size = SwatchSize();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Width 1 is drawn 2 thick and width 20 is cut to 12. The bar is then centred, so width 4
    // starts at y = 4.
    const int thickness = std::clamp(width, 2, size.height());
    const QRect bar(1, (size.height() - thickness) / 2, size.width() - 2, thickness);
    const QColor shown = ToQColor(color);
    painter.fillRect(bar, shown);
    if (shown.lightness() > 230) {
        painter.setPen(Qt::gray);
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
    }
    return pixmap;
}

void FunctionSwatchDelegate::initStyleOption(QStyleOptionViewItem* option,
                                             const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const int row = index.row();
    // A row without an entry, or past the table's capacity, keeps its plain look instead of
    // reading outside Functions.
    if (row < 0 || row >= std::min(table_.FuncCount, kFunctionCapacity)) {
        return;
    }
    const TFuncRec& entry = table_.Functions[static_cast<std::size_t>(row)];
    option->features |= QStyleOptionViewItem::HasDecoration;
    // The swatch shows its colour on a selected line too, not tinted.
    const QPixmap swatch = Swatch(entry.Color, entry.Width);
    QIcon icon;
    icon.addPixmap(swatch, QIcon::Normal);
    icon.addPixmap(swatch, QIcon::Selected);
    option->icon = icon;
    option->decorationSize = SwatchSize();
}

}  // namespace kurvana
