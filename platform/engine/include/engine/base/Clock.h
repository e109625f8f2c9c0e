#pragma once

#include <ctime>
#include <functional>

namespace engine {

// The wall clock the game reads (heart timer, day and night, weekly count-down).
// Tests and the desktop host can inject their own source of time.
class WallClock {
public:
    using Source = std::function<std::time_t()>;

    static std::time_t now();
    // An empty source restores the system clock.
    static void setSource(Source source);
    // Convenience for tests: a clock that stands still at `fixed`.
    static void setFixed(std::time_t fixed);
};

}  // namespace engine
