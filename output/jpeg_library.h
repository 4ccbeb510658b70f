// libjpeg as the JPEG encoders use it: a fatal error jumps back to the
// setjmp of the function that called the library, the compressed bytes
// collect in one malloc'd block, and every picture is set up alike: rows of
// 0xFFRRGGBB words (the bytes B, G, R, X in memory, one of the library's
// own input layouts, converted to YCbCr exactly as RGB bytes are), the
// library's defaults, quality 90, baseline.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace kurvana {

// error_exit must not return: it jumps to `jump`. No C++ object with a
// destructor may live in the frames it skips (only libjpeg's own C frames
// and callbacks that own nothing).
struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};
void UseErrors(jpeg_compress_struct& info, JpegErrors& errors);

// Grows its block as the library fills it; the owner frees data, also
// after a failure (the library's own memory destination keeps its grown
// buffer out of reach then).
struct MemoryDestination {
    jpeg_destination_mgr pub;
    unsigned char* data = nullptr;
    std::size_t capacity = 0;
    std::size_t size = 0;
};

// Creates the compressor with a memory destination (its first block of
// initialCapacity bytes) and the program's
// settings for a width x height picture and starts it. False, with the
// compressor destroyed, when there is no memory for the first block. Call it
// after the caller's setjmp: an error of the library jumps there past this
// frame, which holds nothing to destroy.
bool StartBaselineCompress(jpeg_compress_struct& info, MemoryDestination& destination,
                           JDIMENSION width, JDIMENSION height,
                           std::size_t initialCapacity = 64 * 1024);

}  // namespace kurvana
