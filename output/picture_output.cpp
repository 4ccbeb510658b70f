/*
 * Turns a region of the canvas into a picture file in one of four formats, and lets the user
 * choose name, format and scale. Both SavePicture overloads end in Save, which takes the region
 * from OutputRect, runs the dialog, settles the final name, adds the legend if ticked and calls
 * WriteCanvasFile. That encodes the whole file in memory before ReplaceFile gets it, and its
 * PictureContent result decides which note Save shows. The chosen path and PNG scale stay in the
 * object for the next dialog.
 */
#include "output/picture_output.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "files/extended_name.h"
#include "files/io_error.h"
#include "files/replace_file.h"
#include "output/jpeg_encoder.h"
#include "output/png_encoder.h"
#include "output/scaled_picture.h"
#include "output/vector_export.h"
#include "raster/banded_drawing.h"
#include "raster/canvas.h"
#include "text/codepage.h"
#include "text/errors.h"

namespace kurvana {
namespace {

constexpr const char* kReplaceQuestion = " уже существует.\nХотите заменить его?";

// Every picture format, in the order of the save dialog's filters: the
// extension its files get and its filter. A JPEG file may also end in ".jpeg".
struct FormatName {
    PictureFormat format;
    const char* extension;
    const char* filter;  // UTF-8
};
// Save indexes this table with the dialog's filter index and passes PictureFormat::Png cast to int
// as a filter index, so the rows must stay in the enum's order.
constexpr FormatName kFormatNames[] = {
    {PictureFormat::Jpeg, ".jpg", "Изображение JPEG (*.jpg)"},
    {PictureFormat::Png, ".png", "Изображение PNG (*.png)"},
    {PictureFormat::Svg, ".svg", "Рисунок SVG (*.svg)"},
    {PictureFormat::Pdf, ".pdf", "Документ PDF (*.pdf)"},
};
// Recognised when a name is read but never appended: a JPEG name without an extension gets the
// table's ".jpg".
constexpr const char* kLongJpegExtension = ".jpeg";

const FormatName& NameOf(PictureFormat format) {
    for (const FormatName& name : kFormatNames) {
        if (name.format == format) {
            return name;
        }
    }
    // Reached only for a value that has no row; JPEG is also what Save falls back to.
    return kFormatNames[0];
}

bool EndsWithIgnoringCase(const QString& text, const char* suffix) {
    return text.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

}  // namespace

QStringList PictureFilters() {
    QStringList filters;
    for (const FormatName& name : kFormatNames) {
        filters << QString::fromUtf8(name.filter);
    }
    return filters;
}

// A foreign extension is kept, not replaced: for JPEG, "plot.JPEG" stays as it is, "plot" becomes
// "plot.jpg" and "plot.png" becomes "plot.png.jpg".
QString PictureFileName(const QString& chosen, PictureFormat format) {
    if (PictureFormatOfName(chosen) == format) {
        return chosen;
    }
    return chosen + QLatin1String(NameOf(format).extension);
}

std::optional<PictureFormat> PictureFormatOfName(const QString& name) {
    if (EndsWithIgnoringCase(name, kLongJpegExtension)) {
        return PictureFormat::Jpeg;
    }
    for (const FormatName& known : kFormatNames) {
        if (EndsWithIgnoringCase(name, known.extension)) {
            return known.format;
        }
    }
    return std::nullopt;
}

std::string PictureExtensionsText() {
    std::string text;
    const std::size_t count = std::size(kFormatNames);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            // With four rows, i = 1 and 2 put a comma before the extension and i = 3, the last,
            // puts the word for "or".
            text += i + 1 == count ? " или " : ", ";
        }
        text += kFormatNames[i].extension;
    }
    return text;
}

// The frame's own lines are left out on both sides: X1 = 10 and X2 = 15 give width 4, columns 11
// to 14. The result isn't clipped to the canvas, so whoever takes it must cope with pixels
// outside.
std::optional<QRect> OutputRect(const SelectionFrame& selection, QSize canvasSize) {
    if (!selection.active) {
        if (canvasSize.isEmpty()) {
            return std::nullopt;
        }
        return QRect(QPoint(0, 0), canvasSize);
    }
    // 64-bit: the corners may be anywhere in the 32-bit range.
    const std::int64_t width = std::int64_t{selection.X2} - selection.X1 - 1;
    const std::int64_t height = std::int64_t{selection.Y2} - selection.Y1 - 1;
    // Corners in reversed order end here too: X1 = 15 and X2 = 10 give -6.
    if (width < 1 || height < 1) {
        return std::nullopt;
    }
    constexpr std::int64_t kLargest = std::numeric_limits<int>::max();
    // QRect holds int sizes, while corners at both ends of the range give a width of 4294967294.
    if (width > kLargest || height > kLargest) {
        throw std::runtime_error("Out of memory");
    }
    // A width of at least 1 means X1 + 1 is less than X2, so the additions can't overflow an int;
    // the same holds for Y.
    return QRect(selection.X1 + 1, selection.Y1 + 1, static_cast<int>(width),
                 static_cast<int>(height));
}

