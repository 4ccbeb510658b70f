// Taking the picture out of the program: "Сохранить изображение" writes the
// canvas, or the inside of the selection frame, to a JPEG or PNG file, or as
// vectors to an SVG or PDF file, and "Печать" prints the same region on one
// page.
#pragma once

#include <optional>
#include <span>
#include <string>

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include "output/legend.h"
#include "output/print_port.h"
#include "ports/dialog_port.h"
#include "raster/selection_frame.h"

class QPrinter;

namespace kurvana {

class Canvas;
class DisplayList;

enum class PictureFormat { Jpeg, Png, Svg, Pdf };

// The filters of the save dialog, in PictureFormat order.
QStringList PictureFilters();

// The name a picture is written under: the chosen name when it already ends
// in the format's extension (".jpg" or ".jpeg", ".png", ".svg", ".pdf"),
// compared without regard to letter case; otherwise the chosen name with
// ".jpg", ".png", ".svg" or ".pdf".
QString PictureFileName(const QString& chosen, PictureFormat format);

// The format a name's extension stands for, in any letter case; nullopt for
// a name without one of the extensions above.
std::optional<PictureFormat> PictureFormatOfName(const QString& name);

// The extensions above for a message, UTF-8: ".jpg, .png, .svg или .pdf".
std::string PictureExtensionsText();

// The canvas rectangle the commands take: the whole canvas without an active
// selection, else the frame's interior (columns X1+1..X2-1, rows Y1+1..Y2-1),
// which may reach beyond the canvas. nullopt when it holds no pixel.
std::optional<QRect> OutputRect(const SelectionFrame& selection, QSize canvasSize);

// A copy of the rectangle of the canvas; pixels outside the canvas are white.
QImage RegionPicture(const QImage& canvas, const QRect& rect);

// Encodes the picture and writes it under the path through ReplaceFile: a
// file there is replaced only once the whole picture is on disk, and one
// this user may not write is refused. An SVG or PDF file carries the
// picture's pixels. Throws InOutError.
void WritePictureFile(const QImage& picture, const QString& path, PictureFormat format);

// How a written file holds the picture.
enum class PictureContent { Pixels, Vectors, PixelsInVectorFile, MagnifiedPixels };

// Writes the rectangle of the canvas (pixels outside it white) as
// WritePictureFile does; an SVG or PDF file gets the drawing's vectors, or
// the pixels when there is no complete drawing. A PNG file at a scale above
// 1 is the drawing drawn again at that scale (DrawScaledPicture), or the
// pixels magnified without a complete drawing; other formats take scale 1
// only (std::invalid_argument). Throws InOutError.
PictureContent WriteCanvasFile(const QImage& canvas, const DisplayList* drawing, const QRect& rect,
                               const QString& path, PictureFormat format, int scale = 1);
// The same for a canvas with its drawing. Of a canvas whose raster is made
// on demand and not made yet, the JPEG and PNG files at scale 1 are drawn
// band by band from the drawing and the SVG and PDF files written from it,
// without a raster of the whole picture; the files are the same.
PictureContent WriteCanvasFile(const Canvas& canvas, const QRect& rect, const QString& path,
                               PictureFormat format, int scale = 1);

// "Выделенная область пуста.": the frame's interior holds no pixel
// (Windows-1251).
std::string EmptyRegionText();

// The note for a selection whose interior holds no pixel, Windows-1251.
std::string EmptyRegionText();

// The note for a vector file that had to carry pixels, Windows-1251.
std::string PixelsInVectorFileText();

// The largest rectangle with the picture's proportions that fits the area,
// at the area's top-left corner.
QRect FitTopLeft(QSize picture, QSize area);

// Draws the picture on one page of the printer, scaled to fit its printable
// area; the document is ended whatever happens. Throws PrintError. (Printing
// lives in picture_print.cpp, so that a program that never prints does not
// load the printing library.)
void PrintPicture(QPrinter& printer, const QImage& picture);

// Draws the rectangle of the canvas (white beyond it) on one page of the
// printer, placed and scaled as PrintPicture places its picture: from the
// drawing's vectors when there is a complete drawing, so that lines and
// labels are as sharp as the printer makes them, else the raster's pixels.
// The document is ended whatever happens. Throws PrintError.
void PrintCanvasPart(QPrinter& printer, const QImage& canvas, const DisplayList* drawing,
                     const QRect& rect);

// The two menu commands. The object keeps the save dialog's last chosen name
// between uses; the window owns one for its whole life. Given legend rows,
// each dialog offers «Добавить легенду»; ticked, the output shows the legend
// (legend.h) in its top-left corner. Without it, the output is the picture
// alone, exactly as it would be without rows.
class PictureOutput {
public:
    // «Сохранить изображение»: asks for a file name and writes the picture,
    // an SVG or PDF file from the canvas's drawing; a PNG file in the scale
    // chosen beside the file types (kPictureScales); with legend rows, the
    // dialog offers «Добавить легенду». A cancelled dialog does nothing. No
    // message on success, but for a file that had to carry pixels in place
    // of the drawing. Returns the path written, nullopt when nothing was.
    std::optional<QString> SavePicture(const Canvas& canvas, const SelectionFrame& selection,
                                       DialogPort& dialogs, std::span<const LegendRow> legend = {});
    // The same for a bare picture, whose SVG or PDF file carries its pixels.
    std::optional<QString> SavePicture(const QImage& canvas, const SelectionFrame& selection,
                                       DialogPort& dialogs, std::span<const LegendRow> legend = {});
    // «Печать»: runs the print dialog (offering the legend where there are
    // rows) and prints the picture on one page, from the canvas's drawing.
    // Returns whether the page went to the printer.
    bool Print(const Canvas& canvas, const SelectionFrame& selection, PrintPort& printers,
               DialogPort& dialogs, std::span<const LegendRow> legend = {});
    // The same for a bare picture, printed as its pixels.
    bool Print(const QImage& canvas, const SelectionFrame& selection, PrintPort& printers,
               DialogPort& dialogs, std::span<const LegendRow> legend = {});

    const QString& LastChosenPath() const { return lastPath_; }
    // The scale a PNG file was last written in, offered first the next time.
    int LastChosenScale() const { return lastScale_; }

private:
    std::optional<QString> Save(const QImage& canvas, const DisplayList* drawing,
                                const SelectionFrame& selection, DialogPort& dialogs,
                                std::span<const LegendRow> legend);
    bool PrintRegion(const QImage& canvas, const DisplayList* drawing,
                     const SelectionFrame& selection, PrintPort& printers, DialogPort& dialogs,
                     std::span<const LegendRow> legend);

    QString lastPath_;
    int lastScale_ = 1;
};

}  // namespace kurvana
