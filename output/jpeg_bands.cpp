#include "output/jpeg_bands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "output/jpeg_library.h"
#include "output/parallel_pieces.h"
#include "output/region_rows.h"

// After jpeglib.h: the library's modules, for its entropy coder's entry.
#include <jpegint.h>

namespace kurvana {
namespace {

// Pixels per band, about, and at least this many MCU rows, so that the
// extra MCU row each band encodes to learn its DC predictions costs little.
constexpr std::size_t kBandPixels = 256 * 1024;
constexpr int kMinBandMcuRows = 4;

// How the library codes the made-up MCUs: per scan component the length of
// the DC code of each difference category and of the end-of-block code.
struct ScanLayout {
    int blocksInMcu = 0;
    int membership[C_MAX_BLOCKS_IN_MCU] = {};
    int mcuWidth = 0;
    int mcuHeight = 0;
    int dcLength[MAX_COMPS_IN_SCAN][16] = {};
    int eobLength[MAX_COMPS_IN_SCAN] = {};
};

// The length of a symbol's code in a table (0 when the table has none), and
// the code, assigned canonically as the JPEG format does.
int CodeLength(const JHUFF_TBL& table, int symbol, unsigned& code) {
    unsigned next = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < table.bits[length]; ++i, ++k, ++next) {
            if (table.huffval[k] == symbol) {
                code = next;
                return length;
            }
        }
        next <<= 1;
    }
    return 0;
}

// The scan's layout from a compressor whose scan has started; false when
// the made-up MCUs cannot be coded as planned.
bool ReadLayout(const jpeg_compress_struct& info, ScanLayout& layout) {
    layout.blocksInMcu = info.blocks_in_MCU;
    std::copy(info.MCU_membership, info.MCU_membership + info.blocks_in_MCU, layout.membership);
    layout.mcuWidth = DCTSIZE * info.max_h_samp_factor;
    layout.mcuHeight = DCTSIZE * info.max_v_samp_factor;
    for (int c = 0; c < info.comps_in_scan; ++c) {
        const jpeg_component_info* component = info.cur_comp_info[c];
        const JHUFF_TBL* dc = info.dc_huff_tbl_ptrs[component->dc_tbl_no];
        const JHUFF_TBL* ac = info.ac_huff_tbl_ptrs[component->ac_tbl_no];
        if (dc == nullptr || ac == nullptr) {
            return false;
        }
        unsigned code = 0;
        for (int category = 0; category < 16; ++category) {
            layout.dcLength[c][category] = CodeLength(*dc, category, code);
        }
        layout.eobLength[c] = CodeLength(*ac, 0x00, code);
        if (layout.dcLength[c][0] == 0 || layout.eobLength[c] == 0) {
            return false;
        }
        // The closing MCU must end in a zero bit: its last block's end of
        // block code.
        if (c == layout.membership[layout.blocksInMcu - 1] && (code & 1u) != 0) {
            return false;
        }
    }
    return true;
}

int BitsOf(int value) {
    int bits = 0;
    for (unsigned magnitude = static_cast<unsigned>(value < 0 ? -value : value); magnitude != 0;
         magnitude >>= 1) {
        ++bits;
    }
    return bits;
}

// The code length of an MCU whose blocks have only DC values (dc per scan
// component), from the predictions before it, which it moves on; 0 when a
// difference has no code.
std::size_t FlatMcuBits(const ScanLayout& layout, const JCOEF* dc, JCOEF* predictions) {
    std::size_t bits = 0;
    for (int b = 0; b < layout.blocksInMcu; ++b) {
        const int c = layout.membership[b];
        const int category = BitsOf(dc[c] - predictions[c]);
        predictions[c] = dc[c];
        if (category >= 16 || layout.dcLength[c][category] == 0) {
            return 0;
        }
        bits +=
            static_cast<std::size_t>(layout.dcLength[c][category] + category + layout.eobLength[c]);
    }
    return bits;
}

// What a compressor's entropy coder is given: the library's own coder,
// wrapped so that a made-up MCU can go first, and the DC values of the last
// MCU are noted.
struct McuHook {
    boolean (*encode)(j_compress_ptr, JBLOCKROW*) = nullptr;
    bool codeTheMcus = true;  // false: only note the DC values
    bool openingPending = false;
    JCOEF openingDc[MAX_COMPS_IN_SCAN] = {};
    JCOEF lastDc[MAX_COMPS_IN_SCAN] = {};
};

