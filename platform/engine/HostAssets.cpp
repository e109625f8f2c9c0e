/*
 * Keeps one process-wide assets path that threads can set and read under a mutex.
 */
#include "engine/HostAssets.h"

#include <mutex>

namespace engine {

namespace {
std::mutex gMutex;
std::string gAssetsPath;
}  // namespace

void setHostAssetsPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(gMutex);
    gAssetsPath = path;
}

std::string getHostAssetsPath() {
    std::lock_guard<std::mutex> lock(gMutex);
    // The returned copy is made before the lock is released.
    return gAssetsPath;
}

}  // namespace engine
