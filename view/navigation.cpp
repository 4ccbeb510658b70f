#include "view/navigation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/solver.h"
#include "raster/nearest.h"
#include "text/codepage.h"

namespace kurvana {

namespace {

// Zooms of more notches than this in one event go no further: the ladders
// are shorter.
constexpr int kMostNotches = 64;

// One axis of the canvas: a canvas coordinate is
// origin + sign * (plane offset - shift * Edin), the plane offset in pixels
// at the view's scale: columns from CenterX with sign 1, rows from CenterY
// with sign -1 (rows grow downwards).
struct Axis {
    std::int64_t origin;
    int sign;
};

struct AxisScrollPlace {
    std::int64_t shift = 0;
    int scroll = 0;
    bool withinLimit = false;
};

// The shift and the scroll position that put the plane offset planeOffset
// (pixels at the unit segment edin) at the position `visible` of the
// visible part along the axis. Of all shifts that keep the scroll within
// 0 ... scrollMax the one whose scroll lies nearest to `scroll` is taken;
// when none does, the one that needs the scroll held least. The scroll is
// rounded to a whole pixel, so the point is off by half a pixel at most.
AxisScrollPlace PlaceOnAxis(const Axis& axis, long double planeOffset, long double visible,
                            std::int32_t edin, int scroll, int scrollMax) {
    AxisScrollPlace place;
    // The scroll position that shows the point at `visible` with the shift k
    // is target - step * k.
    const long double target = axis.origin + axis.sign * planeOffset - visible;
    const long double step = static_cast<long double>(axis.sign) * edin;
    long double low = (target - scrollMax) / step;
    long double high = target / step;
    if (low > high) {
        std::swap(low, high);
    }
    const long double lowest = std::ceil(low);
    const long double highest = std::floor(high);
    long double shift = std::nearbyint((target - scroll) / step);
    if (lowest <= highest) {
        shift = std::clamp(shift, lowest, highest);
    } else {
        shift = std::nearbyint((target - scrollMax / 2.0L) / step);
    }
    if (!std::isfinite(shift) || std::fabs(shift * edin) > kMaxShiftPixels) {
        return place;
    }
    place.shift = static_cast<std::int64_t>(shift);
    place.withinLimit = true;
    const long double position = std::clamp(target - step * shift, 0.0L, 1.0L * scrollMax);
    place.scroll = static_cast<int>(std::nearbyint(position));
    return place;
}

// Whether the scroll box can take up any remainder of a division of edin
// pixels on both axes: some position in every run of edin pixels must lie
// within its bounds.
bool FitsTheScrollRoom(std::int32_t edin, const ScrollBox& box) {
    const std::int64_t room = std::int64_t{std::min(box.HorizontalMax, box.VerticalMax)} + 1;
    return std::abs(std::int64_t{edin}) <= room;
}

Axis Columns(const ViewState& view) {
    return {view.CenterX, 1};
}
Axis Rows(const ViewState& view) {
    return {view.CenterY, -1};
}

std::string Text(const char* utf8) {
    return ToCp1251(utf8);
}

// "единичный отрезок N, цена деления M"
std::string ScaleWords(std::int32_t edin, std::int32_t zena) {
    return Text("единичный отрезок ") + solver::WriteNumber(edin) + Text(", цена деления ") +
           solver::WriteNumber(zena);
}

// "в центре поля X;Y": the plane point at the canvas pixel (CenterX, CenterY).
std::string CentreWords(const ViewPlace& place) {
    const auto value = [&](std::int32_t shift) {
        return solver::WriteNumber(static_cast<long double>(std::int64_t{shift} * place.Zena));
    };
    return Text("в центре поля ") + value(place.ShiftX) + ";" + value(place.ShiftY);
}

std::string CentreText(const ViewPlace& place) {
    const std::string words = CentreWords(place);
    // The words begin with a lower-case letter of the code page; the
    // sentence with its capital.
    return Text("В") + words.substr(Text("в").size());
}

}  // namespace

std::string ScaleText(std::int32_t edin, std::int32_t zena) {
    return Text("Масштаб: ") + ScaleWords(edin, zena);
}

const std::string& ShiftLimitText() {
    static const std::string text =
        Text("Начало координат не может уйти от середины поля дальше чем на 1000000000 пикселей");
    return text;
}

ViewPlace PlaneNavigation::CurrentPlace() const {
    const ViewState& view = plot_.View();
    const ScrollBox scroll = port_.Scroll();
    return ViewPlace{view.Edin,   view.Zena,         view.ShiftX,
                     view.ShiftY, scroll.Horizontal, scroll.Vertical};
}

void PlaneNavigation::StartAt() {
    const ViewState& view = plot_.View();
    start_ = ZoomScale{view.Edin, view.Zena};
    ViewPlace place = CurrentPlace();
    place.ShiftX = 0;
    place.ShiftY = 0;
    history_.Reset(place);
}

void PlaneNavigation::NoteView() {
    history_.Add(CurrentPlace());
}

void PlaneNavigation::Redraw() {
    plot_.DrawAxes();
    plot_.DrawAllFunctions(false);
}

void PlaneNavigation::Apply(const ViewPlace& place) {
    ViewState& view = plot_.View();
    view.Edin = place.Edin;
    view.Zena = place.Zena;
    view.ShiftX = place.ShiftX;
    view.ShiftY = place.ShiftY;
    port_.ShowScale(view.Edin, view.Zena);
    port_.SetScroll(place.HorizontalScroll, place.VerticalScroll);
}

void PlaneNavigation::Show(const ViewPlace& place, const std::string& status) {
    // The view being left keeps where it was scrolled to; a view another
    // command made and did not record is recorded first.
    NoteView();
    Apply(place);
    history_.Add(CurrentPlace());
    Redraw();
    plot_.Status().ShowStatus(status);
}

void PlaneNavigation::Return(const std::optional<ViewPlace>& place, const char* found,
                             const char* none) {
    if (!place) {
        plot_.Status().ShowStatus(Text(none));
        return;
    }
    Apply(*place);
    const ScrollBox box = port_.Scroll();
    history_.KeepScroll(box.Horizontal, box.Vertical);
    Redraw();
    plot_.Status().ShowStatus(Text(found) + ScaleWords(place->Edin, place->Zena) + ", " +
                              CentreWords(*place));
}

void PlaneNavigation::ZoomAt(int notches, std::int64_t column, std::int64_t row) {
    if (notches == 0) {
        return;
    }
    const ViewState& view = plot_.View();
    const bool in = notches > 0;
    const ScrollBox box = port_.Scroll();
    ZoomScale scale{view.Edin, view.Zena};
    int done = 0;
    for (int n = 0; n < std::min(std::abs(notches), kMostNotches); ++n) {
        const std::optional<ZoomScale> next = in ? ZoomedIn(scale) : ZoomedOut(scale);
        if (!next || (in && next->Edin != scale.Edin && !FitsTheScrollRoom(next->Edin, box))) {
            break;
        }
        scale = *next;
        ++done;
    }
    if (done == 0) {
        plot_.Status().ShowStatus(
            Text(in ? "Масштаб больше не увеличивается: " : "Масштаб больше не уменьшается: ") +
            ScaleWords(view.Edin, view.Zena));
        return;
    }
    // The plane point under the pointer, as pixels from the origin at the
    // new scale: the old offset times Edin'/Edin and Zena/Zena'.
    const long double ratio = static_cast<long double>(scale.Edin) * view.Zena /
                              (static_cast<long double>(view.Edin) * scale.Zena);
    const long double columnOffset = ColumnOffset(view, column) * ratio;
    const long double rowOffset = RowOffset(view, row) * ratio;
    const AxisScrollPlace x = PlaceOnAxis(Columns(view), columnOffset, column - box.Horizontal,
                                          scale.Edin, box.Horizontal, box.HorizontalMax);
    const AxisScrollPlace y = PlaceOnAxis(Rows(view), rowOffset, row - box.Vertical, scale.Edin,
                                          box.Vertical, box.VerticalMax);
    if (!x.withinLimit || !y.withinLimit) {
        plot_.Status().ShowStatus(ShiftLimitText());
        return;
    }
    Show(ViewPlace{scale.Edin, scale.Zena, static_cast<std::int32_t>(x.shift),
                   static_cast<std::int32_t>(y.shift), x.scroll, y.scroll},
         ScaleText(scale.Edin, scale.Zena));
}

void PlaneNavigation::ZoomAtMiddle(int notches) {
    const ScrollBox box = port_.Scroll();
    ZoomAt(notches, std::int64_t{box.Horizontal} + box.VisibleWidth / 2,
           std::int64_t{box.Vertical} + box.VisibleHeight / 2);
}

void PlaneNavigation::Pan(int dx, int dy) {
    const ViewState& view = plot_.View();
    if ((dx == 0 && dy == 0) || view.Edin == 0) {
        return;
    }
    // The plane point at the top left of what is shown goes with the
    // pointer, to (dx, dy) within the visible part.
    const ScrollBox box = port_.Scroll();
    const AxisScrollPlace x =
        PlaceOnAxis(Columns(view), static_cast<long double>(ColumnOffset(view, box.Horizontal)), dx,
                    view.Edin, box.Horizontal, box.HorizontalMax);
    const AxisScrollPlace y =
        PlaceOnAxis(Rows(view), static_cast<long double>(RowOffset(view, box.Vertical)), dy,
                    view.Edin, box.Vertical, box.VerticalMax);
    if (!x.withinLimit || !y.withinLimit) {
        plot_.Status().ShowStatus(ShiftLimitText());
        return;
    }
    const ViewPlace place{view.Edin,
                          view.Zena,
                          static_cast<std::int32_t>(x.shift),
                          static_cast<std::int32_t>(y.shift),
                          x.scroll,
                          y.scroll};
    Show(place, CentreText(place));
}

void PlaneNavigation::Step(int right, int up) {
    const ViewState& view = plot_.View();
    const std::int64_t shiftX = std::int64_t{view.ShiftX} + right;
    const std::int64_t shiftY = std::int64_t{view.ShiftY} + up;
    if (!IsShiftWithinLimit(shiftX, shiftY, view.Edin)) {
        plot_.Status().ShowStatus(ShiftLimitText());
        return;
    }
    ViewPlace place = CurrentPlace();
    place.ShiftX = static_cast<std::int32_t>(shiftX);
    place.ShiftY = static_cast<std::int32_t>(shiftY);
    Show(place, CentreText(place));
}

void PlaneNavigation::GoHome() {
    const ViewState& view = plot_.View();
    const ScrollBox box = port_.Scroll();
    // The origin's pixel brought to the middle of what is shown.
    const auto middle = [](std::int64_t point, int visible, int scrollMax) {
        const std::int64_t position = point - nearest(static_cast<long double>(visible) / 2);
        return static_cast<int>(std::clamp<std::int64_t>(position, 0, scrollMax));
    };
    const ViewPlace place{start_.Edin,
                          start_.Zena,
                          0,
                          0,
                          middle(view.CenterX, box.VisibleWidth, box.HorizontalMax),
                          middle(view.CenterY, box.VisibleHeight, box.VerticalMax)};
    Show(place, Text("Исходный вид: ") + ScaleWords(start_.Edin, start_.Zena));
}

void PlaneNavigation::GoBack() {
    NoteView();
    Return(history_.Back(), "Предыдущий вид: ", "Предыдущего вида нет");
}

void PlaneNavigation::GoForward() {
    NoteView();
    Return(history_.Forward(), "Следующий вид: ", "Следующего вида нет");
}

CrossingPositionResult PlaneNavigation::BringIntoView(double x, long double y) {
    const ViewState& view = plot_.View();
    const CrossingPositionResult position = CrossingPosition(view, x, y);
    const bool columnOn = position.X >= 0 && position.X < view.PoleWidth;
    const bool rowOn = position.Y >= 0 && position.Y < view.PoleHeight;
    if ((columnOn && rowOn) || view.Edin == 0) {
        return position;
    }
    // The axis the point lies off gets the shift that puts it nearest to the
    // middle: value / Zena divisions.
    const auto divisions = [&](long double value) { return std::nearbyint(value / view.Zena); };
    const long double shiftX = columnOn ? view.ShiftX : divisions(x);
    const long double shiftY = rowOn ? view.ShiftY : divisions(y);
    if (!std::isfinite(shiftX) || !std::isfinite(shiftY) ||
        std::fabs(shiftX * view.Edin) > kMaxShiftPixels ||
        std::fabs(shiftY * view.Edin) > kMaxShiftPixels) {
        plot_.Status().ShowStatus(ShiftLimitText());
        return position;
    }
    ViewPlace place = CurrentPlace();
    place.ShiftX = static_cast<std::int32_t>(shiftX);
    place.ShiftY = static_cast<std::int32_t>(shiftY);
    Show(place, CentreText(place));
    return CrossingPosition(plot_.View(), x, y);
}

}  // namespace kurvana
