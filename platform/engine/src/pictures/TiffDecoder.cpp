#include "pictures/TiffDecoder.h"

#include <algorithm>
#include <map>
#include <new>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr uint16_t kTagImageWidth = 256;
constexpr uint16_t kTagImageLength = 257;
constexpr uint16_t kTagBitsPerSample = 258;
constexpr uint16_t kTagCompression = 259;
constexpr uint16_t kTagPhotometric = 262;
constexpr uint16_t kTagStripOffsets = 273;
constexpr uint16_t kTagSamplesPerPixel = 277;
constexpr uint16_t kTagRowsPerStrip = 278;
constexpr uint16_t kTagStripByteCounts = 279;
constexpr uint16_t kTagPlanarConfiguration = 284;

constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;

constexpr uint32_t kUncompressed = 1;
constexpr uint32_t kPackBits = 32773;
constexpr uint32_t kWhiteIsZero = 0;
constexpr uint32_t kBlackIsZero = 1;
constexpr uint32_t kRgb = 2;

// PackBits turns at most two bytes into 128.
constexpr std::size_t kPackBitsMaxRatio = 64;

struct Entry {
    uint16_t type = 0;
    uint32_t count = 0;
    std::size_t valuesAt = 0;
};

// Reads numbers in the file's byte order, every read checked against the end.
class TiffBytes {
public:
    TiffBytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool begin() {
        if (size_ < 8) return false;
        if (data_[0] == 'I' && data_[1] == 'I') {
            little_ = true;
        } else if (data_[0] == 'M' && data_[1] == 'M') {
            little_ = false;
        } else {
            return false;
        }
        uint32_t magic = 0;
        return u16(2, magic) && magic == 42;
    }

    bool u16(std::size_t at, uint32_t& value) const {
        if (at > size_ || size_ - at < 2) return false;
        value = little_ ? (data_[at] | (data_[at + 1] << 8)) : ((data_[at] << 8) | data_[at + 1]);
        return true;
    }

    bool u32(std::size_t at, uint32_t& value) const {
        if (at > size_ || size_ - at < 4) return false;
        uint32_t b0 = data_[at], b1 = data_[at + 1], b2 = data_[at + 2], b3 = data_[at + 3];
        value = little_ ? (b0 | (b1 << 8) | (b2 << 16) | (b3 << 24)) : ((b0 << 24) | (b1 << 16) | (b2 << 8) | b3);
        return true;
    }

    // The entries of the first directory, by tag.
    bool readFirstDirectory(std::map<uint16_t, Entry>& entries) const {
        uint32_t directoryAt = 0;
        uint32_t count = 0;
        if (!u32(4, directoryAt) || !u16(directoryAt, count)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            std::size_t at = static_cast<std::size_t>(directoryAt) + 2 + 12 * static_cast<std::size_t>(i);
            uint32_t tag = 0;
            uint32_t type = 0;
            Entry entry;
            if (!u16(at, tag) || !u16(at + 2, type) || !u32(at + 4, entry.count)) return false;
            entry.type = static_cast<uint16_t>(type);
            std::size_t valueSize = entry.type == kTypeShort ? 2 : entry.type == kTypeLong ? 4 : 0;
            if (valueSize == 0) continue;  // a type no tag read here uses
            std::size_t total = valueSize * entry.count;
            if (total <= 4) {
                entry.valuesAt = at + 8;
            } else {
                uint32_t offset = 0;
                if (!u32(at + 8, offset) || offset > size_ || size_ - offset < total) return false;
                entry.valuesAt = offset;
            }
            entries.emplace(static_cast<uint16_t>(tag), entry);
        }
        return true;
    }

    bool value(const Entry& entry, uint32_t index, uint32_t& value) const {
        if (index >= entry.count) return false;
        return entry.type == kTypeShort ? u16(entry.valuesAt + 2 * static_cast<std::size_t>(index), value)
                                        : u32(entry.valuesAt + 4 * static_cast<std::size_t>(index), value);
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    bool little_ = true;
};

struct Layout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t samples = 1;
    uint32_t compression = kUncompressed;
    uint32_t photometric = kBlackIsZero;
    uint32_t rowsPerStrip = 0;
    const Entry* offsets = nullptr;
    const Entry* byteCounts = nullptr;
};

