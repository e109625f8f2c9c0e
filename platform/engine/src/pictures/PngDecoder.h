#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pictures/DecodedPicture.h"

namespace engine {

// Decodes PNG bytes of any colour type and bit depth into 8-bit RGBA.
class PngDecoder {
public:
    static constexpr std::size_t kSignatureSize = 8;

    static bool hasSignature(const uint8_t* data, std::size_t size);
    // False with the reason in `error` for bytes that are not a complete, sound PNG.
    static bool decode(const uint8_t* data, std::size_t size, const PictureLimits& limits, DecodedPicture& out,
                       std::string& error);
};

}  // namespace engine
