#include "raster/raster_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace kurvana {
namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it
#endif

constexpr std::uint32_t kWhiteWord = 0xFFFFFFFFu;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this a raster takes the ordinary allocator: few pages, and no huge
// page to round up to.
constexpr std::size_t kOwnMappingFrom = kHugePage;

struct Mapping {
    void* start;
    std::size_t length;
};

void Unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->start, mapping->length);
    delete mapping;
}

// Anonymous memory of at least the given size, starting on a huge-page
// boundary, present; nullptr when the system has none to give.
void* MapPresent(std::size_t bytes, std::size_t& length) {
    length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    const std::size_t reserved = length + kHugePage;
    void* region =
        ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) {
        return nullptr;
    }
    const auto base = reinterpret_cast<std::uintptr_t>(region);
    const std::uintptr_t aligned = (base + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > base) {
        ::munmap(region, aligned - base);
    }
    const std::uintptr_t end = base + reserved;
    if (end > aligned + length) {
        ::munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    }
    void* start = reinterpret_cast<void*>(aligned);
    // Both are hints: without huge pages the memory comes in small ones,
    // and a kernel without the populate call faults it in as it is filled.
    ::madvise(start, length, MADV_HUGEPAGE);
    if (::madvise(start, length, MADV_POPULATE_WRITE) != 0 && errno == ENOMEM) {
        ::munmap(start, length);
        return nullptr;
    }
    return start;
}

}  // namespace

QImage NewWhiteRaster(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t bytesPerLine = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    if (height > 0 && bytesPerLine > std::numeric_limits<std::size_t>::max() / 2 / height) {
        return QImage();  // more than any address space holds
    }
    const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(height);
    if (bytes < kOwnMappingFrom) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(kWhiteWord);
        return image;
    }
    std::size_t length = 0;
    void* start = MapPresent(bytes, length);
    if (start == nullptr) {
        return QImage();
    }
    auto* pixels = static_cast<std::uint32_t*>(start);
    std::fill(pixels, pixels + bytes / sizeof(std::uint32_t), kWhiteWord);
    auto* mapping = new Mapping{start, length};
    QImage image(static_cast<uchar*>(start), width, height, static_cast<qsizetype>(bytesPerLine),
                 QImage::Format_RGB32, Unmap, mapping);
    if (image.isNull()) {
        Unmap(mapping);  // a size QImage does not take: it keeps nothing
    }
    return image;
}

}  // namespace kurvana
