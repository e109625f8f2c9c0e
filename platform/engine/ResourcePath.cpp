/*
 * Returns each resource name unchanged, without checking that it exists.
 */
#include "engine/ResourcePath.h"

namespace engine {

std::string resolveResourcePath(const std::string& name) { return name; }

}  // namespace engine
