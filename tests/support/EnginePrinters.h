#pragma once

#include <ostream>

#include "engine/base/Geometry.h"

// Readable failure messages for the engine's geometry types (found by gtest through ADL).
namespace engine {

inline void PrintTo(const Vec2& v, std::ostream* out) { *out << '(' << v.x << ", " << v.y << ')'; }
inline void PrintTo(const Size& s, std::ostream* out) { *out << s.width << " x " << s.height; }
inline void PrintTo(const Color3B& c, std::ostream* out) {
    *out << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ')';
}

}  // namespace engine