// An MCU of blocks with the given DC value per scan component and no AC.
struct FlatMcu {
    FlatMcu(const jpeg_compress_struct& info, const JCOEF* dc) {
        for (int b = 0; b < info.blocks_in_MCU; ++b) {
            std::memset(blocks[b], 0, sizeof(JBLOCK));
            blocks[b][0] = dc[info.MCU_membership[b]];
            rows[b] = &blocks[b];
        }
    }
    JBLOCK blocks[C_MAX_BLOCKS_IN_MCU];
    JBLOCKROW rows[C_MAX_BLOCKS_IN_MCU];
};

boolean HookedEncode(j_compress_ptr info, JBLOCKROW* mcu) {
    auto* hook = static_cast<McuHook*>(info->client_data);
    if (hook->openingPending) {
        hook->openingPending = false;
        FlatMcu opening(*info, hook->openingDc);
        if (!hook->encode(info, opening.rows)) {
            return FALSE;
        }
    }
    for (int b = 0; b < info->blocks_in_MCU; ++b) {
        hook->lastDc[info->MCU_membership[b]] = mcu[b][0][0];
    }
    return hook->codeTheMcus ? hook->encode(info, mcu) : TRUE;
}

// Rows of a picture, from a first row and a first column on, as the
// library takes them.
struct RowSource {
    const RegionRows* rows;
    int firstRow;
    int firstColumn;
    RegionRows::Reader* reader;

    JSAMPROW Row(int y) const {
        return reinterpret_cast<JSAMPROW>(
            const_cast<std::uint32_t*>(rows->Row(firstRow + y, *reader) + firstColumn));
    }
};

