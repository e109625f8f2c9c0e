#include "storage/SyncedWrites.h"

#include <atomic>
#include <thread>

namespace engine {

namespace {

std::atomic<long> writes{0};
std::atomic<long long> addedMicroseconds{0};

}  // namespace

void SyncedWrites::note() {
    writes.fetch_add(1, std::memory_order_relaxed);
    const long long latency = addedMicroseconds.load(std::memory_order_relaxed);
    if (latency > 0) std::this_thread::sleep_for(std::chrono::microseconds(latency));
}

long SyncedWrites::count() { return writes.load(std::memory_order_relaxed); }

void SyncedWrites::setAddedLatency(std::chrono::microseconds latency) {
    addedMicroseconds.store(latency.count() < 0 ? 0 : latency.count(), std::memory_order_relaxed);
}

}  // namespace engine
