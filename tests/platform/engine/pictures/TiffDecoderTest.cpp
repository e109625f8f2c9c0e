/*
 * Feeds TIFF files built in memory to TiffDecoder and compares the RGBA bytes, or checks that a
 * broken file fails with a reason. Two builders supply the files. tiffBytes writes header,
 * directory and strips by hand from a TiffSpec, so it can also produce lies and damage;
 * libtiffBytes lets libtiff write a LibtiffSpec to a temporary file and reads that back, which
 * covers compression, tiles, palettes and orientation. rgbaOf runs the decoder with the default
 * limits for the table tests. The last two tests cover tighter limits and the way through Image.
 */
#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/pictures/Image.h"
#include "pictures/TiffDecoder.h"

using engine::DecodedPicture;
using engine::TiffDecoder;

namespace {

// Writes a one-directory TIFF with one strip per row, in either byte order, by hand: the
// baseline kinds, and damage no TIFF writer would make. A sample beyond the colours is
// written without an ExtraSamples tag, as some writers do: it counts as straight alpha.
struct TiffSpec {
    bool bigEndian = false;
    uint32_t width = 2;
    uint32_t height = 2;
    uint32_t samples = 3;
    // In TIFF's numbering 2 is RGB; the tests also use 0 and 1 for grey with white or black as
    // zero, and 3 for a palette.
    uint32_t photometric = 2;
    uint32_t compression = 1;
    uint32_t bitsPerSample = 8;
    // With 1 the samples of a pixel lie side by side; with 2 each colour has a plane of its own.
    uint32_t planar = 1;
    // The directory's strip count comes from this list and not from height, so a test can make the
    // two disagree.
    std::vector<std::vector<uint8_t>> strips;  // stored bytes of each row
    // Added to every strip's byte count as written in the directory.
    int64_t countSkew = 0;
    // Every strip entry points at the bytes of the first strip, which alone are stored.
    bool stripsShareTheFirstsBytes = false;
};

// Appends numbers to out in the chosen byte order. Values wider than the field lose their upper
// bits.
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
    // Only the order of the halves is decided here; u16 orders the bytes within each. The value 8
    // becomes 0, 0, 0, 8 in big-endian and 8, 0, 0, 0 in little-endian.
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

// Lays out the file as header, directory, bit depths, strip offsets, strip counts and pixel data.
// All positions are computed before anything is written, so the writes below must keep exactly
// this order and these sizes. For three samples and two strips the bit depths start at 134, the
// offsets at 140, the counts at 148 and the data at 156.
std::vector<uint8_t> tiffBytes(const TiffSpec& spec) {
    // Must match the number of entries written below, because bitsAt and every later position are
    // derived from it. TIFF also wants the entries in ascending order of their tags.
    const uint32_t entryCount = 10;
    const uint32_t directoryAt = 8;
    const uint32_t bitsAt = directoryAt + 2 + 12 * entryCount + 4;
    const uint32_t offsetsAt = bitsAt + 2 * spec.samples;
    const auto stripCount = static_cast<uint32_t>(spec.strips.size());
    const uint32_t countsAt = offsetsAt + 4 * stripCount;
    uint32_t dataAt = countsAt + 4 * stripCount;

    TiffWriter w(spec.bigEndian);
    w.out = spec.bigEndian ? std::vector<uint8_t>{'M', 'M'} : std::vector<uint8_t>{'I', 'I'};
    // The number 42 follows the byte-order mark in every classic TIFF; a reader checks it before
    // it looks for the directory.
    w.u16(42);
    w.u32(directoryAt);
    w.u16(entryCount);
    // A single 16-bit value sits in the first half of the four-byte value field in both byte
    // orders, which is why the zero padding comes after it.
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
    // TIFF stores values of up to four bytes in the entry itself, so one or two bit depths go
    // inline, while three or more need an offset to the array at bitsAt.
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
    // One row per strip, so the reader expects as many strips as the picture has rows.
    shortEntry(278, 1);
    offsetEntry(279, 4, stripCount, countsAt);
    shortEntry(284, spec.planar);
    // A next-directory offset of zero ends the chain after this one directory.
    w.u32(0);
    // Written even when the entry holds the depths inline, since the later offsets already count
    // on this space.
    for (uint32_t i = 0; i < spec.samples; ++i) w.u16(spec.bitsPerSample);
    for (const auto& strip : spec.strips) {
        w.u32(dataAt);
        // When the strips share their bytes dataAt stays put, so each entry gets the same offset.
        if (!spec.stripsShareTheFirstsBytes) dataAt += static_cast<uint32_t>(strip.size());
    }
    // The sum is done in signed 64 bits so that a negative skew works too. With a skew of 1000 a
    // strip of 12 bytes claims 1012.
    for (const auto& strip : spec.strips) w.u32(static_cast<uint32_t>(static_cast<int64_t>(strip.size()) + spec.countSkew));
    for (const auto& strip : spec.strips) {
        w.out.insert(w.out.end(), strip.begin(), strip.end());
        if (spec.stripsShareTheFirstsBytes) break;
    }
    return w.out;
}

// Hands back the pixels and reports success and the reason for a failure through the two
// references.
std::vector<uint8_t> rgbaOf(const std::vector<uint8_t>& bytes, bool& decoded, std::string& error) {
    DecodedPicture picture;
    decoded = TiffDecoder::decode(bytes.data(), bytes.size(), engine::PictureLimits{}, picture, error);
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
    // Files without an alpha sample get 255 as the fourth byte of every pixel.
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
    // The stored levels are those of the grey case and come out inverted: 100 turns into 255 - 100
    // = 155.
    whiteIsZero.photometric = 0;
    TiffSpec greyAlpha = grey;
    greyAlpha.samples = 2;
    greyAlpha.strips = {{50, 128, 60, 0}, {70, 255, 80, 1}};
    // Row one: a run of two grey 7s with alpha; row two: a literal of four bytes.
    TiffSpec packed = greyAlpha;
    packed.bigEndian = true;
    packed.compression = 32773;
    // As a signed byte 0xFD is -3, and PackBits repeats the next byte 1 + 3 = 4 times; a control
    // byte of 3 announces 3 + 1 = 4 literal bytes. Both rows thus fill two pixels of two samples.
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
    // Each change works on a fresh copy of the good file, so a case differs from it in just the
    // named point.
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
        {"16 bits per sample claimed over 8-bit strips", with([](TiffSpec& s) { s.bitsPerSample = 16; })},
        {"planes apart with the strips of one plane", with([](TiffSpec& s) { s.planar = 2; })},
        {"LZW claimed over raw bytes", with([](TiffSpec& s) { s.compression = 5; })},
        {"palette colours without a palette", with([](TiffSpec& s) { s.photometric = 3; })},
        {"RGB with one sample", with([](TiffSpec& s) { s.samples = 1; })},
        {"zero width", with([](TiffSpec& s) { s.width = 0; })},
        {"too wide", with([](TiffSpec& s) { s.width = 20000; })},
        {"fewer strips than rows", with([](TiffSpec& s) { s.strips.pop_back(); })},
        {"strip counts beyond the end", with([](TiffSpec& s) { s.countSkew = 1000; })},
        {"a large picture claimed by a few packed bytes", with([](TiffSpec& s) {
             s.width = 16000;
             s.compression = 32773;
             // 0x81 is -127 and expands to 128 zeros, while a row of 16000 RGB pixels needs 48000
             // bytes.
             s.strips = {{0x81, 0}, {0x81, 0}};
         })},
        {"a large picture claimed by a few packed bytes that every strip shares", with([](TiffSpec& s) {
             s.width = 16000;
             s.height = 1000;
             s.compression = 32773;
             std::vector<uint8_t> row;
             // 48000 / 128 = 375 runs fill a row exactly, so no single strip is too short in this
             // case.
             for (int run = 0; run < 16000 * 3 / 128; ++run) row.insert(row.end(), {0x81, 0});
             // All 1000 strips point at the same 750 stored bytes, which together would unpack to
             // 48,000,000.
             s.strips.assign(1000, row);
             s.stripsShareTheFirstsBytes = true;
         })},
        {"PackBits running past its strip", with([](TiffSpec& s) {
             s.compression = 32773;
             // A control byte of 5 promises six literal bytes, but only two follow within the
             // strip.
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

// A 2 x 2 TIFF written by libtiff itself, for the kinds only a full reader takes.
struct LibtiffSpec {
    // The defaults describe plain 8-bit RGB, stored uncompressed with the top row first; a case
    // changes only what it is about.
    uint16_t samples = 3;
    uint16_t bits = 8;
    uint16_t photometric = PHOTOMETRIC_RGB;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    uint16_t planar = PLANARCONFIG_CONTIG;
    // Negative means that the ExtraSamples tag isn't written at all.
    int alpha = -1;  // the ExtraSamples kind of the last sample, or none
    bool tiled = false;
    std::vector<uint16_t> palette;  // red, green and blue levels, in 16 bits
    // Always 16 bits wide here; for 8-bit samples only the low byte is written.
    std::vector<uint16_t> values;   // row by row as stored, interleaved samples
};

// libtiff writes to a named file here, so the bytes take a detour through the temporary directory.
// The process id in the name keeps test processes that run side by side from overwriting each
// other's file.
std::vector<uint8_t> libtiffBytes(const LibtiffSpec& spec) {
    const std::string path = testing::TempDir() + "libtiff-" + std::to_string(::getpid()) + ".tif";
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff) throw std::runtime_error("cannot write the test TIFF");
    const uint32_t side = 2;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, side);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, side);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, spec.samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, spec.bits);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, spec.photometric);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, spec.compression);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, spec.orientation);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, spec.planar);
    if (spec.alpha >= 0) {
        uint16_t kind = static_cast<uint16_t>(spec.alpha);
        // libtiff checks the number of extra samples against SamplesPerPixel, so that tag has to
        // be set before this one.
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    if (!spec.palette.empty()) {
        // For 8-bit samples libtiff reads 256 levels from each of the three arrays, whatever the
        // palette's length; the levels beyond the given ones stay zero.
        std::vector<uint16_t> red(256), green(256), blue(256);
        for (std::size_t i = 0; i * 3 < spec.palette.size(); ++i) {
            red[i] = spec.palette[i * 3];
            green[i] = spec.palette[i * 3 + 1];
            blue[i] = spec.palette[i * 3 + 2];
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    const std::size_t bytesPerSample = spec.bits / 8;
    // Collects count samples, starting at from and moving on by step. For the green plane of row 0
    // in an RGB picture from is 1 and step is 3, which picks values 1 and 4.
    auto sampleBytes = [&](std::size_t from, std::size_t count, std::size_t step) {
        std::vector<uint8_t> bytes;
        for (std::size_t i = 0; i < count; ++i) {
            uint16_t value = spec.values[from + i * step];
            if (bytesPerSample == 2) {
                // Two-byte samples go in the machine's own byte order, which is what libtiff
                // expects in its write buffers.
                bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&value), reinterpret_cast<uint8_t*>(&value) + 2);
            } else {
                bytes.push_back(static_cast<uint8_t>(value));
            }
        }
        return bytes;
    };
    const std::size_t rowValues = side * spec.samples;
    bool written = true;
    if (spec.tiled) {
        // One 16 x 16 tile, the picture in its top left corner.
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16u);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16u);
        std::vector<uint8_t> tile(16 * 16 * spec.samples * bytesPerSample);
        for (uint32_t y = 0; y < side; ++y) {
            std::vector<uint8_t> row = sampleBytes(y * rowValues, rowValues, 1);
            // A tile row spans 16 pixels although the picture fills only two, so for 8-bit RGB the
            // second row starts at byte 48. The rest of the tile stays zero.
            std::copy(row.begin(), row.end(), tile.begin() + y * 16 * spec.samples * bytesPerSample);
        }
        written = TIFFWriteTile(tiff, tile.data(), 0, 0, 0, 0) >= 0;
    } else if (spec.planar == PLANARCONFIG_SEPARATE) {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1u);
        for (uint16_t plane = 0; plane < spec.samples; ++plane) {
            for (uint32_t y = 0; y < side; ++y) {
                std::vector<uint8_t> row = sampleBytes(y * rowValues + plane, side, spec.samples);
                // Once a write has failed, the short circuit skips the remaining ones and the
                // failure is kept for the check at the end.
                written = written && TIFFWriteScanline(tiff, row.data(), y, plane) >= 0;
            }
        }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1u);
        for (uint32_t y = 0; y < side; ++y) {
            std::vector<uint8_t> row = sampleBytes(y * rowValues, rowValues, 1);
            written = written && TIFFWriteScanline(tiff, row.data(), y, 0) >= 0;
        }
    }
    // Closing writes out the directory, so the file is complete only after this and can't be read
    // back earlier.
    TIFFClose(tiff);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the check, so a failed write leaves no file behind.
    std::remove(path.c_str());
    if (!written || bytes.empty()) throw std::runtime_error("cannot write the test TIFF");
    return bytes;
}

