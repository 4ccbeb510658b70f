#include "output/legend.h"

#include <algorithm>
#include <cstdlib>

#include "function_list/function_table.h"
#include "function_list/list_arrangement.h"

namespace kurvana {

namespace {

constexpr int kInset = 8;          // from the picture's corner to the box
constexpr int kPadding = 6;        // from the border to the rows
constexpr int kSampleLength = 32;  // the room of a row's line, its caps included
constexpr int kGap = 6;            // between the line and the text
constexpr int kRowSpacing = 4;
constexpr int kDotPeriod = 6;  // the canvas's dot pattern

int PenWidth(const LegendRow& row) {
    return std::clamp(row.width, 1, 20);
}

int RowHeight(const LegendRow& row) {
    return std::max(Canvas::TextExtent(row.text).height(), PenWidth(row)) + kRowSpacing;
}

// Hands a replayed drawing on to another display list, item by item.
class AppendTo : public DrawingVisitor {
public:
    explicit AppendTo(DisplayList& target) : target_(target) {}

    void Polyline(const Pen& pen, int dotPhase, std::span<const std::int32_t> xy) override {
        for (std::size_t k = 0; k + 3 < xy.size(); k += 2) {
            const std::int64_t dx = std::int64_t{xy[k + 2]} - xy[k];
            const std::int64_t dy = std::int64_t{xy[k + 3]} - xy[k + 1];
            target_.Line(pen, dotPhase, xy[k], xy[k + 1], xy[k + 2], xy[k + 3]);
            dotPhase = static_cast<int>((dotPhase + std::max(std::llabs(dx), std::llabs(dy))) %
                                        kDotPeriod);
        }
    }
    void FarLine(const Pen& pen, int dotPhase, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                 std::int64_t y1) override {
        target_.Line(pen, dotPhase, x0, y0, x1, y1);
    }
    void Fill(const QRect& rect) override { target_.Fill(rect); }
    void Text(std::int32_t x, std::int32_t y, std::string_view text) override {
        target_.Text(x, y, text);
    }

private:
    DisplayList& target_;
};

}  // namespace

std::vector<LegendRow> LegendRows(const FunctionTable& table) {
    std::vector<LegendRow> rows;
    const int count = std::min(table.FuncCount, kFunctionCapacity);
    for (int k = 0; k < count; ++k) {
        if (IsFunctionShown(table, k)) {
            const TFuncRec& entry = table.Functions[static_cast<std::size_t>(k)];
            rows.push_back({"y=" + GetRecordText(entry.Expr), entry.Color, entry.Width});
        }
    }
    return rows;
}

QRect LegendBox(std::span<const LegendRow> rows, QPoint corner) {
    if (rows.empty()) {
        return QRect();
    }
    int textWidth = 0;
    int height = 0;
    for (const LegendRow& row : rows) {
        textWidth = std::max(textWidth, Canvas::TextExtent(row.text).width());
        height += RowHeight(row);
    }
    return QRect(corner.x() + kInset, corner.y() + kInset,
                 2 * kPadding + kSampleLength + kGap + textWidth, 2 * kPadding + height);
}

void DrawLegend(Canvas& canvas, std::span<const LegendRow> rows, QPoint corner) {
    const QRect box = LegendBox(rows, corner);
    if (box.isEmpty()) {
        return;
    }
    canvas.FillRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetOpaqueGaps(false);
    canvas.SetPenColor(clBlack);
    canvas.SetPenWidth(1);
    canvas.MoveTo(box.left(), box.top());
    canvas.LineTo(box.right(), box.top());
    canvas.LineTo(box.right(), box.bottom());
    canvas.LineTo(box.left(), box.bottom());
    canvas.LineTo(box.left(), box.top());

    int top = box.top() + kPadding;
    for (const LegendRow& row : rows) {
        const int height = RowHeight(row);
        const int width = PenWidth(row);
        const int middle = top + height / 2;
        // A wide pen's round caps reach half its width beyond the ends.
        const int left = box.left() + kPadding + width / 2;
        const int right = box.left() + kPadding + kSampleLength - (width + 1) / 2;
        canvas.SetPenColor(row.color);
        canvas.SetPenWidth(width);
        canvas.MoveTo(left, middle);
        canvas.LineTo(std::max(right, left + 1), middle);
        const int textHeight = Canvas::TextExtent(row.text).height();
        canvas.TextOut(box.left() + kPadding + kSampleLength + kGap,
                       top + (height - textHeight) / 2, row.text);
        top += height;
    }
}

PictureWithLegend::PictureWithLegend(const QImage& raster, const DisplayList* drawing,
                                     const QRect& region, std::span<const LegendRow> rows)
    : canvas_(std::make_unique<Canvas>(0, 0)) {
    // The copy draws on the picture's pixels; writing them into the raster
    // leaves the copy's own drawing empty, so that it holds the legend alone.
    canvas_->Image() = raster.convertToFormat(QImage::Format_RGB32);
    const QRect visible = region.intersected(raster.rect());
    const bool complete = drawing != nullptr && drawing->Complete();
    if (complete) {
        drawing_.emplace(*drawing);
    }
    if (visible.isEmpty() || rows.empty()) {
        return;
    }
    DrawLegend(*canvas_, rows, visible.topLeft());
    if (!complete) {
        return;
    }
    // The box lies inside the raster's corner, never over all of it, so
    // the copy's drawing holds just what the legend drew.
    AppendTo append(*drawing_);
    canvas_->Drawing().Replay(append);
}

}  // namespace kurvana
