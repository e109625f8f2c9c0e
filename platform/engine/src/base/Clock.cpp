/*
 * Gives the current time from a replaceable source, or from std::time while none is set.
 */
#include "engine/base/Clock.h"

namespace engine {

namespace {
WallClock::Source& source() {
    static WallClock::Source s;
    return s;
}
}  // namespace

std::time_t WallClock::now() { return source() ? source()() : std::time(nullptr); }

// Passing an empty function brings the system clock back.
void WallClock::setSource(Source s) { source() = std::move(s); }

void WallClock::setFixed(std::time_t fixed) {
    source() = [fixed] { return fixed; };
}

}  // namespace engine