// Encodes width x height pixels of the source with the hook around the
// entropy coder; a closing flat MCU of the last DC values when closing.
// Writes the whole file into destination. Returns 0 on success, otherwise
// the library's message code.
int EncodeHooked(const RowSource& source, JDIMENSION width, JDIMENSION height, McuHook& hook,
                 bool closing, MemoryDestination& destination) {
    jpeg_compress_struct info;
    JpegErrors errors;
    UseErrors(info, errors);
    if (setjmp(errors.jump) != 0) {
        const int code = errors.pub.msg_code;
        jpeg_destroy_compress(&info);
        return code != 0 ? code : -1;
    }
    if (!StartBaselineCompress(info, destination, width, height)) {
        return -1;
    }
    hook.encode = info.entropy->encode_mcu;
    info.entropy->encode_mcu = HookedEncode;
    info.client_data = &hook;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row[1] = {source.Row(static_cast<int>(info.next_scanline))};
        jpeg_write_scanlines(&info, row, 1);
    }
    if (closing) {
        FlatMcu closingMcu(info, hook.lastDc);
        hook.encode(&info, closingMcu.rows);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

// The header of the whole picture (everything before its entropy-coded
// data, written into destination) and its scan's layout; false when the
// library refuses the picture.
bool Header(JDIMENSION width, JDIMENSION height, MemoryDestination& destination,
            ScanLayout& layout) {
    jpeg_compress_struct info;
    JpegErrors errors;
    UseErrors(info, errors);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    if (!StartBaselineCompress(info, destination, width, height, 4096)) {
        return false;
    }
    // No rows: the scan starts, its headers are written, nothing is coded.
    JSAMPROW none[1] = {nullptr};
    jpeg_write_scanlines(&info, none, 0);
    const bool laidOut = ReadLayout(info, layout);
    destination.size = destination.capacity - destination.pub.free_in_buffer;
    jpeg_destroy_compress(&info);
    return laidOut;
}

// One band's entropy-coded bits, unstuffed: the band's own bits start at
// bit `offset` and run for `count` bits.
struct BandBits {
    std::vector<std::uint8_t> bytes;
    std::size_t offset = 0;
    std::size_t count = 0;
    bool valid = false;
};

// The entropy-coded data of a file written by the library (after the
// start-of-scan segment, before the end-of-image marker), unstuffed, with
// eight zero bytes after it for reading ahead.
bool ScanData(const unsigned char* file, std::size_t size, std::vector<std::uint8_t>& data) {
    std::size_t at = 2;
    while (at + 4 <= size && file[at] == 0xFF) {
        const unsigned marker = file[at + 1];
        const std::size_t length = static_cast<std::size_t>(file[at + 2]) << 8 | file[at + 3];
        at += 2 + length;
        if (marker == 0xDA) {
            break;
        }
    }
    if (at + 2 > size || file[size - 2] != 0xFF || file[size - 1] != 0xD9) {
        return false;
    }
    const unsigned char* from = file + at;
    const unsigned char* const end = file + size - 2;
    data.resize(static_cast<std::size_t>(end - from) + 8);
    std::uint8_t* to = data.data();
    while (from < end) {
        const auto* stuffed = static_cast<const unsigned char*>(
            std::memchr(from, 0xFF, static_cast<std::size_t>(end - from)));
        const unsigned char* const stop = stuffed != nullptr ? stuffed + 1 : end;
        std::memcpy(to, from, static_cast<std::size_t>(stop - from));
        to += stop - from;
        from = stop;
        if (stuffed != nullptr) {
            if (from >= end || *from != 0x00) {
                return false;  // a marker inside the scan: not a file of this kind
            }
            ++from;
        }
    }
    const std::size_t length = static_cast<std::size_t>(to - data.data());
    std::memset(to, 0, 8);
    data.resize(length + 8);
    return true;
}

// Band b of the picture: rows first .. end-1.
BandBits EncodeBand(const RegionRows& rows, const ScanLayout& layout, int first, int end) {
    BandBits result;
    RegionRows::Reader reader = rows.NewReader();
    const auto width = static_cast<JDIMENSION>(rows.Width());
    McuHook hook;
    std::size_t openingBits = 0;
    if (first > 0) {
        // The band before ends with an MCU row whose last MCU leaves the DC
        // predictions: encoded alone (its columns to the right edge), it
        // gives the same DC values.
        const int lastColumn = (rows.Width() - 1) / layout.mcuWidth * layout.mcuWidth;
        McuHook dcOnly;
        dcOnly.codeTheMcus = false;
        MemoryDestination discarded;
        const int code =
            EncodeHooked(RowSource{&rows, first - layout.mcuHeight, lastColumn, &reader},
                         width - static_cast<JDIMENSION>(lastColumn),
                         static_cast<JDIMENSION>(layout.mcuHeight), dcOnly, false, discarded);
        std::free(discarded.data);
        if (code != 0) {
            return result;
        }
        std::copy(std::begin(dcOnly.lastDc), std::end(dcOnly.lastDc), hook.openingDc);
        hook.openingPending = true;
        JCOEF predictions[MAX_COMPS_IN_SCAN] = {};
        openingBits = FlatMcuBits(layout, hook.openingDc, predictions);
        if (openingBits == 0) {
            return result;
        }
    }
    MemoryDestination destination;
    const int code = EncodeHooked(RowSource{&rows, first, 0, &reader}, width,
                                  static_cast<JDIMENSION>(end - first), hook, true, destination);
    const bool scanned = code == 0 && ScanData(destination.data, destination.size, result.bytes);
    std::free(destination.data);
    if (!scanned) {
        return result;
    }
    // The closing MCU repeats the last DC values: differences of zero.
    JCOEF predictions[MAX_COMPS_IN_SCAN];
    std::copy(std::begin(hook.lastDc), std::end(hook.lastDc), predictions);
    const std::size_t closingBits = FlatMcuBits(layout, hook.lastDc, predictions);
    // The padding: the one bits after the closing MCU's last (zero) bit.
    const std::size_t bytes = result.bytes.size() - 8;
    if (bytes == 0 || result.bytes[bytes - 1] == 0xFF) {
        return result;
    }
    std::size_t padding = 0;
    for (unsigned last = result.bytes[bytes - 1]; (last & 1u) != 0; last >>= 1) {
        ++padding;
    }
    const std::size_t total = bytes * 8;
    if (closingBits == 0 || total < padding + closingBits + openingBits) {
        return result;
    }
    result.offset = openingBits;
    result.count = total - padding - closingBits - openingBits;
    result.valid = true;
    return result;
}

// Bits into entropy-coded bytes: a 0xFF byte is followed by a zero byte.
// The bytes go to a block of the largest size they can take.
class ScanWriter {
public:
    explicit ScanWriter(std::size_t bits) : out_(bits / 8 * 2 + 16) {}

    // Appends count bits of data (unstuffed, eight readable bytes past its
    // end) from bit offset on.
    void Append(const std::uint8_t* data, std::size_t offset, std::size_t count) {
        while (count >= 32) {
            Put(Read32(data, offset), 32);
            offset += 32;
            count -= 32;
        }
        if (count > 0) {
            Put(Read32(data, offset) >> (32 - count), static_cast<int>(count));
        }
    }

    // Pads the last byte with one bits, as the library does; the bytes.
    std::vector<std::uint8_t>& Finish() {
        if (pending_ % 8 != 0) {
            const int padding = 8 - pending_ % 8;
            Put((1u << padding) - 1, padding);
        }
        while (pending_ > 0) {
            PutByte();
        }
        out_.resize(size_);
        return out_;
    }

private:
    static std::uint32_t Read32(const std::uint8_t* data, std::size_t offset) {
        const std::uint8_t* at = data + offset / 8;
        std::uint64_t word = 0;
        for (int i = 0; i < 8; ++i) {
            word = word << 8 | at[i];
        }
        return static_cast<std::uint32_t>(word >> (32 - offset % 8));
    }

    void Put(std::uint32_t bits, int count) {
        buffer_ = buffer_ << count | bits;
        pending_ += count;
        if (pending_ >= 32) {
            const auto word = static_cast<std::uint32_t>(buffer_ >> (pending_ - 32));
            // No byte of the word is 0xFF: all four go as they are.
            if (!HasFullByte(word)) {
                out_[size_] = static_cast<std::uint8_t>(word >> 24);
                out_[size_ + 1] = static_cast<std::uint8_t>(word >> 16);
                out_[size_ + 2] = static_cast<std::uint8_t>(word >> 8);
                out_[size_ + 3] = static_cast<std::uint8_t>(word);
                size_ += 4;
                pending_ -= 32;
            } else {
                for (int i = 0; i < 4; ++i) {
                    PutByte();
                }
            }
        }
        buffer_ &= (std::uint64_t{1} << pending_) - 1;
    }

    static bool HasFullByte(std::uint32_t word) {
        const std::uint32_t inverted = ~word;  // 0xFF bytes become zero bytes
        return ((inverted - 0x01010101u) & ~inverted & 0x80808080u) != 0;
    }

    // The oldest whole byte of the buffer, stuffed.
    void PutByte() {
        pending_ -= 8;
        const auto byte = static_cast<std::uint8_t>(buffer_ >> pending_);
        out_[size_++] = byte;
        if (byte == 0xFF) {
            out_[size_++] = 0x00;
        }
    }

    std::vector<std::uint8_t> out_;
    std::size_t size_ = 0;
    std::uint64_t buffer_ = 0;
    int pending_ = 0;  // bits in buffer_, fewer than 32 between calls
};

}  // namespace

