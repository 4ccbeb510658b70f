#include "output/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "files/io_error.h"
#include "output/parallel_deflate.h"
#include "output/region_rows.h"
#include "raster/banded_drawing.h"

namespace kurvana {
namespace {

// The compression level: chosen by measurement on plotted planes (level 1
// already gives files half the size of libpng's defaults with a palette;
// higher levels cost several times the time for a few per cent).
constexpr int kPaletteLevel = 1;
// 24-bit pictures (more than 256 colours) compress far worse at level 1.
constexpr int kRgbLevel = 6;
// Filtered bytes per band, about: large enough that priming each band with
// the 32 KB before it costs little, small enough that the default canvas
// makes a few bands for the threads.
constexpr std::size_t kBandBytes = 256 * 1024;
constexpr int kMaxPaletteColors = 256;
constexpr std::uint8_t kUpFilter = 2;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The distinct colours of a picture, up to one more than a palette holds:
// an open-addressing set of 0xRRGGBB values.
class ColorSet {
public:
    // False once the set holds more colours than a palette.
    bool Add(std::uint32_t color) {
        std::size_t slot = Slot(color);
        while (used_[slot]) {
            if (keys_[slot] == color) {
                return true;
            }
            slot = (slot + 1) % kSlots;
        }
        if (static_cast<int>(colors_.size()) > kMaxPaletteColors) {
            return false;
        }
        used_[slot] = true;
        keys_[slot] = color;
        colors_.push_back(color);
        return static_cast<int>(colors_.size()) <= kMaxPaletteColors;
    }
    bool Overflowed() const { return static_cast<int>(colors_.size()) > kMaxPaletteColors; }
    const std::vector<std::uint32_t>& Colors() const { return colors_; }

private:
    static constexpr std::size_t kSlots = 1024;
    static std::size_t Slot(std::uint32_t color) { return (color * 2654435761u) >> 22; }

    std::array<std::uint32_t, kSlots> keys_{};
    std::array<bool, kSlots> used_{};
    std::vector<std::uint32_t> colors_;
};

// The palette's index of each of its colours; a colour not in the palette
// gets index 0 and is noted.
class PaletteIndex {
public:
    explicit PaletteIndex(const std::vector<std::uint32_t>& colors) {
        for (std::size_t i = 0; i < colors.size(); ++i) {
            std::size_t slot = Slot(colors[i]);
            while (used_[slot]) {
                slot = (slot + 1) % kSlots;
            }
            used_[slot] = true;
            keys_[slot] = colors[i];
            indices_[slot] = static_cast<std::uint8_t>(i);
        }
    }
    std::uint8_t Of(std::uint32_t color) const {
        std::size_t slot = Slot(color);
        while (used_[slot]) {
            if (keys_[slot] == color) {
                return indices_[slot];
            }
            slot = (slot + 1) % kSlots;
        }
        missed_ = true;
        return 0;
    }
    // Whether a colour not in the palette was asked for.
    bool Missed() const { return missed_; }

private:
    static constexpr std::size_t kSlots = 1024;
    static std::size_t Slot(std::uint32_t color) { return (color * 2654435761u) >> 22; }

