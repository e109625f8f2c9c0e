#pragma once

#include <string>

#include "engine/pictures/Image.h"

namespace engine {

// The size a picture file announces in its header (PNG, JPEG or TIFF), read without
// decoding the picture: a few hundred bytes instead of every pixel.
struct PictureHeader {
    int width = 0;
    int height = 0;

    // False with the reason in `error` for a file that is missing, larger than an image
    // file may be, in no known format, or whose header is cut short, names no size, or a
    // size beyond `limits`.
    static bool read(const std::string& path, const PictureLimits& limits, PictureHeader& header, std::string& error);
};

}  // namespace engine
