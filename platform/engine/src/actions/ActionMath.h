#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {

// Interpolation shared by the timed actions. Progress 1 gives the end value exactly, so an
// action leaves its node precisely where it was told to; progress beyond [0, 1] (an easing
// curve that overshoots) extrapolates.
inline float lerp(float from, float to, float progress) {
    return progress == 1.0f ? to : from + (to - from) * progress;
}

inline Vec2 lerp(Vec2 from, Vec2 to, float progress) {
    return {lerp(from.x, to.x, progress), lerp(from.y, to.y, progress)};
}

inline uint8_t toChannel(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

inline uint8_t lerpChannel(uint8_t from, uint8_t to, float progress) {
    return progress == 1.0f ? to : toChannel(from + (static_cast<float>(to) - from) * progress);
}

inline Color3B lerp(Color3B from, Color3B to, float progress) {
    return {lerpChannel(from.r, to.r, progress), lerpChannel(from.g, to.g, progress),
            lerpChannel(from.b, to.b, progress)};
}

}  // namespace engine
