#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/pictures/Image.h"
#include "pictures/PictureHeader.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// Every picture of the app and of the decoders' fuzzing corpora that decodes whole: its
// header gives the size its pixels have.
TEST(PictureHeaderTest, TheHeadersSizeIsTheDecodedSizeOfEveryPictureAtHand) {
    int compared = 0;
    for (const char* folder : {"assets", "fuzz/corpus/png", "fuzz/corpus/jpeg", "fuzz/corpus/tiff"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(PROJECT_SOURCE_DIR) + "/" + folder)) {
            const std::string path = entry.path().string();
            Image decoded;
            if (!entry.is_regular_file() || !decoded.initWithImageFile(path)) continue;
            SCOPED_TRACE(path);
            PictureHeader header;
            std::string error;
            ASSERT_TRUE(PictureHeader::read(path, PictureLimits{}, header, error)) << error;
            EXPECT_EQ(header.width, decoded.getWidth());
            EXPECT_EQ(header.height, decoded.getHeight());
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
}

Bytes bigEndian16(unsigned value) { return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)}; }

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes cutShort(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

const Bytes kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

Bytes png(uint32_t width, uint32_t height, const char* chunk = "IHDR") {
    Bytes bytes = kPngSignature;
    bytes.insert(bytes.end(), {0, 0, 0, 13});
    bytes.insert(bytes.end(), chunk, chunk + 4);
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // the rest of IHDR and a CRC: not read
    return bytes;
}

// A segment of `marker` with `contents` bytes of nothing in particular.
Bytes jpegSegment(uint8_t marker, std::size_t contents) {
    Bytes segment = join({{0xFF, marker}, bigEndian16(static_cast<unsigned>(contents + 2))});
    segment.resize(segment.size() + contents, 0x5A);
    return segment;
}

Bytes jpegFrame(uint8_t marker, unsigned width, unsigned height, uint8_t components = 3) {
    return join({{0xFF, marker}, bigEndian16(8 + 3u * components), {8}, bigEndian16(height), bigEndian16(width),
                 {components}, Bytes(3u * components, 0x11)});
}

const Bytes kJpegStart = {0xFF, 0xD8};

// A TIFF of one directory holding ImageWidth and ImageLength, as SHORT or LONG.
Bytes tiff(bool little, uint16_t type, uint32_t width, uint32_t height) {
    auto number = [&](uint64_t value, int size) {
        Bytes out;
        for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * (little ? i : size - 1 - i))));
        return out;
    };
    auto entry = [&](uint16_t tag, uint32_t value) {
        Bytes field = type == 3 ? join({number(value, 2), {0, 0}}) : number(value, 4);
        return join({number(tag, 2), number(type, 2), number(1, 4), field});
    };
    return join({little ? Bytes{'I', 'I'} : Bytes{'M', 'M'}, number(42, 2), number(8, 4), number(2, 2),
                 entry(256, width), entry(257, height), number(0, 4)});
}

// Pictures built byte by byte: the kinds of header the decoders meet, and the damage a
// header can have. A header is all that is read, so no pixels follow.
TEST(PictureHeaderTest, HeadersOfEachFormatGiveTheirSizeAndDamagedOnesAClearFailure) {
    struct Case {
        const char* what;
        Bytes bytes;
        int width;   // 0: the header is refused
        int height;
        const char* error;
    };
    const Case cases[] = {
        {"PNG", png(640, 960), 640, 960, nullptr},
        {"PNG cut short", cutShort(png(640, 960), 20), 0, 0, "cut short"},
        {"PNG without IHDR first", png(640, 960, "tEXt"), 0, 0, "IHDR"},
        {"PNG of no width", png(0, 960), 0, 0, "no size"},
        {"PNG beyond the limits", png(20000, 10), 0, 0, "too large"},
        {"PNG beyond the pixel limit", png(16384, 16384), 0, 0, "too large"},
        {"JPEG after a 60 KB EXIF block", join({kJpegStart, jpegSegment(0xE1, 60000), jpegFrame(0xC0, 320, 200)}), 320,
         200, nullptr},
        {"progressive JPEG with fill bytes", join({kJpegStart, {0xFF, 0xFF}, jpegSegment(0xDB, 67), jpegFrame(0xC2, 7, 9, 1)}),
         7, 9, nullptr},
        {"JPEG of a kind not read", join({kJpegStart, jpegFrame(0xC3, 8, 8)}), 0, 0, "does not read"},
        {"JPEG with its data before a frame", join({kJpegStart, jpegSegment(0xDA, 12)}), 0, 0, "no frame header"},
        {"JPEG ending in a segment", join({kJpegStart, jpegSegment(0xE0, 16), {0xFF, 0xE1, 0x40}}), 0, 0, "cut short"},
        {"JPEG whose segment runs past the end", join({kJpegStart, {0xFF, 0xE0, 0xFF, 0xF0}}), 0, 0, "no frame header"},
        {"JPEG with stray bytes before a marker", join({kJpegStart, {0x12, 0x34}, jpegFrame(0xC1, 5, 6)}), 5, 6, nullptr},
        {"JPEG of stray bytes only", join({kJpegStart, {0x12, 0x34, 0x56}}), 0, 0, "no frame header"},
        {"JPEG of no height (DNL)", join({kJpegStart, jpegFrame(0xC0, 8, 0)}), 0, 0, "no size"},
        {"TIFF little-endian, SHORT", tiff(true, 3, 30, 20), 30, 20, nullptr},
        {"TIFF big-endian, LONG", tiff(false, 4, 7000, 3), 7000, 3, nullptr},
        {"TIFF sizes of a wrong type", tiff(true, 2, 30, 20), 0, 0, "wrong type"},
        {"TIFF whose directory lies past the end", Bytes{'I', 'I', 42, 0, 0xFF, 0, 0, 0}, 0, 0, "no first directory"},
        {"TIFF of another version", Bytes{'M', 'M', 0, 41, 0, 0, 0, 8, 0, 0}, 0, 0, "version"},
        {"not a picture", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, 0, 0, "known format"},
        {"empty", Bytes{}, 0, 0, "known format"},
    };
    testing_support::TempFolder temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = temp.file("picture");
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        PictureHeader header;
        std::string error;
        const bool read = PictureHeader::read(path, PictureLimits{}, header, error);
        EXPECT_EQ(read, c.width > 0) << error;
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    PictureHeader header;
    std::string error;
    EXPECT_FALSE(PictureHeader::read(temp.file("missing.png"), PictureLimits{}, header, error));
    EXPECT_EQ(error, "no such file");
    EXPECT_FALSE(PictureHeader::read(temp.path(), PictureLimits{}, header, error)) << "a folder";
}

}  // namespace