TEST(TiffDecoder, FilesWrittenByLibtiffDecodeInEveryKindItReads) {
    const std::vector<uint16_t> rgbValues = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    const std::vector<uint8_t> rgbPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255};
    LibtiffSpec rgb;
    rgb.values = rgbValues;
    auto with = [&rgb](auto change) {
        LibtiffSpec spec = rgb;
        change(spec);
        return spec;
    };
    std::vector<uint16_t> wide;
    // Multiplying by 257 stretches 8 bits over 16: 255 becomes 65535 and 10 becomes 2570. Reduced
    // to 8 bits again, the values must give the same pixels as the plain case.
    for (uint16_t v : rgbValues) wide.push_back(static_cast<uint16_t>(v * 257));
    struct Case {
        const char* name;
        LibtiffSpec spec;
        std::vector<uint8_t> rgba;
    };
    const std::vector<Case> cases = {
        {"uncompressed", rgb, rgbPixels},
        {"LZW", with([](LibtiffSpec& s) { s.compression = COMPRESSION_LZW; }), rgbPixels},
        {"Deflate", with([](LibtiffSpec& s) { s.compression = COMPRESSION_ADOBE_DEFLATE; }), rgbPixels},
        {"PackBits", with([](LibtiffSpec& s) { s.compression = COMPRESSION_PACKBITS; }), rgbPixels},
        {"tiled", with([](LibtiffSpec& s) { s.tiled = true; }), rgbPixels},
        {"planes apart", with([](LibtiffSpec& s) { s.planar = PLANARCONFIG_SEPARATE; }), rgbPixels},
        {"16 bits per sample", with([&wide](LibtiffSpec& s) {
             s.bits = 16;
             s.values = wide;
         }),
         rgbPixels},
        {"palette", with([](LibtiffSpec& s) {
             s.samples = 1;
             s.photometric = PHOTOMETRIC_PALETTE;
             // Four colours of three 16-bit levels each; the last is 10, 20, 30 times 257, and the
             // values below are indexes into them.
             s.palette = {65535, 0, 0, 0, 65535, 0, 0, 0, 65535, 2570, 5140, 7710};
             s.values = {0, 1, 2, 3};
         }),
         rgbPixels},
        {"grey", with([](LibtiffSpec& s) {
             s.samples = 1;
             s.bits = 8;
             s.photometric = PHOTOMETRIC_MINISBLACK;
             s.values = {0, 17, 34, 255};
         }),
         {0, 0, 0, 255, 17, 17, 17, 255, 34, 34, 34, 255, 255, 255, 255, 255}},
        {"bottom row first", with([](LibtiffSpec& s) {
             s.orientation = ORIENTATION_BOTLEFT;
             // The rows are stored in swapped order, so the decoder has to turn the picture
             // upright to give the usual pixels.
             s.values = {0, 0, 255, 10, 20, 30, 255, 0, 0, 0, 255, 0};
         }),
         rgbPixels},
        {"right column first", with([](LibtiffSpec& s) {
             s.orientation = ORIENTATION_TOPRIGHT;
             // Here the two pixels within each row are swapped instead.
             s.values = {0, 255, 0, 255, 0, 0, 10, 20, 30, 0, 0, 255};
         }),
         rgbPixels},
        {"straight alpha, kept as stored", with([](LibtiffSpec& s) {
             s.samples = 4;
             s.alpha = EXTRASAMPLE_UNASSALPHA;
             // The second pixel is fully transparent and must still keep its colour 60, 70, 80.
             s.values = {100, 50, 0, 128, 60, 70, 80, 0, 1, 2, 3, 255, 51, 52, 53, 1};
         }),
         {100, 50, 0, 128, 60, 70, 80, 0, 1, 2, 3, 255, 51, 52, 53, 1}},
        {"premultiplied alpha, made straight", with([](LibtiffSpec& s) {
             s.samples = 4;
             s.alpha = EXTRASAMPLE_ASSOCALPHA;
             // Dividing by alpha restores the straight colour: 50 * 255 / 128 rounds to 100, and
             // 20 * 255 / 60 is 85. With alpha 0 there is nothing to divide by, and the pixel
             // stays zero.
             s.values = {50, 25, 0, 128, 0, 0, 0, 0, 1, 2, 3, 255, 20, 40, 60, 60};
         }),
         {100, 50, 0, 128, 0, 0, 0, 0, 1, 2, 3, 255, 85, 170, 255, 60}},
        {"grey with straight alpha", with([](LibtiffSpec& s) {
             s.samples = 2;
             s.photometric = PHOTOMETRIC_MINISBLACK;
             s.alpha = EXTRASAMPLE_UNASSALPHA;
             s.values = {50, 128, 60, 0, 70, 255, 80, 1};
         }),
         {50, 50, 50, 128, 60, 60, 60, 0, 70, 70, 70, 255, 80, 80, 80, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool decoded = false;
        std::string error;
        std::vector<uint8_t> pixels = rgbaOf(libtiffBytes(c.spec), decoded, error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(pixels, c.rgba);
    }
}

TEST(TiffDecoder, PicturesBeyondTheLimitsFailBeforeDecoding) {
    TiffSpec spec;
    spec.width = 3000;
    // Each row holds 3000 * 3 = 9000 bytes, so the file itself is sound and only the limits can
    // refuse it.
    spec.strips = {std::vector<uint8_t>(9000, 1), std::vector<uint8_t>(9000, 2)};
    std::vector<uint8_t> bytes = tiffBytes(spec);
    DecodedPicture picture;
    std::string error;
    EXPECT_TRUE(TiffDecoder::decode(bytes.data(), bytes.size(), engine::PictureLimits{}, picture, error)) << error;
    // The width of 3000 exceeds the side limit of 2048, although its 6000 pixels lie far below the
    // limit on the area. The picture still holds the pixels of the first call, so the emptiness
    // checked below proves that a refused decode clears its output.
    EXPECT_FALSE(TiffDecoder::decode(bytes.data(), bytes.size(), engine::PictureLimits{2048, 2048u * 2048}, picture,
                                     error));
    EXPECT_EQ(error, "the picture is too large");
    EXPECT_TRUE(picture.rgba.empty());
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
    // No main loop runs in this test, so the pool is drained by hand to free the image; it must
    // not be used after this.
    engine::AutoreleasePool::shared().drain();
}