    std::array<std::uint32_t, kSlots> keys_{};
    std::array<std::uint8_t, kSlots> indices_{};
    std::array<bool, kSlots> used_{};
    mutable bool missed_ = false;
};

// How the rows are written: a palette and its bits per pixel, or 24-bit RGB.
struct Layout {
    std::vector<std::uint32_t> palette;  // empty for RGB
    int bitDepth = 8;
    std::size_t rowBytes = 0;  // without the filter byte
};

int BitsFor(std::size_t colors) {
    if (colors <= 2) {
        return 1;
    }
    if (colors <= 4) {
        return 2;
    }
    return colors <= 16 ? 4 : 8;
}

// Whether the eight pixels from row[x] on all have the colour; written so
// that the compiler compares them at once.
bool EightOf(const std::uint32_t* row, std::uint32_t color) {
    std::uint32_t differing = 0;
    for (int i = 0; i < 8; ++i) {
        differing |= row[i] ^ color;
    }
    return (differing & 0xFFFFFFu) == 0;
}

// Bands of whole rows, about the given number of bytes each at the given
// bytes per row; they depend on the picture alone, never on the threads.
struct Bands {
    Bands(int height, std::size_t rowBytes, std::size_t bandBytes)
        : height(height),
          rowsPerBand(static_cast<int>(
              std::clamp<std::size_t>(bandBytes / rowBytes, 1, static_cast<std::size_t>(height)))),
          count((static_cast<std::size_t>(height) + rowsPerBand - 1) / rowsPerBand) {}
    int First(std::size_t band) const { return static_cast<int>(band) * rowsPerBand; }
    int End(std::size_t band) const { return std::min(height, First(band) + rowsPerBand); }

