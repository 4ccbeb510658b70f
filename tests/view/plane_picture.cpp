// Writes the default plane with a few curves and a selection frame to a PNG
// file (default /tmp/kurvana-plane.png) so the picture can be looked at;
// a second argument names a file for a 1:1 detail around the origin.
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/solver.h"
#include "function_list/function_table.h"
#include "tests/support/recording_ports.h"
#include "view/plot_view.h"
#include "view/pointer.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/kurvana-plane.png");
    solver::SetDecimalSeparator('.');
    kurvana::ViewState view;
    kurvana::GridSettings grid;
    kurvana::FunctionTable table;
    kurvana::testing::RecordingStatus status;
    kurvana::testing::RecordingList list;
    kurvana::PlotView plot(view, grid, table, status);
    plot.SetupCanvas(view.PoleHeight, view.PoleWidth);
    kurvana::AddFunction(table, list, "function", "sin(x)*5", 0x0000FF, 2);
    kurvana::AddFunction(table, list, "function", "x^2/4-10", 0xFF0000, 1);
    kurvana::AddFunction(table, list, "function", "1/x", 0x008000, 3);
    kurvana::AddFunction(table, list, "function", "tg(x)", 0x800080, 1);
    kurvana::AddFunction(table, list, "function", "ln(x)", 0x008080, 2);
    plot.RedrawList();
    kurvana::PointerHandler pointer(plot);
    pointer.StartSelection(1100, 900);
    pointer.FinishSelection(1300, 1050);
    if (!plot.GetCanvas().Image().save(path, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", path.toLocal8Bit().constData());
        return 1;
    }
    std::printf("wrote %s\n", path.toLocal8Bit().constData());
    if (argc > 2) {
        // A 1:1 detail around the origin, frame included.
        const QString detail = QString::fromLocal8Bit(argv[2]);
        if (!plot.GetCanvas().Image().copy(900, 850, 450, 300).save(detail, "PNG")) {
            std::fprintf(stderr, "could not write %s\n", detail.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
