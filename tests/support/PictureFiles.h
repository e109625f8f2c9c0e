#pragma once

// Writes small pictures and files for the engine tests: PNG through libpng's simplified
// writer, JPEG through libjpeg, each from a function giving the colour of every pixel.

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <jpeglib.h>

namespace testing_support {

// Alpha defaults to opaque, so Rgba{10, 20, 30} needs no fourth value.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};
using PixelAt = std::function<Rgba(int x, int y)>;

// The colour is captured by value, so the returned function can outlive the argument.
inline PixelAt solid(Rgba colour) {
    return [colour](int, int) { return colour; };
}

enum class PngKind { Rgba, Rgb, Gray, GrayAlpha, Palette, Rgba16 };

inline std::vector<uint8_t> pngBytes(int width, int height, PngKind kind, const PixelAt& pixel) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    std::vector<uint8_t> buffer;
    std::vector<uint16_t> wide;
    std::vector<uint8_t> colormap;
    // Visits pixels in the order libpng expects for packed rows, top row first, so the cases below
    // only append.
    auto each = [&](auto write) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) write(pixel(x, y));
    };
    switch (kind) {
        case PngKind::Rgba:
            image.format = PNG_FORMAT_RGBA;
            each([&](Rgba p) { buffer.insert(buffer.end(), {p.r, p.g, p.b, p.a}); });
            break;
        case PngKind::Rgb:
            image.format = PNG_FORMAT_RGB;
            each([&](Rgba p) { buffer.insert(buffer.end(), {p.r, p.g, p.b}); });
            break;
        // Only r is used as the grey level; g and b are ignored.
        case PngKind::Gray:
            image.format = PNG_FORMAT_GRAY;
            each([&](Rgba p) { buffer.push_back(p.r); });
            break;
        case PngKind::GrayAlpha:
            image.format = PNG_FORMAT_GA;
            each([&](Rgba p) { buffer.insert(buffer.end(), {p.r, p.a}); });
            break;
        // Colours get indices in order of first appearance: red, blue, red gives pixels 0, 1, 0
        // and a colormap of two RGBA entries. An index is one byte, so a picture may hold at most
        // 256 distinct colours.
        case PngKind::Palette: {
            image.format = PNG_FORMAT_RGBA_COLORMAP;
            std::map<std::tuple<int, int, int, int>, uint8_t> index;
            each([&](Rgba p) {
                auto key = std::make_tuple(p.r, p.g, p.b, p.a);
                auto it = index.find(key);
                if (it == index.end()) {
                    it = index.emplace(key, static_cast<uint8_t>(index.size())).first;
                    colormap.insert(colormap.end(), {p.r, p.g, p.b, p.a});
                }
                buffer.push_back(it->second);
            });
            image.colormap_entries = static_cast<png_uint_32>(index.size());
            break;
        }
        case PngKind::Rgba16:
            // Opaque 0 and 255 only: the 16-bit form is linear and premultiplied.
            image.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
            each([&](Rgba p) {
                // Multiplying by 257 spreads a byte over 16 bits: 0 stays 0 and 255 becomes 65535.
                for (uint8_t v : {p.r, p.g, p.b, p.a}) wide.push_back(static_cast<uint16_t>(v * 257));
            });
            break;
    }
    const void* pixels = kind == PngKind::Rgba16 ? static_cast<const void*>(wide.data()) : buffer.data();
    png_alloc_size_t size = 0;
    const void* map = colormap.empty() ? nullptr : colormap.data();
    // With no memory given, this call only reports the size needed; the second one writes. The
    // zero row stride means tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, map))
        throw std::runtime_error(image.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, map))
        throw std::runtime_error(image.message);
    // The second call sets size to the bytes really written.
    out.resize(size);
    return out;
}

// Rewrites the size in a PNG's header (and the header's checksum), leaving the rest as it is.
inline void patchPngSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height) {
    // signature (8), chunk length (4), "IHDR" (4), then width and height, big-endian.
    auto put = [&](std::size_t at, uint32_t v) {
        // Most significant byte first: 300 is stored as 00 00 01 2C.
        for (int k = 0; k < 4; ++k) png[at + static_cast<std::size_t>(k)] = static_cast<uint8_t>(v >> (24 - 8 * k));
    };
    put(16, width);
    put(20, height);
    uLong crc = crc32(0L, png.data() + 12, 17);  // chunk type and its 13 bytes of data
    // The checksum follows the 17 bytes it covers, at 12 + 17 = 29. A stale one would make a
    // reader reject the header before looking at the size.
    put(29, static_cast<uint32_t>(crc));
}

