// How the lines of «Список графиков» look: after the line's check box, a
// small swatch of the curve's colour and width, then the text «y=…». The
// swatch is read from the table entry of the line's row whenever the line is
// painted, so it follows every change of the entry; the line's own data is
// its text and check box alone.
#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

#include "function_list/function_table.h"
#include "raster/colors.h"

namespace kurvana {

class FunctionSwatchDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    FunctionSwatchDelegate(const FunctionTable& table, QObject* parent);

    // The swatch of a curve: a bar of its colour, as thick as its pen (at
    // most the swatch's height), on a transparent ground. A colour too light
    // to see on the list's ground gets a grey outline.
    static QPixmap Swatch(Color color, std::int32_t width);
    static QSize SwatchSize() { return QSize(24, 12); }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const FunctionTable& table_;
};

}  // namespace kurvana
