#include "output/jpeg_encoder.h"

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// After jpeglib.h: the message codes.
#include <jerror.h>

#include "output/region_rows.h"
#include "text/errors.h"

namespace kurvana {
namespace {

constexpr int kQuality = 90;

// libjpeg reports a fatal error by calling error_exit, which must not return.
// It jumps back to the setjmp in Compress; no C++ object with a destructor
// lives in the frames it skips (only libjpeg's own C frames).
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings and traces are not shown anywhere.
void OutputMessage(j_common_ptr) {}

// A destination that collects the compressed bytes in one malloc'd block, so
// a failure can always free it (the library's own memory destination keeps
// its grown buffer out of reach after an error).
struct MemoryDestination {
    jpeg_destination_mgr pub;
    unsigned char* data = nullptr;
    std::size_t capacity = 0;
    std::size_t size = 0;
};

[[noreturn]] void FailOutOfMemory(j_compress_ptr info) {
    info->err->msg_code = JERR_OUT_OF_MEMORY;
    info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    std::abort();  // error_exit never returns
}

MemoryDestination* DestinationOf(j_compress_ptr info) {
    return reinterpret_cast<MemoryDestination*>(info->dest);
}

void InitDestination(j_compress_ptr info) {
    MemoryDestination* destination = DestinationOf(info);
    if (destination->data == nullptr) {
        FailOutOfMemory(info);
    }
    destination->pub.next_output_byte = destination->data;
    destination->pub.free_in_buffer = destination->capacity;
}

// Called when the whole block is full, whatever free_in_buffer says.
boolean EmptyDestination(j_compress_ptr info) {
    MemoryDestination* destination = DestinationOf(info);
    const std::size_t used = destination->capacity;
    const std::size_t grown = used * 2;
    auto* data = static_cast<unsigned char*>(std::realloc(destination->data, grown));
    if (data == nullptr) {
        FailOutOfMemory(info);
    }
    destination->data = data;
    destination->capacity = grown;
    destination->pub.next_output_byte = data + used;
    destination->pub.free_in_buffer = grown - used;
    return TRUE;
}

void TermDestination(j_compress_ptr info) {
    MemoryDestination* destination = DestinationOf(info);
    destination->size = destination->capacity - destination->pub.free_in_buffer;
}

// Returns 0 on success, otherwise the library's message code. The rows go
// to the library as they lie in the raster: 0xFFRRGGBB words are the bytes
// B, G, R, X in memory, one of the library's own input layouts, which it
// converts to YCbCr exactly as it converts RGB bytes.
int Compress(const RegionRows& rows, MemoryDestination& destination, std::uint32_t* scratch) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ErrorExit;
    errors.pub.output_message = OutputMessage;
    if (setjmp(errors.jump) != 0) {
        const int code = errors.pub.msg_code;
        jpeg_destroy_compress(&info);
        return code != 0 ? code : -1;
    }
    jpeg_create_compress(&info);
    info.dest = &destination.pub;
    destination.pub.init_destination = InitDestination;
    destination.pub.empty_output_buffer = EmptyDestination;
    destination.pub.term_destination = TermDestination;

    info.image_width = static_cast<JDIMENSION>(rows.Width());
    info.image_height = static_cast<JDIMENSION>(rows.Height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);

    while (info.next_scanline < info.image_height) {
        // The library only reads the rows it is given.
        JSAMPROW row[1] = {reinterpret_cast<JSAMPROW>(
            const_cast<std::uint32_t*>(rows.Row(static_cast<int>(info.next_scanline), scratch)))};
        jpeg_write_scanlines(&info, row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

}  // namespace

QByteArray EncodeJpeg(const QImage& picture) {
    if (picture.format() != QImage::Format_RGB32) {
        return EncodeJpeg(picture.convertToFormat(QImage::Format_RGB32), picture.rect());
    }
    return EncodeJpeg(picture, picture.rect());
}

QByteArray EncodeJpeg(const QImage& canvas, const QRect& region) {
    const RegionRows rows(canvas, region);
    std::vector<std::uint32_t> scratch = rows.ScratchRow();

    MemoryDestination destination;
    destination.capacity = 64 * 1024;
    destination.data = static_cast<unsigned char*>(std::malloc(destination.capacity));

    struct FreeOnExit {
        MemoryDestination& destination;
        ~FreeOnExit() { std::free(destination.data); }
    } freeOnExit{destination};

    const int code = Compress(rows, destination, scratch.data());
    if (code != 0) {
        throw InOutError("JPEG error #" + std::to_string(code));
    }
    return QByteArray(reinterpret_cast<const char*>(destination.data),
                      static_cast<qsizetype>(destination.size));
}

}  // namespace kurvana