enum class JpegKind { Color, Gray, Progressive, AdobeCmyk };

// AdobeCmyk takes the pixel's r, g, b, a as the stored C, M, Y, K bytes.
inline std::vector<uint8_t> jpegBytes(int width, int height, const PixelAt& pixel, JpegKind kind = JpegKind::Color,
                                      int quality = 95) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler must be in place before the compressor is created, since creation itself
    // may report through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starting from null and 0 makes libjpeg allocate the buffer, which is freed here at the end.
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    int components = 3;
    info.in_color_space = JCS_RGB;
    if (kind == JpegKind::Gray) {
        components = 1;
        info.in_color_space = JCS_GRAYSCALE;
    } else if (kind == JpegKind::AdobeCmyk) {
        components = 4;
        info.in_color_space = JCS_CMYK;
    }
    info.input_components = components;
    // Defaults depend on the input colour space and component count, so those come first; the
    // calls after this adjust what it set.
    jpeg_set_defaults(&info);
    // Keeps the four channels unconverted and has libjpeg write an Adobe marker.
    if (kind == JpegKind::AdobeCmyk) jpeg_set_colorspace(&info, JCS_CMYK);
    jpeg_set_quality(&info, quality, TRUE);
    if (kind == JpegKind::Progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba p = pixel(x, y);
            uint8_t values[4] = {p.r, p.g, p.b, p.a};
            // Copies just the leading channels: r for grey, r, g, b for colour, all four for CMYK.
            std::memcpy(&row[static_cast<std::size_t>(x * components)], values, static_cast<std::size_t>(components));
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    // memory and size are final only after jpeg_finish_compress, and destroying the compressor
    // does not free the buffer.
    std::vector<uint8_t> out(memory, memory + size);
    jpeg_destroy_compress(&info);
    std::free(memory);
    return out;
}

// A progressive JPEG whose last scan comes `times` more times before its end, as a picture
// built to stall a decoder does: each repeat costs a few bytes and a pass over every block.
// The repeats read back cleanly when the picture is smooth within its 8 x 8 blocks, so that
// the last scan (a refinement) is all end-of-band runs.
inline std::vector<uint8_t> withLastScanRepeated(const std::vector<uint8_t>& jpeg, int times) {
    // Entropy-coded bytes stuff every 0xFF, so the last 0xFF 0xDA is the last scan's header;
    // the scan runs to the end-of-picture marker, the file's last two bytes.
    std::size_t scan = jpeg.size() - 2;
    while (scan > 0 && !(jpeg[scan] == 0xFF && jpeg[scan + 1] == 0xDA)) --scan;
    if (scan == 0 || jpeg[jpeg.size() - 1] != 0xD9) throw std::runtime_error("no scan before the JPEG's end");
    const std::vector<uint8_t> repeated(jpeg.begin() + static_cast<std::ptrdiff_t>(scan), jpeg.end() - 2);
    std::vector<uint8_t> out(jpeg.begin(), jpeg.end() - 2);
    for (int i = 0; i < times; ++i) out.insert(out.end(), repeated.begin(), repeated.end());
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

// Rewrites the size in a JPEG's frame header, leaving the rest as it is.
inline void patchJpegSize(std::vector<uint8_t>& jpeg, uint16_t width, uint16_t height) {
    // Starts after the two-byte start-of-image marker and stops while eight more bytes remain, so
    // the writes below stay in range.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        // C0 marks a baseline frame and C2 a progressive one, covering the kinds jpegBytes makes.
        if (jpeg[i] != 0xFF || (jpeg[i + 1] != 0xC0 && jpeg[i + 1] != 0xC2)) continue;
        // marker (2), length (2), precision (1), then height and width, big-endian.
        jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
        jpeg[i + 6] = static_cast<uint8_t>(height & 0xFF);
        jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
        jpeg[i + 8] = static_cast<uint8_t>(width & 0xFF);
        return;
    }
    throw std::runtime_error("no frame header in the JPEG data");
}

// A directory of its own for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated
        // copy.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary directory");
        path_ = name.data();
    }
    ~TempDir() {
        // The error_code overload reports a failed removal without throwing from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same directory while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // The stream closes on return, so the file is flushed before the caller opens the returned
    // path.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::string full = file(name);
        std::ofstream out(full, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return full;
    }
    std::string writeText(const std::string& name, const std::string& text) const {
        std::string full = file(name);
        std::ofstream out(full, std::ios::binary);
        out << text;
        return full;
    }

private:
    std::string path_;
};

}  // namespace testing_support
