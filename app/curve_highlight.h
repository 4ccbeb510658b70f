// The mark of the curve whose line is selected in «Список графиков»: the
// curve's own samples drawn again over the picture, thicker and half
// transparent. It is painted on a child of the picture widget that covers
// it and lets every mouse event through, so the canvas, and every file or
// page made from it, never holds the mark, and the picture widget keeps its
// own painting. Shown only while a curve is marked.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPolygonF>
#include <QRectF>
#include <QWidget>

#include "raster/colors.h"
#include "view/view_state.h"

namespace kurvana {

class CurveHighlight : public QWidget {
    Q_OBJECT

public:
    // What is marked: the expression as the table holds it, the curve's pen,
    // and the view it is drawn at.
    struct Curve {
        std::string expr;
        Color color = clBlack;
        std::int32_t width = 1;
        ViewState view;
    };

    // current tells what is to be marked now, nullopt for nothing.
    CurveHighlight(QWidget& picture, std::function<std::optional<Curve>()> current);

    // Asks current again and shows, moves or takes away the mark. The curve
    // is traced anew only when the expression, the pen or the view changed.
    void Refresh();
    bool Marking() const { return marked_.has_value(); }
    // The pen width of the mark for a curve of the given width.
    static int MarkWidth(std::int32_t curveWidth);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool Same(const std::optional<Curve>& a, const std::optional<Curve>& b);

    std::function<std::optional<Curve>()> current_;
    std::optional<Curve> marked_;
    std::vector<QPolygonF> runs_;
    std::vector<QRectF> bounds_;  // of each run
};

}  // namespace kurvana
