// The bridge of a build without the Java host (BUILD_JAVA_HOST=OFF, no JDK): there is no
// Java side to ask, so it behaves as when the bridge class is missing: it names the call in
// the log and does nothing; no app reads as installed.
#include "crossgame/CGNAndroidBridge.h"

#include "engine/base/Log.h"

namespace {

void unavailable(const char* method) { engine::log("CGNAndroidBridge: no Java side in this build for %s", method); }

}  // namespace

bool CGNAndroidBridge::isAppInstalled(const std::string&) {
    unavailable("isAppInstalled");
    return false;
}

void CGNAndroidBridge::openUrl(const std::string&) { unavailable("openURL"); }

void CGNAndroidBridge::openApp(const std::string&) { unavailable("openApp"); }
