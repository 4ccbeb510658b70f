// Moving about the plane: zoom about a point, pan by a drag, a step of one
// division, and the history of views with the way back to the start-up
// view. Every move sets the view's scale and origin shift, brings the
// scroll box to where the point that was under the pointer is under it
// again (within one pixel, as far as the scroll bounds allow), redraws the
// plane and every listed curve and says in the status line what it did. A
// move that would take the origin past kMaxShiftPixels is refused with
// ShiftLimitText and changes nothing; so is a zoom at the end of its
// ladders (zoom_ladder.h), with its own text. A zoom in also ends where a
// division would be longer than the scroll box has room to take up (its
// smaller scroll range plus one pixel), since beyond that the point under
// the pointer could no longer be kept there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "view/plot_view.h"
#include "view/view_history.h"
#include "view/zoom_ladder.h"

namespace kurvana {

// The scroll box around the canvas as the navigation reads it.
struct ScrollBox {
    int Horizontal = 0;  // canvas pixels hidden left of the visible part
    int Vertical = 0;    // canvas pixels hidden above it
    int HorizontalMax = 0;
    int VerticalMax = 0;
    int VisibleWidth = 0;
    int VisibleHeight = 0;
};

// What the navigation needs of the window.
class NavigationPort {
public:
    virtual ~NavigationPort() = default;
    virtual ScrollBox Scroll() const = 0;
    // Sets both scroll positions; the box holds each within its bounds.
    virtual void SetScroll(int horizontal, int vertical) = 0;
    // The scale now in force, for the fields «Единичный отрезок» and
    // «Цена деления».
    virtual void ShowScale(std::int32_t edin, std::int32_t zena) = 0;
};

// The status texts of the moves (Windows-1251).
// «Масштаб: единичный отрезок N, цена деления M»
std::string ScaleText(std::int32_t edin, std::int32_t zena);
// The refusal of a shift past the limit.
const std::string& ShiftLimitText();

class PlaneNavigation {
public:
    PlaneNavigation(PlotView& plot, NavigationPort& port) : plot_(plot), port_(port) {}

    // The view start-up made, unshifted: «Исходный вид» returns to its
    // scale. The history starts again with it.
    void StartAt();

    // Ctrl + wheel: notches steps in (positive) or out (negative) about the
    // canvas pixel (column, row) under the pointer.
    void ZoomAt(int notches, std::int64_t column, std::int64_t row);
    // «Увеличить» and «Уменьшить»: about the middle of what is shown.
    void ZoomAtMiddle(int notches);
    // The plane dragged by (dx, dy) pixels, right and down positive: shifted
    // by the nearest whole number of divisions, the scroll taking up the
    // rest. No move at all changes nothing.
    void Pan(int dx, int dy);
    // Ctrl + arrows: the view one division right (right = 1) or left (-1),
    // up (up = 1) or down (-1); the scroll stays.
    void Step(int right, int up);
    // «Исходный вид»: the start-up scale, no shift, the origin in the middle
    // of what is shown as far as the bounds allow.
    void GoHome();
    // «Предыдущий вид» and «Следующий вид».
    void GoBack();
    void GoForward();
    // A view another command has made («Применить»): into the history.
    void NoteView();

    // Where the plane point (x, y) stands on the canvas, as CrossingPosition
    // gives it. A point off the canvas is first brought to its middle along
    // the axis it lies off, the plane moved and redrawn; a point that cannot
    // be brought (past the shift limit) keeps its place off the canvas, with
    // ShiftLimitText.
    CrossingPositionResult BringIntoView(double x, long double y);

    const ViewHistory& History() const { return history_; }
    ZoomScale StartScale() const { return start_; }

private:
    ViewPlace CurrentPlace() const;
    // Sets the view and the scroll positions of the place.
    void Apply(const ViewPlace& place);
    // A new view: made, recorded, drawn, and the status text shown.
    void Show(const ViewPlace& place, const std::string& status);
    // A view of the history: made and drawn, with the status text `found`
    // and its scale; `none` when there is no such view.
    void Return(const std::optional<ViewPlace>& place, const char* found, const char* none);
    void Redraw();

    PlotView& plot_;
    NavigationPort& port_;
    ViewHistory history_;
    ZoomScale start_;
};

}  // namespace kurvana
