/*
 * Holds RGBA pixels in rows from the top and saves them as a PNG without alpha. writePng encodes
 * the whole image in memory first, then writes a temporary file beside the target and renames it,
 * so a failed encode or write leaves no half-written file under the final name.
 */
#include "engine/render/Picture.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/base/Log.h"

namespace engine {

// One side of zero or less empties both, so -1 by 50 becomes 0 by 0 with no pixels.
Picture::Picture(int width, int height)
    : width_(width > 0 && height > 0 ? width : 0), height_(width > 0 && height > 0 ? height : 0) {
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

Color4B Picture::pixelAt(int x, int y) const {
    // Outside the picture the answer is transparent black, unlike the opaque black of a fresh
    // pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                 static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

namespace {

bool encodeRgbPng(const Picture& picture, std::vector<uint8_t>& out, std::string& error) {
    std::vector<uint8_t> rgb;
    rgb.reserve(picture.getPixels().size() / 4 * 3);
    const std::vector<uint8_t>& rgba = picture.getPixels();
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.getWidth());
    image.height = static_cast<png_uint_32>(picture.getHeight());
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // Without a buffer the first call only reports the byte count needed; the second fills the
    // buffer, and size then holds what was written.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        out.resize(size);
        if (png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) {
            out.resize(size);
            return true;
        }
    }
    error = image.message;
    png_image_free(&image);
    return false;
}

}  // namespace

bool Picture::writePng(const std::string& path) const {
    if (isEmpty()) {
        log("Picture: nothing to write to \"%s\"", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!encodeRgbPng(*this, bytes, error)) {
        log("Picture: cannot encode \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a write that fails this late still shows in the
        // stream state tested next.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            log("Picture: cannot write \"%s\"", path.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        log("Picture: cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
