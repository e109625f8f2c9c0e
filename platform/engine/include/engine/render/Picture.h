#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// A drawn picture: opaque 8-bit RGBA pixels, rows from the top.
class Picture {
public:
    Picture() = default;
    // Black.
    Picture(int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return pixels_.empty(); }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    // The pixel `x` from the left and `y` from the top; transparent black outside.
    Color4B pixelAt(int x, int y) const;

    // Writes an 8-bit RGB PNG. The file appears whole or not at all: the bytes go to a file
    // beside it first, which then takes its name. False, with a log line, on any failure.
    bool writePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
