#include "output/jpeg_encoder.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// After jpeglib.h: the message codes.
#include <jerror.h>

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

// Returns 0 on success, otherwise the library's message code.
int Compress(const QImage& image, MemoryDestination& destination, unsigned char* row) {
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

    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);

    const int width = image.width();
    while (info.next_scanline < info.image_height) {
        const auto* source = reinterpret_cast<const QRgb*>(
            image.constScanLine(static_cast<int>(info.next_scanline)));
        unsigned char* target = row;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = source[x];
            target[0] = static_cast<unsigned char>(qRed(pixel));
            target[1] = static_cast<unsigned char>(qGreen(pixel));
            target[2] = static_cast<unsigned char>(qBlue(pixel));
            target += 3;
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

}  // namespace

QByteArray EncodeJpeg(const QImage& picture) {
    const QImage image = picture.format() == QImage::Format_RGB32
                             ? picture
                             : picture.convertToFormat(QImage::Format_RGB32);
    // A line of 24-bit pixels; at least one byte so the pointer is never null.
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width()) * 3 + 1);

    MemoryDestination destination;
    destination.capacity = 64 * 1024;
    destination.data = static_cast<unsigned char*>(std::malloc(destination.capacity));

    struct FreeOnExit {
        MemoryDestination& destination;
        ~FreeOnExit() { std::free(destination.data); }
    } freeOnExit{destination};

    const int code = Compress(image, destination, row.data());
    if (code != 0) {
        throw InOutError("JPEG error #" + std::to_string(code));
    }
    return QByteArray(reinterpret_cast<const char*>(destination.data),
                      static_cast<qsizetype>(destination.size));
}

}  // namespace kurvana
