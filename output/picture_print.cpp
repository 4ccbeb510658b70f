// «Печать»: the picture, or the inside of the selection frame, on one page.
#include <optional>

#include <QPainter>
#include <QPrinter>

#include "output/picture_output.h"
#include "output/vector_export.h"

namespace kurvana {

void PrintPicture(QPrinter& printer, const QImage& picture) {
    QPainter painter;
    // Opening the painter starts the print job; when that fails there is no document to end.
    if (!painter.begin(&printer)) {
        throw PrintError("Printer selected is not valid");
    }
    try {
        // The painter's origin is the top-left of the printable area.
        painter.drawImage(FitTopLeft(picture.size(), QSize(printer.width(), printer.height())),
                          picture);
    } catch (...) {
        // Ends the document before the error travels on. The result of end() is ignored here so
        // that the caller sees the first error.
        painter.end();
        throw;
    }
    if (!painter.end()) {
        throw PrintError("Printer is not currently printing");
    }
}

void PrintCanvasPart(QPrinter& printer, const QImage& canvas, const DisplayList* drawing,
                     const QRect& rect) {
    // An incomplete drawing would print with parts absent, so the pixels are used. The whole
    // canvas goes as it is; any other rectangle is copied first, which also makes the pixels
    // beyond the canvas white.
    if (drawing == nullptr || !drawing->Complete()) {
        PrintPicture(printer, rect == canvas.rect() ? canvas : RegionPicture(canvas, rect));
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw PrintError("Printer selected is not valid");
    }
    try {
        // The painter's origin is the top-left of the printable area; one
        // canvas pixel becomes the share of the page its picture would get.
        const QRect page = FitTopLeft(rect.size(), QSize(printer.width(), printer.height()));
        painter.translate(page.topLeft());
        // For a 400x300 region on a 2000x2000 page, FitTopLeft gives 2000x1500 and both factors
        // are 5. They are computed separately because rounding one side to a whole pixel can make
        // them differ slightly. The clip below is given in canvas pixels, so it has to follow this
        // scaling.
        painter.scale(static_cast<double>(page.width()) / rect.width(),
                      static_cast<double>(page.height()) / rect.height());
        // The replay's lines reach a little beyond the region they serve.
        painter.setClipRect(QRect(QPoint(0, 0), rect.size()));
        PaintCanvasRegion(painter, canvas, drawing, rect);
    } catch (...) {
        painter.end();
        throw;
    }
    if (!painter.end()) {
        throw PrintError("Printer is not currently printing");
    }
}

bool PictureOutput::Print(const Canvas& canvas, const SelectionFrame& selection,
                          PrintPort& printers, DialogPort& dialogs,
                          std::span<const LegendRow> legend) {
    return PrintRegion(canvas.Image(), &canvas.Drawing(), selection, printers, dialogs, legend);
}

bool PictureOutput::Print(const QImage& canvas, const SelectionFrame& selection,
                          PrintPort& printers, DialogPort& dialogs,
                          std::span<const LegendRow> legend) {
    return PrintRegion(canvas, nullptr, selection, printers, dialogs, legend);
}

bool PictureOutput::PrintRegion(const QImage& canvas, const DisplayList* drawing,
                                const SelectionFrame& selection, PrintPort& printers,
                                DialogPort& dialogs, std::span<const LegendRow> legend) {
    // Checked before the print dialog opens, so an empty selection gets its note at once.
    const std::optional<QRect> rect = OutputRect(selection, canvas.size());
    if (!rect) {
        dialogs.ShowInformation(EmptyRegionText());
        return false;
    }
    // One printer object goes through the dialog and then to the painter, so the settings made on
    // it there apply to the page.
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setDocName(QString());
    bool withLegend = false;
    // Without rows the plain dialog runs and withLegend stays false, so the picture prints alone.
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
        // Must outlive the call below, which draws from its raster and drawing.
        const PictureWithLegend picture(canvas, drawing, *rect, legend);
        PrintCanvasPart(printer, picture.Raster(), picture.Drawing(), *rect);
    } else {
        PrintCanvasPart(printer, canvas, drawing, *rect);
    }
    // False means an empty region or a cancelled dialog; a printing failure leaves as PrintError
    // instead.
    return true;
}

}  // namespace kurvana
