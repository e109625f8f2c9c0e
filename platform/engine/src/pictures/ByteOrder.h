#pragma once

#include <cstdint>

namespace engine {

// The unsigned number in the first `count` bytes (at most 4), most significant first, as
// PNG chunks and JPEG segments store their lengths and sizes.
inline uint32_t bigEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

}  // namespace engine