bool readNumber(const TiffBytes& bytes, const std::map<uint16_t, Entry>& entries, uint16_t tag, uint32_t& value,
                bool required) {
    auto found = entries.find(tag);
    if (found == entries.end()) return !required;
    return bytes.value(found->second, 0, value);
}

bool readLayout(const TiffBytes& bytes, const std::map<uint16_t, Entry>& entries, Layout& layout,
                std::string& error) {
    uint32_t planar = 1;
    if (!readNumber(bytes, entries, kTagImageWidth, layout.width, true) ||
        !readNumber(bytes, entries, kTagImageLength, layout.height, true) ||
        !readNumber(bytes, entries, kTagSamplesPerPixel, layout.samples, false) ||
        !readNumber(bytes, entries, kTagCompression, layout.compression, false) ||
        !readNumber(bytes, entries, kTagPhotometric, layout.photometric, true) ||
        !readNumber(bytes, entries, kTagPlanarConfiguration, planar, false)) {
        error = "incomplete TIFF directory";
        return false;
    }
    layout.rowsPerStrip = layout.height;
    if (!readNumber(bytes, entries, kTagRowsPerStrip, layout.rowsPerStrip, false)) {
        error = "incomplete TIFF directory";
        return false;
    }
    auto offsets = entries.find(kTagStripOffsets);
    auto byteCounts = entries.find(kTagStripByteCounts);
    if (offsets == entries.end() || byteCounts == entries.end()) {
        error = "TIFF without strips";
        return false;
    }
    layout.offsets = &offsets->second;
    layout.byteCounts = &byteCounts->second;
    if (layout.width == 0 || layout.height == 0 || layout.width > static_cast<uint32_t>(kMaxPictureDimension) ||
        layout.height > static_cast<uint32_t>(kMaxPictureDimension)) {
        error = "TIFF dimensions out of range";
        return false;
    }
    auto bits = entries.find(kTagBitsPerSample);
    for (uint32_t i = 0; bits != entries.end() && i < bits->second.count; ++i) {
        uint32_t depth = 0;
        if (!bytes.value(bits->second, i, depth) || depth != 8) {
            error = "only 8 bits per sample are supported in TIFF";
            return false;
        }
    }
    if (bits == entries.end()) {
        error = "only 8 bits per sample are supported in TIFF";
        return false;
    }
    bool grey = (layout.photometric == kWhiteIsZero || layout.photometric == kBlackIsZero) &&
                (layout.samples == 1 || layout.samples == 2);
    bool rgb = layout.photometric == kRgb && (layout.samples == 3 || layout.samples == 4);
    if (!grey && !rgb) {
        error = "unsupported TIFF colour layout";
        return false;
    }
    if (planar != 1 || (layout.compression != kUncompressed && layout.compression != kPackBits)) {
        error = "unsupported TIFF storage or compression";
        return false;
    }
    if (layout.rowsPerStrip == 0) layout.rowsPerStrip = layout.height;
    return true;
}

// Appends exactly `wanted` bytes unpacked from [from, from + length), or answers false.
bool unpackBits(const uint8_t* from, std::size_t length, std::size_t wanted, std::vector<uint8_t>& into) {
    std::size_t end = into.size() + wanted;
    std::size_t at = 0;
    while (into.size() < end) {
        if (at >= length) return false;
        auto header = static_cast<int8_t>(from[at++]);
        if (header >= 0) {
            std::size_t literal = static_cast<std::size_t>(header) + 1;
            if (length - at < literal || end - into.size() < literal) return false;
            into.insert(into.end(), from + at, from + at + literal);
            at += literal;
        } else if (header != -128) {
            std::size_t run = static_cast<std::size_t>(1 - header);
            if (at >= length || end - into.size() < run) return false;
            into.insert(into.end(), run, from[at++]);
        }
    }
    return true;
}

