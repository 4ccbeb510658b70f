// «Печать»: the picture, or the inside of the selection frame, on one page.
#include <optional>

#include <QPainter>
#include <QPrinter>

#include "output/picture_output.h"

namespace kurvana {
namespace {

// The picture of the region, without copying when it is the whole canvas.
QImage OutputPicture(const QImage& canvas, const SelectionFrame& selection, const QRect& rect) {
    return selection.active ? RegionPicture(canvas, rect) : canvas;
}

}  // namespace

void PrintPicture(QPrinter& printer, const QImage& picture) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw PrintError("Printer selected is not valid");
    }
    try {
        // The painter's origin is the top-left of the printable area.
        painter.drawImage(FitTopLeft(picture.size(), QSize(printer.width(), printer.height())),
                          picture);
    } catch (...) {
        painter.end();
        throw;
    }
    if (!painter.end()) {
        throw PrintError("Printer is not currently printing");
    }
}

bool PictureOutput::Print(const QImage& canvas, const SelectionFrame& selection,
                          PrintPort& printers, DialogPort& dialogs,
                          std::span<const LegendRow> legend) {
    const std::optional<QRect> rect = OutputRect(selection, canvas.size());
    if (!rect) {
        dialogs.ShowInformation(EmptyRegionText());
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setDocName(QString());
    bool withLegend = false;
    if (legend.empty()) {
        if (!printers.RunPrintDialog(printer)) {
            return false;
        }
    } else {
        const std::optional<PrintPort::PrintChoice> choice =
            printers.RunPrintDialogOfferingLegend(printer);
        if (!choice) {
            return false;
        }
        withLegend = choice->legend;
    }
    if (withLegend) {
        const PictureWithLegend picture(canvas, nullptr, *rect, legend);
        PrintPicture(printer, OutputPicture(picture.Raster(), selection, *rect));
    } else {
        PrintPicture(printer, OutputPicture(canvas, selection, *rect));
    }
    return true;
}

}  // namespace kurvana
