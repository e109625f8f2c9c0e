#include "pictures/PictureHeader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "pictures/ByteOrder.h"
#include "pictures/PngDecoder.h"

namespace engine {

namespace {

// Reads pieces of one file by offset; each piece is read whole or not at all.
class FileBytes {
public:
    explicit FileBytes(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat status {};
        if (fd_ >= 0 && ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode)) {
            size_ = static_cast<uint64_t>(status.st_size);
        } else if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileBytes() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    uint64_t size() const { return size_; }

    // The offset of the first byte `wanted` at or after `offset`, or false.
    bool find(uint8_t wanted, uint64_t& offset) const {
        uint8_t block[512];
        while (offset < size_) {
            const auto count = static_cast<std::size_t>(std::min<uint64_t>(sizeof block, size_ - offset));
            if (!read(offset, block, count)) return false;
            if (const void* at = std::memchr(block, wanted, count)) {
                offset += static_cast<uint64_t>(static_cast<const uint8_t*>(at) - block);
                return true;
            }
            offset += count;
        }
        return false;
    }

    bool read(uint64_t offset, void* out, std::size_t count) const {
        if (offset > size_ || count > size_ - offset) return false;
        auto* bytes = static_cast<uint8_t*>(out);
        std::size_t done = 0;
        while (done < count) {
            ssize_t n = ::pread(fd_, bytes + done, count - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

uint64_t inOrder(const uint8_t* bytes, int count, bool littleEndian) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[littleEndian ? count - 1 - i : i];
    return value;
}

// The signature, then the IHDR chunk, which must come first: its length, its type, then
// width and height as 32-bit numbers.
const char* readPng(const FileBytes& file, uint64_t& width, uint64_t& height) {
    uint8_t head[24];
    if (!file.read(0, head, sizeof head)) return "the header is cut short";
    if (bigEndian(head + 8, 4) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0) return "no IHDR chunk first";
    width = bigEndian(head + 16, 4);
    height = bigEndian(head + 20, 4);
    return nullptr;
}

// The frame kinds the decoder reads: baseline, extended and progressive, with Huffman or
// arithmetic coding.
bool isReadableFrame(uint8_t marker) {
    return marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
}

bool isFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Segment by segment from the start to the first frame header, each segment's length
// skipping its contents (a large EXIF block costs no reading). Stray bytes before a
// marker are passed over, as the decoder does.
const char* readJpeg(const FileBytes& file, uint64_t& width, uint64_t& height) {
    uint64_t at = 2;
    for (;;) {
        uint8_t marker[2];
        if (!file.find(0xFF, at) || !file.read(at, marker, 2)) return "no frame header before the end";
        if (marker[1] == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker[1] == 0x01 || (marker[1] >= 0xD0 && marker[1] <= 0xD8)) continue;  // no length
        if (marker[1] == 0xD9 || marker[1] == 0xDA) return "no frame header before the picture data";
        uint8_t length[2];
        if (!file.read(at, length, 2)) return "the header is cut short";
        const uint32_t segment = bigEndian(length, 2);
        if (segment < 2) return "a segment of a wrong length";
        if (isFrame(marker[1])) {
            if (!isReadableFrame(marker[1])) return "a kind of JPEG the decoder does not read";
            uint8_t frame[6];
            if (segment < 2 + sizeof frame || !file.read(at + 2, frame, sizeof frame)) return "the frame header is cut short";
            height = bigEndian(frame + 1, 2);
            width = bigEndian(frame + 3, 2);
            if (frame[5] == 0) return "a frame of no colour components";
            return nullptr;
        }
        at += segment;
    }
}

// The first directory's ImageWidth and ImageLength, in classic TIFF or BigTIFF.
const char* readTiff(const FileBytes& file, uint64_t& width, uint64_t& height) {
    constexpr uint16_t kImageWidth = 256;
    constexpr uint16_t kImageLength = 257;
    constexpr uint16_t kShort = 3, kLong = 4, kLong8 = 16;
    uint8_t head[16];
    if (!file.read(0, head, 8)) return "the header is cut short";
    const bool little = head[0] == 'I';
    const uint64_t version = inOrder(head + 2, 2, little);
    const bool big = version == 43;
    if (version != 42 && !big) return "not a TIFF version this reads";
    uint64_t directory = inOrder(head + 4, 4, little);
    if (big) {
        if (!file.read(0, head, 16)) return "the header is cut short";
        directory = inOrder(head + 8, 8, little);
    }
    const int countSize = big ? 8 : 2;
    const std::size_t entrySize = big ? 20 : 12;
    uint8_t countBytes[8];
    if (!file.read(directory, countBytes, static_cast<std::size_t>(countSize))) return "no first directory";
    const uint64_t entries = inOrder(countBytes, countSize, little);
    bool haveWidth = false, haveHeight = false;
    for (uint64_t i = 0; i < entries && !(haveWidth && haveHeight); ++i) {
        uint8_t entry[20];
        if (!file.read(directory + static_cast<uint64_t>(countSize) + i * entrySize, entry, entrySize))
            return "the first directory is cut short";
        const uint64_t tag = inOrder(entry, 2, little);
        if (tag != kImageWidth && tag != kImageLength) continue;
        const uint64_t type = inOrder(entry + 2, 2, little);
        const uint8_t* value = entry + (big ? 12 : 8);
        uint64_t number = 0;
        if (type == kShort) {
            number = inOrder(value, 2, little);
        } else if (type == kLong) {
            number = inOrder(value, 4, little);
        } else if (type == kLong8 && big) {
            number = inOrder(value, 8, little);
        } else {
            return "a picture size of a wrong type";
        }
        (tag == kImageWidth ? width : height) = number;
        (tag == kImageWidth ? haveWidth : haveHeight) = true;
    }
    return haveWidth && haveHeight ? nullptr : "no picture size in the first directory";
}

}  // namespace

bool PictureHeader::read(const std::string& path, const PictureLimits& limits, PictureHeader& header,
                         std::string& error) {
    header = PictureHeader{};
    FileBytes file(path);
    if (!file.isOpen()) {
        error = "no such file";
        return false;
    }
    if (file.size() > Image::kMaxFileSize) {
        error = "the file is too large";
        return false;
    }
    uint8_t signature[PngDecoder::kSignatureSize + 1] = {};
    const std::size_t known = static_cast<std::size_t>(std::min<uint64_t>(file.size(), sizeof signature));
    if (!file.read(0, signature, known)) {
        error = "cannot read the file";
        return false;
    }
    uint64_t width = 0, height = 0;
    const char* damage = nullptr;
    switch (Image::detectFormat(signature, known)) {
        case Image::Format::Png:
            damage = readPng(file, width, height);
            break;
        case Image::Format::Jpeg:
            damage = readJpeg(file, width, height);
            break;
        case Image::Format::Tiff:
            damage = readTiff(file, width, height);
            break;
        case Image::Format::Unknown:
            damage = "not a picture in a known format";
            break;
    }
    if (!damage && (width == 0 || height == 0)) damage = "a picture of no size";
    if (!damage && (width > UINT32_MAX || height > UINT32_MAX ||
                    !limits.admits(static_cast<uint32_t>(width), static_cast<uint32_t>(height))))
        damage = "the picture is too large";
    if (damage) {
        error = damage;
        return false;
    }
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    return true;
}

}  // namespace engine
