#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/pictures/Image.h"
#include "engine/pictures/Texture2D.h"
#include "support/PictureFixture.h"

using namespace engine;
using testing_support::JpegKind;
using testing_support::PngKind;
using testing_support::Rgba;

namespace {

class ImageTest : public testing_support::PictureFixture {
protected:
    // Pixels lie row by row, four bytes each, with no padding between rows: in a picture 3 wide,
    // pixel (2, 1) starts at byte (1 * 3 + 2) * 4 = 20. Nothing here checks the range, so x and y
    // must lie inside the picture.
    static Rgba pixelOf(const Image& image, int x, int y) {
        const uint8_t* p = image.getData().data() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // 8 x 8 pixels of 64 colours.
    static testing_support::PixelAt checker8() {
        // The factors keep each channel within a byte without wrapping: x and y reach 7, so red
        // and green reach 224, and the blue sum reaches 14 * 16 = 224.
        return [](int x, int y) {
            return Rgba{static_cast<uint8_t>(x * 32), static_cast<uint8_t>(y * 32), static_cast<uint8_t>((x + y) * 16),
                        255};
        };
    }
    static Image* decode(const std::vector<uint8_t>& bytes) { return Image::createWithData(bytes.data(), bytes.size()); }

    // A 3 x 2 picture: red, green, blue over white, black and a see-through grey.
    static Rgba checker(int x, int y) {
        // The outer index is the row, so the lookup is [y][x]; x must stay in 0 to 2 and y in 0 to
        // 1, which means pictures drawn with this may not exceed 3 x 2.
        static const Rgba colours[2][3] = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                                           {{255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 64}}};
        return colours[y][x];
    }
};

// A PNG written through libpng's full writer, for the layouts its simplified writer does not
// make: packed bit depths, Adam7 interlacing, transparency keys and 16-bit grey. `rows` holds
// each row as stored, before filtering.
struct RawPng {
    // The tests fill this struct by position, so a field added or moved in the middle would shift
    // the values after it in each of those initialisers.
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_GRAY;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;  // tRNS of a palette picture
    bool greyKey = false;                // tRNS of a grey picture: the level 0 is see-through
    // Needs `height` entries, each long enough for `width` pixels at the chosen depth and colour
    // type, because libpng reads that much through bare pointers. Five 1-bit pixels take one byte;
    // five 16-bit grey and alpha pixels take 20.
    std::vector<std::vector<png_byte>> rows;
};

// Collects the PNG in memory: the layout and optional chunks are set on the info struct first,
// png_write_info() then writes them out, and the rows follow. Anything set on the info struct
// after that call would come too late to stand ahead of the pixels.
std::vector<uint8_t> rawPngBytes(const RawPng& spec) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> out;
    // With no error handlers given, libpng reports an error by jumping back to this point, where
    // setjmp then returns non-zero. The structs are freed before the throw, since no destructor
    // would do it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write the test PNG");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            // The I/O pointer is the `&out` given above. libpng delivers the stream in pieces, so
            // each one is appended.
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width), static_cast<png_uint_32>(spec.height),
                 spec.bitDepth, spec.colourType, spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
    png_color_16 key{};
    // Outside palette pictures, tRNS names a single colour instead of a table of alphas, hence the
    // null table and the count of 0. The zero-initialised key makes grey level 0 the see-through
    // one.
    if (spec.greyKey) png_set_tRNS(png, info, nullptr, 0, &key);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    // libpng's signature asks for non-const row pointers, although the writer copies a row before
    // filtering it and leaves the source as it was.
    for (const auto& row : spec.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    // This call makes all the Adam7 passes itself when the header asks for interlacing, so the
    // caller supplies full rows in either case.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

MATCHER_P2(NearColour, expected, tolerance, "") {
    // Taking ints lets the difference go negative before abs(). A tolerance of 0 demands an exact
    // match; with 10, a level of 45 passes for an expected 40. Alpha is held to the same tolerance
    // as the colours.
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(arg.r, expected.r) && close(arg.g, expected.g) && close(arg.b, expected.b) &&
           close(arg.a, expected.a);
}

TEST_F(ImageTest, FormatIsKnownByTheFirstBytes) {
    const std::vector<uint8_t> png = testing_support::pngBytes(1, 1, PngKind::Rgba, testing_support::solid({}));
    // The cases sit on both sides of the shortest accepted prefix: eight bytes of PNG signature
    // are not enough but nine are, and two bytes of JPEG are not enough but three are.
    struct Case {
        std::vector<uint8_t> bytes;
        Image::Format format;
    } cases[] = {
        {png, Image::Format::Png},
        {std::vector<uint8_t>(png.begin(), png.begin() + 8), Image::Format::Unknown},  // signature alone
        {std::vector<uint8_t>(png.begin(), png.begin() + 9), Image::Format::Png},
        {{0xFF, 0xD8}, Image::Format::Unknown},
        {{0xFF, 0xD8, 0xFF}, Image::Format::Jpeg},
        {{'I', 'I', 42, 0}, Image::Format::Tiff},
        {{'M', 'M', 0, 42}, Image::Format::Tiff},
        {{'M', 'M'}, Image::Format::Unknown},
        {{'G', 'I', 'F', '8', '9', 'a'}, Image::Format::Unknown},
        {{}, Image::Format::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Image::detectFormat(c.bytes.data(), c.bytes.size()), c.format) << c.bytes.size() << " bytes";
    // A null pointer with a non-zero size must be refused by looking at the pointer, as the size
    // alone would let the read go ahead.
    EXPECT_EQ(Image::detectFormat(nullptr, 10), Image::Format::Unknown);
}

TEST_F(ImageTest, EveryPngLayoutDecodesToRgba) {
    // Layouts without alpha come back opaque, so the last pixel, written with alpha 64, is
    // expected with 255 for Rgb and Gray. The grey layouts turn green and blue into black, because
    // both have a red of 0.
    struct Case {
        PngKind kind;
        std::vector<Rgba> expected;  // row by row
    } cases[] = {
        {PngKind::Rgba, {checker(0, 0), checker(1, 0), checker(2, 0), checker(0, 1), checker(1, 1), checker(2, 1)}},
        {PngKind::Palette,
         {checker(0, 0), checker(1, 0), checker(2, 0), checker(0, 1), checker(1, 1), checker(2, 1)}},
        {PngKind::Rgb,
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255},
          {128, 128, 128, 255}}},
        // Grey takes each pixel's red as its level.
        {PngKind::Gray,
         {{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255},
          {128, 128, 128, 255}}},
        {PngKind::GrayAlpha,
         {{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255},
          {128, 128, 128, 64}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Image* image = decode(testing_support::pngBytes(3, 2, c.kind, checker));
        // The fatal checks come before the pixel loop because it dereferences the image and
        // indexes its data; a null or short result must end the test here.
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getFormat(), Image::Format::Png);
        ASSERT_EQ(image->getWidth(), 3);
        ASSERT_EQ(image->getHeight(), 2);
        ASSERT_EQ(image->getData().size(), 3u * 2 * 4);
        // Turns the flat index into a position in a picture 3 wide: i = 5 gives x = 5 % 3 = 2 and
        // y = 5 / 3 = 1.
        for (int i = 0; i < 6; ++i) EXPECT_THAT(pixelOf(*image, i % 3, i / 3), NearColour(c.expected[i], 0)) << i;
    }
}

TEST_F(ImageTest, PackedInterlacedAndKeyedPngLayoutsDecodeToRgba) {
    const Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255}, red{255, 0, 0, 255}, clear{0, 0, 0, 0};
    const Rgba seeThroughBlue{0, 0, 255, 128};
    // 5 x 3 pixels: big enough that every Adam7 pass but the first holds only some of them.
    auto fiveByThree = [](std::vector<png_byte> row) { return std::vector<std::vector<png_byte>>(3, row); };
    // Samples are packed from the high bit down. 0xA8 is 10101000, whose first five bits 1 0 1 0 1
    // give white, black, white, black, white, and the last three are padding. At two bits each,
    // 0x11 is 00 01 00 01, the indices 0 1 0 1, and the next byte supplies the fifth. A 16-bit
    // alpha of 0x8000 is half of full scale and comes back as 128.
    struct Case {
        const char* what;
        RawPng png;
        std::vector<Rgba> firstRow;  // the rows are all alike
    } cases[] = {
        {"1-bit grey", {5, 3, PNG_COLOR_TYPE_GRAY, 1, false, {}, {}, false, fiveByThree({0xA8})},
         {white, black, white, black, white}},
        {"1-bit grey, interlaced", {5, 3, PNG_COLOR_TYPE_GRAY, 1, true, {}, {}, false, fiveByThree({0xA8})},
         {white, black, white, black, white}},
        {"grey with a transparency key", {5, 3, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, true,
                                          fiveByThree({0, 255, 0, 255, 0})},
         {clear, white, clear, white, clear}},
        {"2-bit palette with alpha, interlaced",
         {5, 3, PNG_COLOR_TYPE_PALETTE, 2, true, {{255, 0, 0}, {0, 0, 255}}, {255, 128}, false,
          fiveByThree({0x11, 0x00})},  // indices 0 1 0 1 0
         {red, seeThroughBlue, red, seeThroughBlue, red}},
        {"16-bit grey and alpha", {5, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {}, {}, false,
                                   fiveByThree({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00,
                                                0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
         {white, black, {255, 255, 255, 128}, clear, white}},
        {"RGBA, interlaced", {5, 3, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, {}, {}, false,
                              fiveByThree({255, 0, 0, 255, 0, 0, 255, 128, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255})},
         {red, seeThroughBlue, clear, white, black}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* image = decode(rawPngBytes(c.png));
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->getWidth(), 5);
        ASSERT_EQ(image->getHeight(), 3);
        // Checking all three rows matters for the interlaced cases, where different passes carry
        // different rows and a fault in one pass could leave the first row correct.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_THAT(pixelOf(*image, x, y), NearColour(c.firstRow[x], 0)) << x << ',' << y;
    }
}

TEST_F(ImageTest, SixteenBitPngIsScaledToEightBits) {
    // Tries the two ends of the range, which map to 0 and 255 however the scaling rounds, so the
    // comparison can be exact.
    auto halves = [](int x, int) { return x == 0 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255}; };
    Image* image = decode(testing_support::pngBytes(2, 1, PngKind::Rgba16, halves));
    ASSERT_NE(image, nullptr);
    EXPECT_THAT(pixelOf(*image, 0, 0), NearColour(Rgba{0, 0, 0, 255}, 0));
    EXPECT_THAT(pixelOf(*image, 1, 0), NearColour(Rgba{255, 255, 255, 255}, 0));
}

TEST_F(ImageTest, EveryJpegLayoutDecodesToOpaqueRgba) {
    // Left half one colour, right half another, in blocks big enough for the lossy coding.
    auto halves = [](Rgba left, Rgba right) {
        // Captures by copy: `left` and `right` are parameters of the outer lambda and are gone by
        // the time the encoder calls the returned one.
        return [=](int x, int) { return x < 16 ? left : right; };
    };
    // Written and shown colours are kept apart because they can differ: grey spreads the red level
    // over three channels, and in the CMYK case the four written fields are ink values while the
    // shown ones are RGB.
    struct Case {
        JpegKind kind;
        Rgba left, right;            // what is written
        Rgba shownLeft, shownRight;  // what comes back
    } cases[] = {
        {JpegKind::Color, {200, 30, 30, 255}, {30, 30, 200, 255}, {200, 30, 30, 255}, {30, 30, 200, 255}},
        {JpegKind::Progressive, {30, 200, 30, 255}, {250, 250, 250, 255}, {30, 200, 30, 255}, {250, 250, 250, 255}},
        {JpegKind::Gray, {40, 0, 0, 255}, {220, 0, 0, 255}, {40, 40, 40, 255}, {220, 220, 220, 255}},
        // Adobe stores inverted inks: all 255 is no ink at all, and (255, 0, 255, 255) is full magenta.
        {JpegKind::AdobeCmyk, {255, 255, 255, 255}, {255, 0, 255, 255}, {255, 255, 255, 255}, {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Image* image = decode(testing_support::jpegBytes(32, 16, halves(c.left, c.right), c.kind));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getFormat(), Image::Format::Jpeg);
        EXPECT_EQ(image->getWidth(), 32);
        EXPECT_EQ(image->getHeight(), 16);
        // Samples at x = 4 and x = 28 are well away from the edge at x = 16, where lossy coding
        // may mix the two colours. The tolerance of 10 covers what remains of the coding error.
        EXPECT_THAT(pixelOf(*image, 4, 8), NearColour(c.shownLeft, 10));
        EXPECT_THAT(pixelOf(*image, 28, 8), NearColour(c.shownRight, 10));
    }
}

TEST_F(ImageTest, AFileDecodesLikeItsBytes) {
    std::string path = dir.write("a.png", testing_support::pngBytes(3, 2, PngKind::Rgba, checker));
    Image* image = Image::createWithFile(path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_THAT(pixelOf(*image, 2, 1), NearColour(checker(2, 1), 0));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ImageTest, BadPicturesFailCleanlyWithOneLogLine) {
    std::vector<uint8_t> png = testing_support::pngBytes(8, 8, PngKind::Rgba, checker8());
    std::vector<uint8_t> jpeg = testing_support::jpegBytes(64, 64, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), static_cast<uint8_t>(x ^ y), 255};
    });
    // These helpers take the bytes by value, so each case damages its own copy and the good
    // picture stays usable for the next.
    auto cut = [](std::vector<uint8_t> bytes, std::size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    // Changes the size the header declares and leaves the pixel data alone, so the result claims
    // dimensions its data was not made for.
    auto resized = [](std::vector<uint8_t> bytes, bool isPng, uint32_t w, uint32_t h) {
        if (isPng) {
            testing_support::patchPngSize(bytes, w, h);
        } else {
            testing_support::patchJpegSize(bytes, static_cast<uint16_t>(w), static_cast<uint16_t>(h));
        }
        return bytes;
    };
    std::vector<uint8_t> badChecksum = png;
    // The signature takes 8 bytes, then the header chunk has 4 of length, 4 of type and 13 of
    // data; its checksum therefore fills bytes 29 to 32.
    badChecksum[30] ^= 0xFF;  // in the header's checksum
    // The cuts aim at different stages of reading: 20 bytes end inside the header data, which runs
    // from byte 16 to 28, and dropping the last 12 removes exactly the IEND chunk, made of a
    // length, a type and a checksum with no data.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"exactly FF D8", {0xFF, 0xD8}},
        {"JPEG start only", {0xFF, 0xD8, 0xFF}},
        {"TIFF", {'I', 'I', 42, 0, 8, 0, 0, 0}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"PNG signature and a byte", cut(png, 9)},
        {"PNG cut in the header", cut(png, 20)},
        {"PNG cut in the pixels", cut(png, png.size() / 2)},
        {"PNG without its end", cut(png, png.size() - 12)},
        {"PNG with a bad checksum", badChecksum},
        {"PNG of zero width", resized(png, true, 0, 8)},
        {"PNG too wide", resized(png, true, 20000, 8)},
        {"PNG too high", resized(png, true, 8, 16385)},
        {"JPEG cut in the header", cut(jpeg, 40)},
        {"JPEG cut in the pixels", cut(jpeg, jpeg.size() - 40)},
        {"JPEG of zero height", resized(jpeg, false, 16, 0)},
        {"JPEG too large", resized(jpeg, false, 20000, 20000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the count below would include the lines of earlier cases.
        clearLog();
        EXPECT_EQ(decode(c.bytes), nullptr);
        EXPECT_EQ(logLines().size(), 1u);
    }
}

// A PNG of the signature, its header and one chunk that claims `claimed` bytes and holds
// four: a few dozen bytes that would have the reader allocate the claim.
std::vector<uint8_t> pngClaimingAHugeChunk(const char* type, int colourType) {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends a chunk whose stated length is independent of the data it holds. `name` must have at
    // least four characters, since exactly four are copied.
    auto chunk = [&bytes](const char* name, std::vector<uint8_t> data, uint32_t claimed) {
        // PNG stores numbers with the high byte first, so a length of 13 goes out as 0, 0, 0, 13.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(claimed >> shift));
        std::vector<uint8_t> typed(name, name + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        bytes.insert(bytes.end(), typed.begin(), typed.end());
        // The checksum covers the type and the data but not the length, so it is correct for the
        // bytes present even when the claim is false.
        uint32_t crc = static_cast<uint32_t>(crc32(0, typed.data(), static_cast<unsigned>(typed.size())));
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(crc >> shift));
    };
    // An honest header with its true length of 13: 8 x 8 pixels, bit depth 8 and the given colour
    // type. Reading must get past it to reach the false claim.
    chunk("IHDR", {0, 0, 0, 8, 0, 0, 0, 8, 8, static_cast<uint8_t>(colourType), 0, 0, 0}, 13);
    // 0x7FFFFFFF is 2^31 - 1, the largest length the PNG format permits, so the number is not
    // malformed in itself.
    chunk(type, {'a', 'b', 'c', 0}, 0x7FFFFFFF);
    return bytes;
}

// Limits are checked on the header, so a picture too large for them fails with that reason
// and not after its pixels were taken and the data ran out; so are ancillary chunks that
// claim gigabytes.
TEST_F(ImageTest, PicturesBeyondTheLimitsFailFromTheirHeaderBeforeAnyAllocation) {
    // The first number limits a side and the second the pixel count. The 2049 x 1 case has very
    // few pixels, so it is the side limit that must refuse it.
    const PictureLimits download{2048, 2048u * 2048};
    auto sized = [](uint32_t w, uint32_t h) {
        std::vector<uint8_t> bytes = testing_support::pngBytes(8, 8, PngKind::Rgb, testing_support::solid({}));
        testing_support::patchPngSize(bytes, w, h);
        return bytes;
    };
    std::vector<uint8_t> jpeg = testing_support::jpegBytes(8, 8, testing_support::solid({}));
    testing_support::patchJpegSize(jpeg, 4000, 4000);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        PictureLimits limits;
        const char* reason;
    } cases[] = {
        {"PNG of 16384 x 16384 by default", sized(16384, 16384), {}, "too large"},
        {"PNG of 4096 x 4096 downloaded", sized(4096, 4096), download, "too large"},
        {"PNG of 2049 x 1 downloaded", sized(2049, 1), download, "too large"},
        {"JPEG of 4000 x 4000 downloaded", jpeg, download, "too large"},
        {"PNG with a text chunk of 2 GB", pngClaimingAHugeChunk("tEXt", PNG_COLOR_TYPE_RGB), {}, "too large"},
        {"PNG with a palette of 2 GB", pngClaimingAHugeChunk("PLTE", PNG_COLOR_TYPE_PALETTE), {}, "too large"},
        {"PNG with an unknown chunk of 2 GB", pngClaimingAHugeChunk("prVt", PNG_COLOR_TYPE_RGB), {}, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearLog();
        Image image;
        // Calls the init method directly because these cases pass their own limits, with `{}`
        // standing for the defaults.
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size(), c.limits));
        // Fatal, because the next line reads the first entry of the log.
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_THAT(logLines()[0], testing::HasSubstr(c.reason));
    }
    Image fits;
    // A width of exactly 2048 must pass: the side limit is inclusive.
    std::vector<uint8_t> small = testing_support::pngBytes(2048, 2, PngKind::Rgb, testing_support::solid({}));
    EXPECT_TRUE(fits.initWithImageData(small.data(), small.size(), download));
}

// `png` with one chunk of `length` bytes (a text's keyword, then filler) after its header.
std::vector<uint8_t> withChunkAfterHeader(const std::vector<uint8_t>& png, const char* type, std::size_t length) {
    std::vector<uint8_t> typed(type, type + 4);
    const std::string keyword("Comment\0", 8);
    typed.insert(typed.end(), keyword.begin(), keyword.end());
    typed.resize(4 + length, 'x');
    std::vector<uint8_t> chunk;
    auto put32 = [&chunk](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(value >> shift));
    };
    put32(static_cast<uint32_t>(length));
    chunk.insert(chunk.end(), typed.begin(), typed.end());
    put32(static_cast<uint32_t>(crc32(0, typed.data(), static_cast<unsigned>(typed.size()))));
    const std::size_t afterHeader = 8 + 12 + 13;  // signature, then IHDR's frame and data
    std::vector<uint8_t> out(png.begin(), png.begin() + afterHeader);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + afterHeader, png.end());
    return out;
}

