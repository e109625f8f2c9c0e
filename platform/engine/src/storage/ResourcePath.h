#pragma once

#include <string>

namespace engine {

// The one place where a resource name (picture, font, property list) becomes the path that is
// opened. Absolute names and names relative to the working directory are used as they are;
// the file utilities' search paths take over here once they exist. An empty name gives "".
std::string resolveResourcePath(const std::string& name);

}  // namespace engine
