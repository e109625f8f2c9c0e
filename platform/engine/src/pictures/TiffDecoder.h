#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pictures/DecodedPicture.h"

namespace engine {

// Decodes the first picture of TIFF bytes into 8-bit straight (unassociated) RGBA, rows
// from the top, with libtiff: whatever it reads (strips or tiles; uncompressed, PackBits,
// LZW, Deflate, JPEG; 1 to 16 bits per sample; grey, palette, RGB, CMYK, YCbCr; samples
// interleaved or apart; any orientation that flips) with at most one alpha sample, either
// associated or not.
class TiffDecoder {
public:
    static bool hasSignature(const uint8_t* data, std::size_t size);
    // False with the reason in `error` for bytes that are not a complete, readable TIFF, or
    // whose picture exceeds the limits.
    static bool decode(const uint8_t* data, std::size_t size, const PictureLimits& limits, DecodedPicture& out,
                       std::string& error);
};

}  // namespace engine