// Ancillary chunks longer than the chunk limit are skipped and the picture decodes; a
// critical chunk of that length still fails it.
TEST_F(ImageTest, LongAncillaryChunksAreSkippedAndCriticalOnesKeepTheirLimit) {
    const std::vector<uint8_t> png = testing_support::pngBytes(3, 2, PngKind::Rgba, checker);
    const std::size_t kMiB = 1024 * 1024;
    struct Case {
        const char* what;
        const char* type;
        std::size_t length;
        bool decodes;
    } cases[] = {
        {"a text of 2 MiB", "tEXt", 2 * kMiB, true},
        {"a compressed text of 2 MiB", "zTXt", 2 * kMiB, true},
        {"an unknown ancillary chunk of 2 MiB", "prVt", 2 * kMiB, true},
        {"a text just at the limit", "tEXt", kMiB, true},
        {"an unknown critical chunk of 2 MiB", "PRVT", 2 * kMiB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearLog();
        Image* image = decode(withChunkAfterHeader(png, c.type, c.length));
        if (!c.decodes) {
            EXPECT_EQ(image, nullptr);
            ASSERT_EQ(logLines().size(), 1u);
            EXPECT_THAT(logLines()[0], testing::HasSubstr("too large"));
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), 3);
        EXPECT_EQ(image->getHeight(), 2);
        EXPECT_THAT(pixelOf(*image, 2, 1), NearColour(checker(2, 1), 0));
        EXPECT_TRUE(logLines().empty());
    }
}

