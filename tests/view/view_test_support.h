// Fakes and a fixture shared by the view tests: a status sink that records
// every text, a list mirror that records its lines, and the default plane
// (2000 x 2000, Edin 20, Zena 1) set up on a fresh canvas.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "function_list/function_table.h"
#include "ports/dialog_port.h"
#include "raster/canvas.h"
#include "tests/support/recording_ports.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/separator_guard.h"
#include "text/codepage.h"
#include "view/plot_view.h"

namespace kurvana::testing {

inline std::string Cp(const char* utf8) {
    return ToCp1251(utf8);
}

// A colour no axis, grid line or label uses.
constexpr Color kCurve = 0x00C000;

class PlaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
        status.texts.clear();
    }

    void List(const std::string& expr, Color color = kCurve, std::int32_t width = 1) {
        ASSERT_TRUE(AddFunction(table, list, "function", expr, color, width));
    }
    Color At(int x, int y) const { return plot.GetCanvas().Pixel(x, y); }
    const QImage& Picture() const { return plot.GetCanvas().Image(); }

    SeparatorGuard separator_{'.'};
    ViewState view;
    GridSettings grid;
    FunctionTable table;
    RecordingStatus status;
    RecordingList list;
    ScriptedDialogs dialogs;  // the view only informs; a question fails the test
    PlotView plot{view, grid, table, status};
};

}  // namespace kurvana::testing
