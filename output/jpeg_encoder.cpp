/*
 * Turns a picture, or a region of a canvas or drawing, into JPEG bytes. Each overload ends by
 * wrapping its source in RegionRows and calling EncodeJpegRows, which asks the band encoder first
 * and runs one pass of the library when that gives nothing. A failure of the single pass travels
 * as a plain message code out of the function that holds the setjmp, and only then becomes an
 * exception.
 */
#include "output/jpeg_encoder.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "output/jpeg_bands.h"
#include "output/jpeg_library.h"
#include "output/region_rows.h"
#include "text/errors.h"

// After jpeglib.h: the message codes.
#include <jerror.h>

namespace kurvana {
namespace {

// The whole picture in one pass of the library, the rows handed over as
// they lie in the raster. Returns 0 on success, otherwise the library's
// message code.
int Compress(const RegionRows& rows, MemoryDestination& destination, RegionRows::Reader& reader) {
    // The reader and the destination belong to the caller: a jump out of the library into the
    // setjmp below runs no destructors, so nothing that needs one may be created in this function.
    jpeg_compress_struct info;
    JpegErrors errors;
    UseErrors(info, errors);
    if (setjmp(errors.jump) != 0) {
        const int code = errors.pub.msg_code;
        jpeg_destroy_compress(&info);
        // Zero means success to the caller, so a failure without a code becomes -1.
        return code != 0 ? code : -1;
    }
    if (!StartBaselineCompress(info, destination, static_cast<JDIMENSION>(rows.Width()),
                               static_cast<JDIMENSION>(rows.Height()))) {
        // The compressor is already destroyed when the start reports false.
        return JERR_OUT_OF_MEMORY;
    }
    while (info.next_scanline < info.image_height) {
        // The library only reads the rows it is given.
        JSAMPROW row[1] = {reinterpret_cast<JSAMPROW>(
            const_cast<std::uint32_t*>(rows.Row(static_cast<int>(info.next_scanline), reader)))};
        jpeg_write_scanlines(&info, row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

QByteArray EncodeJpegRows(const RegionRows& rows) {
    if (std::optional<QByteArray> file = EncodeJpegInBands(rows)) {
        return *file;
    }
    RegionRows::Reader reader = rows.NewReader();
    MemoryDestination destination;
    struct FreeOnExit {
        MemoryDestination& destination;
        // Reads the pointer at exit, through the reference, because the block may have moved while
        // it grew. This also runs when the error below is thrown.
        ~FreeOnExit() { std::free(destination.data); }
    } freeOnExit{destination};
    const int code = Compress(rows, destination, reader);
    if (code != 0) {
        throw InOutError("JPEG error #" + std::to_string(code));
    }
    // The QByteArray takes a copy of the bytes before the guard frees the block.
    return QByteArray(reinterpret_cast<const char*>(destination.data),
                      static_cast<qsizetype>(destination.size));
}

}  // namespace

QByteArray EncodeJpeg(const QImage& picture) {
    if (picture.format() != QImage::Format_RGB32) {
        return EncodeJpeg(picture.convertToFormat(QImage::Format_RGB32), picture.rect());
    }
    return EncodeJpeg(picture, picture.rect());
}

QByteArray EncodeJpeg(const QImage& canvas, const QRect& region) {
    return EncodeJpegRows(RegionRows(canvas, region));
}

QByteArray EncodeJpeg(const BandedDrawing& drawing, const QRect& region) {
    return EncodeJpegRows(RegionRows(drawing, region));
}

}  // namespace kurvana