// A progressive JPEG with one scan repeated: each repeat costs a few bytes and a pass over
// the whole picture, so past a bound on scans the picture is refused, quickly and whole.
TEST_F(ImageTest, AJpegWithMoreScansThanTheBoundIsRefused) {
    const std::vector<uint8_t> sound = testing_support::jpegBytes(
        512, 512, [](int x, int y) { return Rgba{static_cast<uint8_t>(x / 8), static_cast<uint8_t>(y / 8), 90, 255}; },
        JpegKind::Progressive);
    // The colour picture's own progression has ten scans.
    struct Case {
        int repeats;
        bool decodes;
    } cases[] = {{0, true}, {90, true}, {91, false}, {2000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeats);
        clearLog();
        Image* image = decode(testing_support::withLastScanRepeated(sound, c.repeats));
        if (c.decodes) {
            ASSERT_NE(image, nullptr) << testing::PrintToString(logLines());
            EXPECT_THAT(pixelOf(*image, 300, 100), NearColour(Rgba{37, 12, 90, 255}, 8));
            EXPECT_TRUE(logLines().empty());
        } else {
            EXPECT_EQ(image, nullptr);
            ASSERT_EQ(logLines().size(), 1u);
            EXPECT_THAT(logLines()[0], testing::HasSubstr("more than 100 scans"));
        }
    }
}