std::optional<QByteArray> EncodeJpegInBands(const RegionRows& rows) {
    if (UsableThreads() < 2 || rows.Width() <= 0 || rows.Height() <= 0) {
        return std::nullopt;
    }
    ScanLayout layout;
    MemoryDestination headerBytes;
    const bool headed = Header(static_cast<JDIMENSION>(rows.Width()),
                               static_cast<JDIMENSION>(rows.Height()), headerBytes, layout);
    std::vector<std::uint8_t> header(headerBytes.data,
                                     headerBytes.data + (headed ? headerBytes.size : 0));
    std::free(headerBytes.data);
    if (!headed) {
        return std::nullopt;
    }
    const std::size_t mcuRowPixels = static_cast<std::size_t>(rows.Width()) * layout.mcuHeight;
    const int mcuRowsPerBand = std::max<int>(
        kMinBandMcuRows, static_cast<int>((kBandPixels + mcuRowPixels - 1) / mcuRowPixels));
    int bandRows = mcuRowsPerBand * layout.mcuHeight;
    // Rows drawn band by band are read in whole bands of the drawing: the
    // file is the same however the picture is cut.
    if (const int drawn = rows.BandRows(); drawn > 0 && drawn % layout.mcuHeight == 0) {
        bandRows = (bandRows + drawn - 1) / drawn * drawn;
    }
    const std::size_t bands = (static_cast<std::size_t>(rows.Height()) + bandRows - 1) / bandRows;
    if (bands < 2) {
        return std::nullopt;
    }
    std::vector<BandBits> coded(bands);
    ForEachPiece(bands, [&](std::size_t band) {
        const int first = static_cast<int>(band) * bandRows;
        coded[band] = EncodeBand(rows, layout, first, std::min(rows.Height(), first + bandRows));
    });
    std::size_t bits = 0;
    for (const BandBits& band : coded) {
        if (!band.valid) {
            return std::nullopt;
        }
        bits += band.count;
    }
    ScanWriter scan(bits);
    for (const BandBits& band : coded) {
        scan.Append(band.bytes.data(), band.offset, band.count);
    }
    const std::vector<std::uint8_t>& data = scan.Finish();
    QByteArray file;
    file.reserve(static_cast<qsizetype>(header.size() + data.size() + 2));
    file.append(reinterpret_cast<const char*>(header.data()),
                static_cast<qsizetype>(header.size()));
    file.append(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    file.append("\xFF\xD9", 2);
    return file;
}

}  // namespace kurvana
