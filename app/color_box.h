// A colour box: each entry a swatch with the colour's readable name, the
// colour value kept with the entry. The swatches are framed in the palette's
// text colour.
#pragma once

#include <optional>
#include <span>

#include <QComboBox>

#include "raster/colors.h"

namespace kurvana {

class ColorBox : public QComboBox {
    Q_OBJECT

public:
    explicit ColorBox(QWidget* parent = nullptr);

    void AddColors(std::span<const NamedColor> colors);
    // nullopt when no entry is selected.
    std::optional<Color> SelectedColor() const;
    Color ColorAt(int index) const;
    // Selects the entry of a colour; a colour the box does not offer leaves
    // no entry selected. Raises no change of the user's.
    void SelectColor(Color color);

protected:
    // A new palette gives the swatches' frames its text colour.
    void changeEvent(QEvent* event) override;

private:
    QColor FrameColor() const;
};

}  // namespace kurvana
