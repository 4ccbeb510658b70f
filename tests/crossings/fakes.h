// Recording stand-ins for the result list and the crossings page's
// controls (the status line's is RecordingStatus). Every text is kept as
// UTF-8 for readable failures.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "crossings/crossings_page.h"
#include "tests/support/recording_ports.h"
#include "text/codepage.h"

namespace kurvana::testing {

class RecordingLines : public CrossingLines {
public:
    void AppendCrossingLine(const std::string& line) override {
        lines.push_back(Cp1251ToUtf8(line));
    }
    std::vector<std::string> lines;
};

// The page's controls as the window has them. Like an editable combo box,
// emptying a selector's items also empties its edit text. Changing the
// current page runs the page's show and hide handlers, as the window's page
// control does.
class FakePagePort : public CrossingsPagePort {
public:
    struct Selector {
        std::vector<std::string> items;
        std::string text;
    };

    void ClearItems(CrossingSelector which) override {
        log.push_back(Name(which) + " clear");
        At(which).items.clear();
        At(which).text.clear();
    }
    void AddItem(CrossingSelector which, const std::string& text) override {
        log.push_back(Name(which) + " add " + Cp1251ToUtf8(text));
        At(which).items.push_back(Cp1251ToUtf8(text));
    }
    void SetText(CrossingSelector which, const std::string& text) override {
        log.push_back(Name(which) + " text " + Cp1251ToUtf8(text));
        At(which).text = Cp1251ToUtf8(text);
    }
    std::string Text(CrossingSelector which) const override {
        return ToCp1251(which == CrossingSelector::FirstFunc ? first.text : second.text);
    }
    void ClearCrossingsList() override {
        log.push_back("list clear");
        lines.clear();
    }
    void AppendCrossingLine(const std::string& line) override {
        lines.push_back(Cp1251ToUtf8(line));
    }
    std::optional<int> SelectedCrossingIndex() const override { return selected; }
    void ScrollToPoint(std::int32_t x, std::int32_t y) override { scrolls.emplace_back(x, y); }
    void SetActivePage(CrossingsPageChoice page) override {
        log.push_back(page == CrossingsPageChoice::PageCrossings ? "page crossings"
                                                                 : "page function");
        const CrossingsPageChoice previous = current;
        current = page;
        if (previous != page && onPageChange) {
            onPageChange(previous, page);
        }
    }

    Selector first;
    Selector second;
    std::vector<std::string> lines;
    std::optional<int> selected;
    std::vector<std::pair<std::int32_t, std::int32_t>> scrolls;
    CrossingsPageChoice current = CrossingsPageChoice::PageFunction;
    std::function<void(CrossingsPageChoice, CrossingsPageChoice)> onPageChange;
    std::vector<std::string> log;

private:
    static std::string Name(CrossingSelector which) {
        return which == CrossingSelector::FirstFunc ? "first" : "second";
    }
    Selector& At(CrossingSelector which) {
        return which == CrossingSelector::FirstFunc ? first : second;
    }
};

}  // namespace kurvana::testing
