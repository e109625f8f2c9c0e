#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// The most a picture may decode to: each side and the pixel count, checked from the
// picture's header before any pixel memory is taken.
struct PictureLimits {
    uint32_t maxSide = 16384;
    // 64 MiB of pixels: more than any screen or texture here takes.
    uint64_t maxPixels = 4096ull * 4096;

    bool admits(uint32_t width, uint32_t height) const {
        return width <= maxSide && height <= maxSide && static_cast<uint64_t>(width) * height <= maxPixels;
    }
};

// A decoded picture: 8-bit RGBA pixels, rows from the top. Decoding failures (a missing,
// truncated or corrupt file, an unknown or unsupported format, absurd dimensions) leave the
// image empty and write one log line; they never crash.
class Image : public Ref {
public:
    enum class Format { Unknown, Png, Jpeg, Tiff };

    // Files larger than this are refused unread.
    static constexpr std::size_t kMaxFileSize = 128u * 1024 * 1024;

    Image() = default;

    // Autoreleased, or null when the picture cannot be decoded.
    static Image* createWithFile(const std::string& path);
    static Image* createWithData(const uint8_t* data, std::size_t size, const PictureLimits& limits = {});

    bool init() { return true; }
    bool initWithImageFile(const std::string& path);
    // Pictures from outside (downloads) pass the limits of what their screens can show.
    bool initWithImageData(const uint8_t* data, std::size_t size, const PictureLimits& limits = {});

    // The format the first bytes announce: PNG by its 8-byte signature (more than 8 bytes of
    // data), TIFF by "II" or "MM" and JPEG by FF D8 (more than 2 bytes of data each).
    static Format detectFormat(const uint8_t* data, std::size_t size);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Format getFormat() const { return format_; }
    const std::vector<uint8_t>& getData() const { return rgba_; }
    // Hands the pixels over and leaves the image empty.
    std::vector<uint8_t> takeData();
    bool isEmpty() const { return rgba_.empty(); }

private:
    bool decode(const uint8_t* data, std::size_t size, const PictureLimits& limits, const std::string& source);
    void clear();

    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::Unknown;
    std::vector<uint8_t> rgba_;
};

}  // namespace engine
