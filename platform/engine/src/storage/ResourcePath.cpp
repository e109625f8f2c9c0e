#include "storage/ResourcePath.h"

#include "engine/storage/FileUtils.h"

namespace engine {

std::string resolveResourcePath(const std::string& name) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    // Unfound names pass through, so the loader's failure names what was asked for.
    return path.empty() ? name : path;
}

}  // namespace engine
