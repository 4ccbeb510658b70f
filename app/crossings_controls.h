// The controls of the crossings page as the page logic sees them: the two
// editable selectors, the result list, the mark on the picture and the page
// control. Texts cross here between Windows-1251 and QString.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "crossings/crossings_page.h"

class QComboBox;
class QListWidget;
class QString;
class QTabWidget;
class QWidget;

namespace kurvana {

class CanvasWidget;

// A selector's edit text as the program sets it, shown from its first
// character rather than scrolled to its end.
void SetEditTextFromStart(QComboBox& box, const QString& text);

// The widgets the page logic works on.
struct CrossingsWidgets {
    QComboBox& firstSelector;
    QComboBox& secondSelector;
    QListWidget& results;
    CanvasWidget& picture;
    QTabWidget& pages;
    QWidget& functionPage;
    QWidget& crossingsPage;
};

class CrossingsControls : public CrossingsPagePort {
public:
    // scrollToPoint puts a canvas pixel in the middle of the view, as far as
    // the scroll bounds allow.
    CrossingsControls(CrossingsWidgets widgets,
                      std::function<void(std::int32_t, std::int32_t)> scrollToPoint);

    void AppendCrossingLine(const std::string& line) override;
    void ClearItems(CrossingSelector selector) override;
    // Adding an item leaves the edit text as it is.
    void AddItem(CrossingSelector selector, const std::string& text) override;
    void SetText(CrossingSelector selector, const std::string& text) override;
    std::string Text(CrossingSelector selector) const override;
    // Emptied by a search and by leaving the page: the mark of a chosen
    // line goes with the lines.
    void ClearCrossingsList() override;
    std::optional<int> SelectedCrossingIndex() const override;
    // Shows the point of the chosen line: in the middle of the view, and
    // marked until the next press on the picture.
    void ScrollToPoint(std::int32_t x, std::int32_t y) override;
    void SetActivePage(CrossingsPageChoice page) override;

private:
    QComboBox& Selector(CrossingSelector selector) const;

    CrossingsWidgets widgets_;
    std::function<void(std::int32_t, std::int32_t)> scrollToPoint_;
};

}  // namespace kurvana
