/*
 * Supplies the callbacks and settings libjpeg needs to write into a growing memory block and to
 * leave by a jump on a fatal error. UseErrors has to come first, since creating the compressor
 * already reports through info.err, and the caller's setjmp must be in place before
 * StartBaselineCompress. From there the library calls the destination functions itself: one at the
 * start, one each time the block is full and one at the finish.
 */
#include "output/jpeg_library.h"

#include <cstdlib>

// After jpeglib.h: the message codes.
#include <jerror.h>

namespace kurvana {
namespace {

constexpr int kQuality = 90;

[[noreturn]] void ErrorExit(j_common_ptr info) {
    // The cast back holds because pub is the first member of JpegErrors; it must stay first.
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Warnings and traces are not shown anywhere.
void OutputMessage(j_common_ptr) {}

[[noreturn]] void FailOutOfMemory(j_compress_ptr info) {
    info->err->msg_code = JERR_OUT_OF_MEMORY;
    info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    std::abort();  // error_exit never returns
}

MemoryDestination* DestinationOf(j_compress_ptr info) {
    // As with the errors, pub must remain the first member of MemoryDestination.
    return reinterpret_cast<MemoryDestination*>(info->dest);
}

void InitDestination(j_compress_ptr info) {
    MemoryDestination* destination = DestinationOf(info);
    destination->pub.next_output_byte = destination->data;
    destination->pub.free_in_buffer = destination->capacity;
}

// Called when the whole block is full, whatever free_in_buffer says.
boolean EmptyDestination(j_compress_ptr info) {
    MemoryDestination* destination = DestinationOf(info);
    // The whole block counts as used, so 65536 full bytes grow to 131072, and writing goes on at
    // offset 65536 with 65536 bytes free.
    const std::size_t used = destination->capacity;
    const std::size_t grown = used * 2;
    auto* data = static_cast<unsigned char*>(std::realloc(destination->data, grown));
    if (data == nullptr) {
        // A failed realloc leaves the old block valid and still in destination->data, so its owner
        // can free it after the jump.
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
    // The size is set only here, when the library finishes; after an error it does not tell how
    // much was written.
    destination->size = destination->capacity - destination->pub.free_in_buffer;
}

}  // namespace

void UseErrors(jpeg_compress_struct& info, JpegErrors& errors) {
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ErrorExit;
    errors.pub.output_message = OutputMessage;
}

namespace {

// Allocates the first block; false when there is no memory for it.
bool UseMemoryDestination(jpeg_compress_struct& info, MemoryDestination& destination,
                          std::size_t initialCapacity) {
    destination.capacity = initialCapacity;
    destination.data = static_cast<unsigned char*>(std::malloc(initialCapacity));
    if (destination.data == nullptr) {
        return false;
    }
    info.dest = &destination.pub;
    destination.pub.init_destination = InitDestination;
    destination.pub.empty_output_buffer = EmptyDestination;
    destination.pub.term_destination = TermDestination;
    return true;
}

// The picture's size and the program's settings, on a created compressor.
void ConfigureBaseline(jpeg_compress_struct& info, JDIMENSION width, JDIMENSION height) {
    info.image_width = width;
    info.image_height = height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    // The defaults depend on in_color_space, so the input layout is set before this call. They
    // also choose a quality of their own, so ours has to follow. The TRUE there limits
    // quantisation values to 255, which baseline requires.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
}

}  // namespace

bool StartBaselineCompress(jpeg_compress_struct& info, MemoryDestination& destination,
                           JDIMENSION width, JDIMENSION height, std::size_t initialCapacity) {
    // Creation clears the structure except for a few fields such as err, so the destination can be
    // attached only afterwards.
    jpeg_create_compress(&info);
    if (!UseMemoryDestination(info, destination, initialCapacity)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    ConfigureBaseline(info, width, height);
    jpeg_start_compress(&info, TRUE);
    return true;
}

}  // namespace kurvana