TEST_F(ImageTest, AMissingOrEmptyFileFailsWithOneLogLine) {
    // Three ways to have no picture: a path that does not exist, a file of zero bytes and the
    // directory itself, which exists but is no file.
    for (const std::string& path : {dir.file("missing.png"), dir.writeText("empty.png", ""), dir.path()}) {
        SCOPED_TRACE(path);
        clearLog();
        EXPECT_EQ(Image::createWithFile(path), nullptr);
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find(path), std::string::npos);
    }
}

// Every single-byte corruption of a small PNG and JPEG either decodes or fails; none crashes,
// reads out of bounds or leaks (the sanitizers watch).
TEST_F(ImageTest, CorruptBytesNeverCrash) {
    for (const std::vector<uint8_t>& good : {testing_support::pngBytes(4, 4, PngKind::Palette, checker8()),
                                             testing_support::jpegBytes(8, 8, checker8(), JpegKind::Progressive)}) {
        for (std::size_t i = 0; i < good.size(); ++i) {
            std::vector<uint8_t> bad = good;
            // XOR with a non-zero value changes the byte whatever it was, so no round tests the
            // undamaged picture.
            bad[i] ^= 0x5A;
            Image image;
            if (image.initWithImageData(bad.data(), bad.size())) {
                // Compares with the size the image reports rather than the original one, because a
                // damaged header may still decode with other dimensions. The cast makes the
                // multiplication run in size_t.
                EXPECT_EQ(image.getData().size(),
                          static_cast<std::size_t>(image.getWidth()) * image.getHeight() * 4);
            } else {
                // A failed load must leave nothing half-decoded behind. Using init on a local
                // Image keeps the object at hand to check that.
                EXPECT_TRUE(image.isEmpty());
            }
        }
    }
}