bool readStrips(const TiffBytes& bytes, const uint8_t* data, std::size_t size, const Layout& layout,
                std::vector<uint8_t>& samples, std::string& error) {
    std::size_t rowBytes = static_cast<std::size_t>(layout.width) * layout.samples;
    std::size_t stripCount = (layout.height + static_cast<std::size_t>(layout.rowsPerStrip) - 1) / layout.rowsPerStrip;
    // Every strip is checked before any pixel memory is taken, so a few bytes cannot claim
    // a huge picture. Strips that lie apart never add up to more than the data, so neither
    // may strips that all point at the same few bytes.
    std::vector<std::pair<uint32_t, uint32_t>> strips(stripCount);
    std::size_t storedTotal = 0;
    for (std::size_t i = 0; i < stripCount; ++i) {
        uint32_t offset = 0;
        uint32_t length = 0;
        std::size_t rows = std::min<std::size_t>(layout.rowsPerStrip, layout.height - i * layout.rowsPerStrip);
        std::size_t wanted = rows * rowBytes;
        bool present = bytes.value(*layout.offsets, static_cast<uint32_t>(i), offset) &&
                       bytes.value(*layout.byteCounts, static_cast<uint32_t>(i), length) && offset <= size &&
                       size - offset >= length;
        std::size_t capacity = layout.compression == kPackBits ? length * kPackBitsMaxRatio : length;
        storedTotal += length;
        if (!present || capacity < wanted || storedTotal > size) {
            error = "TIFF strips missing or cut short";
            return false;
        }
        strips[i] = {offset, length};
    }
    samples.reserve(rowBytes * layout.height);
    for (std::size_t i = 0; i < stripCount; ++i) {
        std::size_t rows = std::min<std::size_t>(layout.rowsPerStrip, layout.height - i * layout.rowsPerStrip);
        std::size_t wanted = rows * rowBytes;
        const uint8_t* from = data + strips[i].first;
        if (layout.compression == kUncompressed) {
            samples.insert(samples.end(), from, from + wanted);
        } else if (!unpackBits(from, strips[i].second, wanted, samples)) {
            error = "corrupt PackBits data in TIFF";
            return false;
        }
    }
    return true;
}

void toRgba(const Layout& layout, const std::vector<uint8_t>& samples, std::vector<uint8_t>& rgba) {
    std::size_t pixels = static_cast<std::size_t>(layout.width) * layout.height;
    rgba.resize(pixels * 4);
    for (std::size_t p = 0; p < pixels; ++p) {
        const uint8_t* in = &samples[p * layout.samples];
        uint8_t* out = &rgba[p * 4];
        if (layout.samples <= 2) {
            uint8_t level = layout.photometric == kWhiteIsZero ? static_cast<uint8_t>(255 - in[0]) : in[0];
            out[0] = out[1] = out[2] = level;
            out[3] = layout.samples == 2 ? in[1] : 255;
        } else {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = layout.samples == 4 ? in[3] : 255;
        }
    }
}

}  // namespace

bool TiffDecoder::hasSignature(const uint8_t* data, std::size_t size) {
    return data && size > 2 && ((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M'));
}

bool TiffDecoder::decode(const uint8_t* data, std::size_t size, DecodedPicture& out, std::string& error) {
    out = DecodedPicture{};
    TiffBytes bytes(data, size);
    std::map<uint16_t, Entry> entries;
    if (!hasSignature(data, size) || !bytes.begin() || !bytes.readFirstDirectory(entries)) {
        error = "not TIFF data, or its directory is cut short";
        return false;
    }
    Layout layout;
    std::vector<uint8_t> samples;
    try {
        if (!readLayout(bytes, entries, layout, error) || !readStrips(bytes, data, size, layout, samples, error)) {
            return false;
        }
        toRgba(layout, samples, out.rgba);
    } catch (const std::bad_alloc&) {
        // The worker thread decodes too, where an escaping exception would end the process.
        out = DecodedPicture{};
        error = "out of memory";
        return false;
    }
    out.width = static_cast<int>(layout.width);
    out.height = static_cast<int>(layout.height);
    return true;
}

}  // namespace engine
