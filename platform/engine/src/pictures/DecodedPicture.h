#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// What a picture decoder hands back: 8-bit RGBA pixels, rows from the top.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Pictures wider or higher than this are refused before any pixel memory is allocated.
constexpr int kMaxPictureDimension = 16384;

}  // namespace engine