TEST_F(ImageTest, ATextureTakesTheImageSizeInPoints) {
    Image* image = decode(testing_support::pngBytes(30, 20, PngKind::Rgb, testing_support::solid({})));
    ASSERT_NE(image, nullptr);
    Texture2D* texture = Texture2D::createWithImage(image);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 30);
    EXPECT_EQ(texture->getPixelsHigh(), 20);
    EXPECT_EQ(texture->getContentSize(), Size(30, 20));
    EXPECT_EQ(texture->getName(), "");
    EXPECT_EQ(texture->getPictureFile(), "");
    Image empty;
    EXPECT_EQ(Texture2D::createWithImage(&empty), nullptr);
    EXPECT_EQ(Texture2D::createWithImage(nullptr), nullptr);
    Texture2D fromFile;
    // Each of the three calls has one bad argument: an empty name, a zero width and a negative
    // height.
    EXPECT_FALSE(fromFile.initWithPictureFile("", 3, 3));
    EXPECT_FALSE(fromFile.initWithPictureFile("a.png", 0, 3));
    EXPECT_FALSE(fromFile.initWithPictureFile("a.png", 3, -1));
}

// Made from bytes, a texture has no file to read its pixels again from: it keeps a copy.
TEST_F(ImageTest, ATextureMadeFromAnImageKeepsItsPixels) {
    Image* image = decode(testing_support::pngBytes(3, 2, PngKind::Rgba, testing_support::solid({1, 2, 3, 4})));
    ASSERT_NE(image, nullptr);
    // A copy and not a reference, since takeData() empties the image further down.
    const std::vector<uint8_t> want = image->getData();
    RefPtr<Texture2D> texture = Texture2D::createWithImage(image);
    ASSERT_NE(texture.get(), nullptr);
    // Getting the full pixels here shows that making the texture did not move them out of the
    // image. Once the image is empty, loadPixels() has to answer from the texture's own copy.
    EXPECT_EQ(image->takeData(), want);
    EXPECT_TRUE(image->isEmpty());
    std::shared_ptr<const Texture2D::Pixels> pixels = texture->loadPixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(*pixels, want);
}

}  // namespace
