#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pictures/DecodedPicture.h"

namespace engine {

// Decodes baseline and progressive JPEG bytes (grey, colour or CMYK) into 8-bit RGBA.
class JpegDecoder {
public:
    static bool hasSignature(const uint8_t* data, std::size_t size);
    // False with the reason in `error` for bytes that are not a complete, sound JPEG; data that
    // ends early counts as unsound, although the library would fill the rest with grey.
    static bool decode(const uint8_t* data, std::size_t size, const PictureLimits& limits, DecodedPicture& out,
                       std::string& error);
};

}  // namespace engine