    int height;
    int rowsPerBand;
    std::size_t count;
};

// The rows of a region in order, each with the row above it (nullptr for
// the first row asked for), for one thread.
class RowWalk {
public:
    explicit RowWalk(const RegionRows& rows) : rows_(rows), reader_(rows.NewReader()) {}
    // Row y; the next call must ask for y + 1.
    const std::uint32_t* Next(int y) {
        above_ = current_;
        current_ = rows_.Row(y, reader_);
        return current_;
    }
    const std::uint32_t* Above() const { return above_; }

private:
    const RegionRows& rows_;
    RegionRows::Reader reader_;
    const std::uint32_t* current_ = nullptr;
    const std::uint32_t* above_ = nullptr;
};

bool SameEight(const std::uint32_t* a, const std::uint32_t* b) {
    return std::memcmp(a, b, 8 * sizeof(std::uint32_t)) == 0;
}

// White first, the others in order of value: the same palette whatever
// order the colours were found in.
void SortPalette(std::vector<std::uint32_t>& colors) {
    std::sort(colors.begin(), colors.end(), [](std::uint32_t a, std::uint32_t b) {
        return (a == kWhite) != (b == kWhite) ? a == kWhite : a < b;
    });
}

// The picture's colours, or an empty list when there are more than a
// palette holds. Bands of rows are scanned on several threads; eight
// pixels that repeat the eight above them, or one colour, are skipped.
std::vector<std::uint32_t> PaletteOf(const RegionRows& rows) {
    const Bands bands(rows.Height(), static_cast<std::size_t>(rows.Width()) * 4, kBandBytes * 4);
    std::vector<ColorSet> sets(bands.count);
    ForEachPiece(bands.count, [&](std::size_t band) {
        RowWalk walk(rows);
        ColorSet& set = sets[band];
        const int first = bands.First(band);
        const int last = bands.End(band);
        for (int y = first; y < last; ++y) {
            const std::uint32_t* row = walk.Next(y);
            const std::uint32_t* above = walk.Above();
            std::uint32_t previous = row[0];
            if (!set.Add(previous & 0xFFFFFFu)) {
                return;
            }
            int x = 0;
            for (; x + 8 <= rows.Width(); x += 8) {
                if (EightOf(row + x, previous) ||
                    (above != nullptr && SameEight(row + x, above + x))) {
                    continue;
                }
                for (int i = 0; i < 8; ++i) {
                    if (((row[x + i] ^ previous) & 0xFFFFFFu) != 0) {
                        previous = row[x + i];
                        if (!set.Add(previous & 0xFFFFFFu)) {
                            return;
                        }
                    }
                }
            }
            for (; x < rows.Width(); ++x) {
                if (((row[x] ^ previous) & 0xFFFFFFu) != 0) {
                    previous = row[x];
                    if (!set.Add(previous & 0xFFFFFFu)) {
                        return;
                    }
                }
            }
        }
    });
    ColorSet all;
    for (const ColorSet& set : sets) {
        if (set.Overflowed()) {
            return {};
        }
        for (const std::uint32_t color : set.Colors()) {
            if (!all.Add(color)) {
                return {};
            }
        }
    }
    std::vector<std::uint32_t> colors = all.Colors();
    SortPalette(colors);
    return colors;
}

// The palette indices of a row, Bits to a pixel, packed from the high bits
// of each byte down. Eight pixels that repeat the eight above them (given
// with their packed indices, or nullptr for none) or that have one colour,
// most of a plotted plane, go at once.
template <int Bits>
void PackIndices(const std::uint32_t* row, const std::uint32_t* above,
                 const std::uint8_t* abovePacked, int width, const PaletteIndex& index,
                 std::uint8_t* out) {
    constexpr int kPerByte = 8 / Bits;
    std::uint32_t previous = row[0];
    std::uint8_t current = index.Of(row[0] & 0xFFFFFFu);
    // The byte of eight pixels (of Bits * 8 / 8 bytes) of the current index.
    const auto repeated = [](std::uint8_t value) {
        std::uint8_t byte = 0;
        for (int i = 0; i < kPerByte; ++i) {
            byte = static_cast<std::uint8_t>(byte << Bits | value);
        }
        return byte;
    };
    std::uint8_t run = repeated(current);
    int x = 0;
    while (x + 8 <= width) {
        // Where the pixels repeat those above, so do their indices; the
        // current index stays that of the previous colour.
        if (above != nullptr && SameEight(row + x, above + x)) {
            std::memcpy(out + x / kPerByte, abovePacked + x / kPerByte, Bits);
            x += 8;
            continue;
        }
        if (EightOf(row + x, previous)) {
            for (int i = 0; i < Bits; ++i) {
                out[x / kPerByte + i] = run;
            }
            x += 8;
            continue;
        }
        // Pixel by pixel to the end of these eight.
        for (const int end = x + 8; x < end; x += kPerByte) {
            std::uint8_t byte = 0;
            for (int i = 0; i < kPerByte; ++i) {
                const std::uint32_t pixel = row[x + i];
                if (((pixel ^ previous) & 0xFFFFFFu) != 0) {
                    previous = pixel;
                    current = index.Of(pixel & 0xFFFFFFu);
                }
                byte = static_cast<std::uint8_t>(byte << Bits | current);
            }
            out[x / kPerByte] = byte;
        }
        run = repeated(current);
    }
    // The last pixels, the unused low bits of the last byte zero.
    for (; x < width; x += kPerByte) {
        std::uint8_t byte = 0;
        for (int i = 0; i < kPerByte; ++i) {
            std::uint8_t value = 0;
            if (x + i < width) {
                const std::uint32_t pixel = row[x + i];
                if (((pixel ^ previous) & 0xFFFFFFu) != 0) {
                    previous = pixel;
                    current = index.Of(pixel & 0xFFFFFFu);
                }
                value = current;
            }
            byte = static_cast<std::uint8_t>(byte << Bits | value);
        }
        out[x / kPerByte] = byte;
    }
}

// Writes the rows' pixels in the layout's form, one row after the other.
class RowWriter {
public:
    RowWriter(const RegionRows& rows, const Layout& layout)
        : walk_(rows), width_(rows.Width()), layout_(layout), index_(layout.palette) {}

    // Whether a pixel's colour was not in the palette.
    bool Missed() const { return index_.Missed(); }

