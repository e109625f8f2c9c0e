#include "storage/HostAssets.h"

#include <mutex>

#include "engine/storage/FileUtils.h"

namespace engine {

namespace {
std::mutex gMutex;
std::string gAssetsPath;
}  // namespace

void setHostAssetsPath(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gAssetsPath = path;
    }
    // The host's assets folder is where every resource name is looked up first.
    if (!path.empty()) FileUtils::getInstance()->addSearchPath(path, true);
}

std::string getHostAssetsPath() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gAssetsPath;
}

}  // namespace engine
