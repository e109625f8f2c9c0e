#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pictures/DecodedPicture.h"

namespace engine {

// Decodes the first picture of baseline TIFF bytes into 8-bit RGBA: either byte order,
// pixels stored in strips, uncompressed or PackBits, 8 bits per sample, grey (with or
// without alpha) or RGB (with or without alpha), samples interleaved. Anything else is
// refused with a reason rather than guessed at.
class TiffDecoder {
public:
    static bool hasSignature(const uint8_t* data, std::size_t size);
    // False with the reason in `error` for bytes that are not a complete, supported TIFF.
    static bool decode(const uint8_t* data, std::size_t size, DecodedPicture& out, std::string& error);
};

}  // namespace engine