    // Row y; the next call must write y + 1 into another buffer, and this
    // one must keep the row until then.
    void Write(int y, std::uint8_t* out) {
        const std::uint32_t* row = walk_.Next(y);
        const std::uint32_t* above = walk_.Above();
        const std::uint8_t* abovePacked = packed_;
        packed_ = out;
        switch (layout_.palette.empty() ? 0 : layout_.bitDepth) {
            case 0:
                for (int x = 0; x < width_; ++x) {
                    out[3 * x] = static_cast<std::uint8_t>(row[x] >> 16);
                    out[3 * x + 1] = static_cast<std::uint8_t>(row[x] >> 8);
                    out[3 * x + 2] = static_cast<std::uint8_t>(row[x]);
                }
                return;
            case 1:
                return PackIndices<1>(row, above, abovePacked, width_, index_, out);
            case 2:
                return PackIndices<2>(row, above, abovePacked, width_, index_, out);
            case 4:
                return PackIndices<4>(row, above, abovePacked, width_, index_, out);
            default:
                return PackIndices<8>(row, above, abovePacked, width_, index_, out);
        }
    }

private:
    RowWalk walk_;
    int width_;
    const Layout& layout_;
    PaletteIndex index_;
    const std::uint8_t* packed_ = nullptr;
};

// The band's rows filtered and compressed, primed with the filtered rows
// before it.
DeflatedPiece CompressBand(const RegionRows& rows, const Layout& layout, const Bands& bands,
                           std::size_t band, bool& missed) {
    const bool last = band + 1 == bands.count;
    const int first = bands.First(band);
    const int end = bands.End(band);
    const std::size_t filteredRow = layout.rowBytes + 1;
    // The rows before the band whose filtered bytes make its 32 KB window,
    // and the one above them that their filter refers to.
    const int windowRows =
        first == 0 ? 0
                   : std::min<int>(
                         first, static_cast<int>((kDeflateWindow + filteredRow - 1) / filteredRow));
    const int start = first - windowRows;
    std::vector<std::uint8_t> filtered(static_cast<std::size_t>(end - start) * filteredRow);
    std::vector<std::uint8_t> above(layout.rowBytes, 0);
    std::vector<std::uint8_t> current(layout.rowBytes);
    RowWriter writer(rows, layout);
    if (start > 0) {
        writer.Write(start - 1, above.data());
    }
    for (int y = start; y < end; ++y) {
        writer.Write(y, current.data());
        std::uint8_t* out = filtered.data() + static_cast<std::size_t>(y - start) * filteredRow;
        out[0] = kUpFilter;
        for (std::size_t i = 0; i < layout.rowBytes; ++i) {
            out[i + 1] = static_cast<std::uint8_t>(current[i] - above[i]);
        }
        above.swap(current);
    }
    missed = writer.Missed();
    const std::size_t windowBytes = static_cast<std::size_t>(windowRows) * filteredRow;
    const std::span<const std::uint8_t> all(filtered);
    return DeflatePiece(all.first(windowBytes), all.subspan(windowBytes),
                        layout.palette.empty() ? kRgbLevel : kPaletteLevel, last);
}

void PutWord(QByteArray& out, std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, 4);
}

// A chunk: its length, type and data, and the CRC of type and data.
void PutChunk(QByteArray& out, const char* type, const std::uint8_t* data, std::size_t size) {
    PutWord(out, static_cast<std::uint32_t>(size));
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (size > 0) {  // zlib takes a null buffer for a request of the initial value
        crc = crc32(crc, data, static_cast<uInt>(size));
    }
    PutWord(out, static_cast<std::uint32_t>(crc));
}

// A chunk's data may be at most 2^31 - 1 bytes; a band that is larger is
// cut into several IDAT chunks.
void PutData(QByteArray& out, const std::vector<std::uint8_t>& data) {
    constexpr std::size_t kChunkLimit = std::size_t{1} << 30;
    for (std::size_t at = 0; at < data.size(); at += kChunkLimit) {
        PutChunk(out, "IDAT", data.data() + at, std::min(kChunkLimit, data.size() - at));
    }
}

// The file of the rows; the palette is the candidates' (a list that holds
// every colour of the rows) where they fit one, else the colours found.
QByteArray EncodePngRows(const RegionRows& rows, std::vector<std::uint32_t> candidates) {
    const int width = rows.Width();
    const int height = rows.Height();
    if (width <= 0 || height <= 0) {
        throw InOutErrorFromErrno(EIO);  // a PNG file has at least one pixel
    }

    Layout layout;
    const bool fromCandidates =
        !candidates.empty() && candidates.size() <= static_cast<std::size_t>(kMaxPaletteColors);
    if (fromCandidates) {
        SortPalette(candidates);
        layout.palette = std::move(candidates);
    } else {
        layout.palette = PaletteOf(rows);
    }
    if (layout.palette.empty()) {
        layout.bitDepth = 8;
        layout.rowBytes = static_cast<std::size_t>(width) * 3;
    } else {
        layout.bitDepth = BitsFor(layout.palette.size());
        layout.rowBytes = (static_cast<std::size_t>(width) * layout.bitDepth + 7) / 8;
    }

    const Bands bands(height, layout.rowBytes + 1, kBandBytes);
    std::vector<DeflatedPiece> compressed(bands.count);
    std::vector<char> missed(bands.count, 0);
    ForEachPiece(bands.count, [&](std::size_t band) {
        bool bandMissed = false;
        compressed[band] = CompressBand(rows, layout, bands, band, bandMissed);
        missed[band] = bandMissed ? 1 : 0;
    });
    if (fromCandidates && std::find(missed.begin(), missed.end(), 1) != missed.end()) {
        // A colour beyond the candidates: the colours there are.
        return EncodePngRows(rows, {});
    }

    QByteArray png;
    png.append("\x89PNG\r\n\x1a\n", 8);
    std::uint8_t header[13];
    const auto put = [](std::uint8_t* at, std::uint32_t value) {
        at[0] = static_cast<std::uint8_t>(value >> 24);
        at[1] = static_cast<std::uint8_t>(value >> 16);
        at[2] = static_cast<std::uint8_t>(value >> 8);
        at[3] = static_cast<std::uint8_t>(value);
    };
    put(header, static_cast<std::uint32_t>(width));
    put(header + 4, static_cast<std::uint32_t>(height));
    header[8] = static_cast<std::uint8_t>(layout.bitDepth);
    header[9] = layout.palette.empty() ? 2 : 3;  // RGB or palette
    header[10] = 0;                              // deflate
    header[11] = 0;                              // adaptive filtering
    header[12] = 0;                              // not interlaced
    PutChunk(png, "IHDR", header, sizeof header);
    if (!layout.palette.empty()) {
        std::vector<std::uint8_t> entries;
        for (const std::uint32_t color : layout.palette) {
            entries.push_back(static_cast<std::uint8_t>(color >> 16));
            entries.push_back(static_cast<std::uint8_t>(color >> 8));
            entries.push_back(static_cast<std::uint8_t>(color));
        }
        PutChunk(png, "PLTE", entries.data(), entries.size());
    }
    // The zlib stream: its header, the bands' blocks in order, the Adler-32
    // of everything they hold.
    QByteArray zlibHeader;
    AppendZlibHeader(zlibHeader);
    PutChunk(png, "IDAT", reinterpret_cast<const std::uint8_t*>(zlibHeader.constData()),
             static_cast<std::size_t>(zlibHeader.size()));
    for (const DeflatedPiece& band : compressed) {
        PutData(png, band.bytes);
    }
    std::uint8_t trailer[4];
    put(trailer, StreamAdler(compressed));
    PutChunk(png, "IDAT", trailer, sizeof trailer);
    PutChunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace

QByteArray EncodePng(const QImage& canvas, const QRect& region) {
    return EncodePngRows(RegionRows(canvas, region), {});
}

QByteArray EncodePng(const BandedDrawing& drawing, const QRect& region) {
    return EncodePngRows(RegionRows(drawing, region), drawing.ColorsDrawn(region));
}

}  // namespace kurvana
