#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/pictures/Image.h"
#include "pictures/TiffDecoder.h"

using engine::DecodedPicture;
using engine::TiffDecoder;

namespace {

// Writes a one-directory TIFF with one strip per row, in either byte order.
struct TiffSpec {
    bool bigEndian = false;
    uint32_t width = 2;
    uint32_t height = 2;
    uint32_t samples = 3;
    uint32_t photometric = 2;
    uint32_t compression = 1;
    uint32_t bitsPerSample = 8;
    uint32_t planar = 1;
    std::vector<std::vector<uint8_t>> strips;  // stored bytes of each row
    // Added to every strip's byte count as written in the directory.
    int64_t countSkew = 0;
    // Every strip entry points at the bytes of the first strip, which alone are stored.
    bool stripsShareTheFirstsBytes = false;
};

class TiffWriter {
public:
    explicit TiffWriter(bool bigEndian) : big_(bigEndian) {}
    void u16(uint32_t v) {
        if (big_) {
            out.push_back(static_cast<uint8_t>(v >> 8));
            out.push_back(static_cast<uint8_t>(v));
        } else {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
    }
    void u32(uint32_t v) {
        if (big_) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    }
    std::vector<uint8_t> out;

private:
    bool big_;
};

std::vector<uint8_t> tiffBytes(const TiffSpec& spec) {
    const uint32_t entryCount = 10;
    const uint32_t directoryAt = 8;
    const uint32_t bitsAt = directoryAt + 2 + 12 * entryCount + 4;
    const uint32_t offsetsAt = bitsAt + 2 * spec.samples;
    const auto stripCount = static_cast<uint32_t>(spec.strips.size());
    const uint32_t countsAt = offsetsAt + 4 * stripCount;
    uint32_t dataAt = countsAt + 4 * stripCount;

    TiffWriter w(spec.bigEndian);
    w.out = spec.bigEndian ? std::vector<uint8_t>{'M', 'M'} : std::vector<uint8_t>{'I', 'I'};
    w.u16(42);
    w.u32(directoryAt);
    w.u16(entryCount);
    auto shortEntry = [&w](uint32_t tag, uint32_t value) {
        w.u16(tag);
        w.u16(3);
        w.u32(1);
        w.u16(value);
        w.u16(0);
    };
    auto offsetEntry = [&w](uint32_t tag, uint32_t type, uint32_t count, uint32_t at) {
        w.u16(tag);
        w.u16(type);
        w.u32(count);
        w.u32(at);
    };
    shortEntry(256, spec.width);
    shortEntry(257, spec.height);
    if (spec.samples * 2 <= 4) {
        w.u16(258);
        w.u16(3);
        w.u32(spec.samples);
        w.u16(spec.bitsPerSample);
        w.u16(spec.samples == 2 ? spec.bitsPerSample : 0);
    } else {
        offsetEntry(258, 3, spec.samples, bitsAt);
    }
    shortEntry(259, spec.compression);
    shortEntry(262, spec.photometric);
    offsetEntry(273, 4, stripCount, offsetsAt);
    shortEntry(277, spec.samples);
    shortEntry(278, 1);
    offsetEntry(279, 4, stripCount, countsAt);
    shortEntry(284, spec.planar);
    w.u32(0);
    for (uint32_t i = 0; i < spec.samples; ++i) w.u16(spec.bitsPerSample);
    for (const auto& strip : spec.strips) {
        w.u32(dataAt);
        if (!spec.stripsShareTheFirstsBytes) dataAt += static_cast<uint32_t>(strip.size());
    }
    for (const auto& strip : spec.strips) w.u32(static_cast<uint32_t>(static_cast<int64_t>(strip.size()) + spec.countSkew));
    for (const auto& strip : spec.strips) {
        w.out.insert(w.out.end(), strip.begin(), strip.end());
        if (spec.stripsShareTheFirstsBytes) break;
    }
    return w.out;
}

std::vector<uint8_t> rgbaOf(const std::vector<uint8_t>& bytes, bool& decoded, std::string& error) {
    DecodedPicture picture;
    decoded = TiffDecoder::decode(bytes.data(), bytes.size(), picture, error);
    return picture.rgba;
}

}  // namespace

TEST(TiffDecoder, EverySupportedLayoutDecodesToRgba) {
    struct Case {
        const char* name;
        TiffSpec spec;
        std::vector<uint8_t> rgba;  // 2 x 2 pixels
    };
    TiffSpec rgb;
    rgb.strips = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 10, 20, 30}};
    const std::vector<uint8_t> rgbPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255};
    TiffSpec bigRgb = rgb;
    bigRgb.bigEndian = true;
    TiffSpec rgba = rgb;
    rgba.samples = 4;
    rgba.strips = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};
    TiffSpec grey = rgb;
    grey.samples = 1;
    grey.photometric = 1;
    grey.strips = {{0, 100}, {200, 255}};
    TiffSpec whiteIsZero = grey;
    whiteIsZero.photometric = 0;
    TiffSpec greyAlpha = grey;
    greyAlpha.samples = 2;
    greyAlpha.strips = {{50, 128, 60, 0}, {70, 255, 80, 1}};
    // Row one: a run of two grey 7s with alpha; row two: a literal of four bytes.
    TiffSpec packed = greyAlpha;
    packed.bigEndian = true;
    packed.compression = 32773;
    packed.strips = {{0xFD, 7}, {3, 1, 2, 3, 4}};
    const std::vector<Case> cases = {
        {"RGB, little-endian", rgb, rgbPixels},
        {"RGB, big-endian", bigRgb, rgbPixels},
        {"RGB with alpha", rgba, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"grey", grey, {0, 0, 0, 255, 100, 100, 100, 255, 200, 200, 200, 255, 255, 255, 255, 255}},
        {"grey, white is zero", whiteIsZero,
         {255, 255, 255, 255, 155, 155, 155, 255, 55, 55, 55, 255, 0, 0, 0, 255}},
        {"grey with alpha", greyAlpha, {50, 50, 50, 128, 60, 60, 60, 0, 70, 70, 70, 255, 80, 80, 80, 1}},
        {"PackBits runs and literals", packed, {7, 7, 7, 7, 7, 7, 7, 7, 1, 1, 1, 2, 3, 3, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool decoded = false;
        std::string error;
        std::vector<uint8_t> pixels = rgbaOf(tiffBytes(c.spec), decoded, error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(pixels, c.rgba);
    }
}

TEST(TiffDecoder, UnsupportedOrBrokenTiffFailsWithAReason) {
    TiffSpec good;
    good.strips = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 10, 20, 30}};
    const std::vector<uint8_t> goodBytes = tiffBytes(good);
    auto with = [&good](auto change) {
        TiffSpec spec = good;
        change(spec);
        return tiffBytes(spec);
    };
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"header only", {'I', 'I', 42, 0, 8, 0, 0, 0}},
        {"wrong magic", {'I', 'I', 43, 0, 8, 0, 0, 0, 0, 0}},
        {"directory cut short", std::vector<uint8_t>(goodBytes.begin(), goodBytes.begin() + 40)},
        {"pixels cut short", std::vector<uint8_t>(goodBytes.begin(), goodBytes.end() - 1)},
        {"16 bits per sample", with([](TiffSpec& s) { s.bitsPerSample = 16; })},
        {"planes apart", with([](TiffSpec& s) { s.planar = 2; })},
        {"LZW", with([](TiffSpec& s) { s.compression = 5; })},
        {"palette colours", with([](TiffSpec& s) { s.photometric = 3; })},
        {"RGB with one sample", with([](TiffSpec& s) { s.samples = 1; })},
        {"zero width", with([](TiffSpec& s) { s.width = 0; })},
        {"too wide", with([](TiffSpec& s) { s.width = 20000; })},
        {"fewer strips than rows", with([](TiffSpec& s) { s.strips.pop_back(); })},
        {"strip counts beyond the end", with([](TiffSpec& s) { s.countSkew = 1000; })},
        {"a large picture claimed by a few packed bytes", with([](TiffSpec& s) {
             s.width = 16000;
             s.compression = 32773;
             s.strips = {{0x81, 0}, {0x81, 0}};
         })},
        {"a large picture claimed by a few packed bytes that every strip shares", with([](TiffSpec& s) {
             s.width = 16000;
             s.height = 1000;
             s.compression = 32773;
             std::vector<uint8_t> row;
             for (int run = 0; run < 16000 * 3 / 128; ++run) row.insert(row.end(), {0x81, 0});
             s.strips.assign(1000, row);
             s.stripsShareTheFirstsBytes = true;
         })},
        {"PackBits running past its strip", with([](TiffSpec& s) {
             s.compression = 32773;
             s.strips = {{5, 1, 2}, {5, 1, 2}};
         })},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        bool decoded = true;
        std::string error;
        rgbaOf(bytes, decoded, error);
        EXPECT_FALSE(decoded);
        EXPECT_FALSE(error.empty());
    }
}

TEST(TiffDecoder, ImagesDecodeTiffLikeTheOtherFormats) {
    TiffSpec spec;
    spec.strips = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 10, 20, 30}};
    std::vector<uint8_t> bytes = tiffBytes(spec);
    engine::Image* image = engine::Image::createWithData(bytes.data(), bytes.size());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getFormat(), engine::Image::Format::Tiff);
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 2);
    engine::AutoreleasePool::shared().drain();
}
