#pragma once

#include <chrono>

namespace engine {

// The settings store's durable writes, counted, and made as slow as a phone's flash when a
// benchmark or a test asks: this desktop's disk syncs far faster than a phone does.
class SyncedWrites {
public:
    // Called once per file synced for a durable write (before its rename, which is cheap),
    // on whatever thread made it; waits out the added latency.
    static void note();
    static long count();
    static void setAddedLatency(std::chrono::microseconds latency);
};

}  // namespace engine