QImage RegionPicture(const QImage& canvas, const QRect& rect) {
    QImage region(rect.size(), QImage::Format_RGB32);
    // QImage reports a failed allocation as a null image, not by throwing. An empty rect also
    // makes a null image and ends here.
    if (region.isNull()) {
        throw std::runtime_error("Out of memory");
    }
    region.fill(Qt::white);
    // The rows are copied as raw 32-bit pixels, so source and region must share one format.
    const QImage source = canvas.format() == QImage::Format_RGB32
                              ? canvas
                              : canvas.convertToFormat(QImage::Format_RGB32);
    // Only the overlap is copied; the rest keeps the white fill. With rect.left() = -5, canvas
    // column 0 lands in region column 5, and columns 0 to 4 stay white.
    const QRect inside = rect.intersected(source.rect());
    if (inside.isEmpty()) {
        return region;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(inside.width()) * sizeof(QRgb);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y)) + inside.left();
        auto* to = reinterpret_cast<QRgb*>(region.scanLine(y - rect.top())) +
                   (inside.left() - rect.left());
        std::memcpy(to, from, rowBytes);
    }
    return region;
}

void WritePictureFile(const QImage& picture, const QString& path, PictureFormat format) {
    // With no drawing and the picture's full rectangle, the vector formats can only carry pixels;
    // the scale stays at its default of 1.
    WriteCanvasFile(picture, nullptr, picture.rect(), path, format);
}

