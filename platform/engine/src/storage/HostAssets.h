#pragma once

#include <string>

namespace engine {

// The folder the host named for the app's resources (pictures, fonts, sounds, texts);
// empty until the host sets one. Safe to call from any thread.
void setHostAssetsPath(const std::string& path);
std::string getHostAssetsPath();

}  // namespace engine
