#pragma once

#include <cstdint>
#include <vector>

#include "engine/pictures/Image.h"

namespace engine {

// What a picture decoder hands back: 8-bit RGBA pixels, rows from the top.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

}  // namespace engine