PictureContent WriteCanvasFile(const QImage& canvas, const DisplayList* drawing, const QRect& rect,
                               const QString& path, PictureFormat format, int scale) {
    // Checked before any drawing or encoding, so a wrong call leaves a file at the path untouched.
    if (scale != 1 && format != PictureFormat::Png) {
        throw std::invalid_argument("only a PNG file has a scale");
    }
    if (scale != 1) {
        const ScaledPicture picture = DrawScaledPicture(canvas, drawing, rect, scale);
        const QImage image = picture.image.format() == QImage::Format_RGB32
                                 ? picture.image
                                 : picture.image.convertToFormat(QImage::Format_RGB32);
        const QByteArray bytes = EncodePng(image, image.rect());
        ReplaceFile(path,
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        // Tells the caller whether the larger picture was drawn anew or only magnified, which Save
        // reports to the user.
        return picture.redrawn ? PictureContent::Pixels : PictureContent::MagnifiedPixels;
    }
    if (format == PictureFormat::Jpeg || format == PictureFormat::Png) {
        // The encoders read the rows from the raster itself.
        const QImage source = canvas.format() == QImage::Format_RGB32
                                  ? canvas
                                  : canvas.convertToFormat(QImage::Format_RGB32);
        const QByteArray bytes =
            format == PictureFormat::Png ? EncodePng(source, rect) : EncodeJpeg(source, rect);
        ReplaceFile(path,
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return PictureContent::Pixels;
    }
    const VectorFile file = format == PictureFormat::Svg ? EncodeSvg(canvas, drawing, rect)
                                                         : EncodePdf(canvas, drawing, rect);
    ReplaceFile(path, std::string_view(file.bytes.constData(),
                                       static_cast<std::size_t>(file.bytes.size())));
    return file.vectors ? PictureContent::Vectors : PictureContent::PixelsInVectorFile;
}

PictureContent WriteCanvasFile(const Canvas& canvas, const QRect& rect, const QString& path,
                               PictureFormat format, int scale) {
    // Without a raster, a complete drawing can serve as the source by itself; an incomplete one
    // can't stand for the whole picture, so that case goes through canvas.Image() below.
    const bool fromDrawing = !canvas.HasRaster() && canvas.Drawing().Complete();
    if (fromDrawing && scale == 1 &&
        (format == PictureFormat::Svg || format == PictureFormat::Pdf)) {
        const VectorFile file =
            format == PictureFormat::Svg ? EncodeSvg(canvas, rect) : EncodePdf(canvas, rect);
        ReplaceFile(path, std::string_view(file.bytes.constData(),
                                           static_cast<std::size_t>(file.bytes.size())));
        return file.vectors ? PictureContent::Vectors : PictureContent::PixelsInVectorFile;
    }
    // The vector formats at scale 1 have returned above, so only PNG and JPEG arrive here.
    if (fromDrawing && scale == 1) {
        const BandedDrawing drawing(canvas.Drawing(), canvas.Width(), canvas.Height());
        const QByteArray bytes =
            format == PictureFormat::Png ? EncodePng(drawing, rect) : EncodeJpeg(drawing, rect);
        ReplaceFile(path,
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return PictureContent::Pixels;
    }
    // Everything else needs the raster. A scale above 1 also comes this way, so the overload above
    // does the check that refuses it for formats other than PNG.
    return WriteCanvasFile(canvas.Image(), &canvas.Drawing(), rect, path, format, scale);
}

std::string EmptyRegionText() {
    return ToCp1251("Выделенная область пуста.");
}

std::string PixelsInVectorFileText() {
    return ToCp1251(
        "Рисунок слишком сложен для векторного вида и записан в файл как растровое "
        "изображение.");
}

// Proportions are compared by cross-multiplying, in 64 bits because a product of two sides may not
// fit an int. A 400x300 picture in a 200x200 area gives 60000 <= 80000, so the width limits and
// the result is 200x150. A very flat picture, such as 1000x1 in 100x100, would round to height 0
// and is held at 1.
QRect FitTopLeft(QSize picture, QSize area) {
    if (picture.isEmpty() || area.isEmpty()) {
        return QRect();
    }
    const std::int64_t pictureWidth = picture.width();
    const std::int64_t pictureHeight = picture.height();
    const std::int64_t areaWidth = area.width();
    const std::int64_t areaHeight = area.height();
    // Rounded to the nearest pixel; the limiting side fills the area exactly.
    if (areaWidth * pictureHeight <= areaHeight * pictureWidth) {
        const std::int64_t height =
            (areaWidth * pictureHeight * 2 + pictureWidth) / (2 * pictureWidth);
        return QRect(0, 0, area.width(), static_cast<int>(std::max<std::int64_t>(height, 1)));
    }
    const std::int64_t width =
        (areaHeight * pictureWidth * 2 + pictureHeight) / (2 * pictureHeight);
    return QRect(0, 0, static_cast<int>(std::max<std::int64_t>(width, 1)), area.height());
}

std::optional<QString> PictureOutput::SavePicture(const Canvas& canvas,
                                                  const SelectionFrame& selection,
                                                  DialogPort& dialogs,
                                                  std::span<const LegendRow> legend) {
    return Save(canvas.Image(), &canvas.Drawing(), selection, dialogs, legend);
}

std::optional<QString> PictureOutput::SavePicture(const QImage& canvas,
                                                  const SelectionFrame& selection,
                                                  DialogPort& dialogs,
                                                  std::span<const LegendRow> legend) {
    // The null drawing also silences the notes at the end of Save, since a bare picture has no
    // vectors to lose.
    return Save(canvas, nullptr, selection, dialogs, legend);
}

std::optional<QString> PictureOutput::Save(const QImage& canvas, const DisplayList* drawing,
                                           const SelectionFrame& selection, DialogPort& dialogs,
                                           std::span<const LegendRow> legend) {
    const std::optional<QRect> rect = OutputRect(selection, canvas.size());
    if (!rect) {
        dialogs.ShowInformation(EmptyRegionText());
        return std::nullopt;
    }
    FileDialogRequest request;
    request.filters = PictureFilters();
    request.confirmOverwrite = true;
    request.initialPath = lastPath_;
    request.scales.assign(std::begin(kPictureScales), std::end(kPictureScales));
    request.scaleFilter = static_cast<int>(PictureFormat::Png);
    request.initialScale = lastScale_;
    request.offerLegend = !legend.empty();
    const std::optional<FileChoice> choice = dialogs.ChooseSaveFile(request);
    if (!choice || choice->path.isEmpty()) {
        return std::nullopt;
    }
    // Kept as chosen, before any extension is added, and before the confirmation and the write, so
    // a refused or failed save still offers this name next time.
    lastPath_ = choice->path;
    const int filter = choice->filterIndex;
    // Index 0 and anything out of range both give JPEG, so the table is never read outside its
    // bounds.
    const PictureFormat format = filter > 0 && filter < static_cast<int>(std::size(kFormatNames))
                                     ? kFormatNames[filter].format
                                     : PictureFormat::Jpeg;
    int scale = 1;
    // A scale counts only for PNG and only if it is one of the offered ones; otherwise it stays 1,
    // which WriteCanvasFile takes for every format. Saving another format leaves the remembered
    // scale alone.
    if (format == PictureFormat::Png && IsPictureScale(choice->scale)) {
        scale = choice->scale;
        lastScale_ = scale;
    }
    const QString path = PictureFileName(choice->path, format);
    // The dialog was asked to confirm overwriting the chosen name, but an added extension makes it
    // a different file, so both names are passed on. A refusal ends the save with nothing written.
    if (!ConfirmReplacingExtendedName(dialogs, choice->path, path, [](const std::string& name) {
            return name + ToCp1251(kReplaceQuestion);
        })) {
        return std::nullopt;
    }
    // Declared outside the if because its raster and drawing are used until the file is written.
    // The rectangle stays the same with or without the legend.
    std::optional<PictureWithLegend> withLegend;
    if (choice->legend && !legend.empty()) {
        withLegend.emplace(canvas, drawing, *rect, legend);
    }
    const QImage& raster = withLegend ? withLegend->Raster() : canvas;
    const DisplayList* vectors = withLegend ? withLegend->Drawing() : drawing;
    const PictureContent content = WriteCanvasFile(raster, vectors, *rect, path, format, scale);
    // Tests the caller's drawing, not the legend's: the note matters only where vectors could have
    // been expected.
    if (content == PictureContent::PixelsInVectorFile && drawing != nullptr) {
        dialogs.ShowInformation(PixelsInVectorFileText());
    }
    if (content == PictureContent::MagnifiedPixels && drawing != nullptr) {
        dialogs.ShowInformation(MagnifiedPixelsText());
    }
    return path;
}

}  // namespace kurvana
