// The bridge of a build without the Java host (BUILD_JAVA_HOST=OFF, no JDK): there is no
// Java side to call, so every operation behaves as it does when the bridge class is
// missing: it names itself in the log and does nothing; questions read false and texts null.
#include "core/AndroidBridge.h"

#include "engine/base/Log.h"

namespace {

void unavailable(const char* method) { engine::log("AndroidBridge: no Java side in this build for %s", method); }

bool unanswered(const char* method) {
    unavailable(method);
    return false;
}

const char* noText(const char* method) {
    unavailable(method);
    return nullptr;
}

}  // namespace

bool AndroidBridge::isFacebookCurrentlyLoggedIn() { return unanswered("isFacebookCurrentlyLoggedIn"); }
bool AndroidBridge::isFacebookLoggingIn() { return unanswered("isFacebookLoggingIn"); }
void AndroidBridge::loginFacebook() { unavailable("loginFacebook"); }
void AndroidBridge::logoutFacebook() { unavailable("logoutFacebook"); }
void AndroidBridge::openFacebookSession() { unavailable("openFacebookSession"); }
void AndroidBridge::shareFacebookWithDict(engine::Dictionary*) { unavailable("shareFacebookWithDict"); }
void AndroidBridge::postToFriendWallWithFacebookID(const char*, const char*, const char*, const char*) {
    unavailable("postToFriendWallWithFacebookID");
}
void AndroidBridge::publishInstall() { unavailable("publishInstall"); }
const char* AndroidBridge::getDeviceID() { return noText("getAndroidUDID"); }
void AndroidBridge::openURLWithAddressStr(const char*) { unavailable("openURLWithAddressStr"); }
void AndroidBridge::openPlimboFacebookPage() { unavailable("openPlimboFacebookPage"); }
void AndroidBridge::openVeltoFacebookPage() { unavailable("openVeltoFacebookPage"); }
const char* AndroidBridge::getAppVersion() { return noText("getAppVersion"); }
const char* AndroidBridge::getAppVersionNumOnly() { return noText("getAppVersionNumOnly"); }
void AndroidBridge::setLocalPushWithWeeklyCountDownMinute(int, int) {
    unavailable("setLocalPushWithWeeklyCountDownMinute");
}
void AndroidBridge::startPuchasingProgressWithProductID(const char*) {
    unavailable("startPuchasingProgressWithProductID");
}
void AndroidBridge::getProductInfoWithProductIDs(engine::Array*) { unavailable("getProductInfoWithProductIDs"); }
void AndroidBridge::setUpInAppBilling() { unavailable("setUpInAppBilling"); }
void AndroidBridge::registerServerPush() { unavailable("registerServerPush"); }
void AndroidBridge::quitApp() { unavailable("quitApp"); }
void AndroidBridge::appToBackground() { unavailable("appToBackground"); }
void AndroidBridge::setJavaClassForTesting(const char*) {}
