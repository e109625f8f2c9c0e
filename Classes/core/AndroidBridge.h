#pragma once

namespace engine {
class Array;
class Dictionary;
}  // namespace engine

// The library's calls into the app's Java side: each operation calls one static method
// of the Java bridge class. When the class or method is missing the call does nothing:
// booleans read false and texts read null. Returned texts stay valid until the end of the
// current frame (they live in autoreleased engine strings).
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    static bool isFacebookCurrentlyLoggedIn();
    static bool isFacebookLoggingIn();
    static void loginFacebook();
    static void logoutFacebook();
    static void openFacebookSession();
    // Passes the dictionary's "action", "link" and "path" texts, in that order.
    static void shareFacebookWithDict(engine::Dictionary* shareInfo);
    static void postToFriendWallWithFacebookID(const char* friendId, const char* link, const char* description,
                                               const char* name);
    static void publishInstall();
    static const char* getDeviceID();
    static void openURLWithAddressStr(const char* address);
    static void openPlimboFacebookPage();
    static void openVeltoFacebookPage();
    static const char* getAppVersion();
    static const char* getAppVersionNumOnly();
    static void setLocalPushWithWeeklyCountDownMinute(int minutes, int language);
    static void startPuchasingProgressWithProductID(const char* productId);
    // An engine array of string objects, passed as a Java string array in the same order.
    static void getProductInfoWithProductIDs(engine::Array* productIds);
    static void setUpInAppBilling();
    static void registerServerPush();
    static void quitApp();
    static void appToBackground();

    // Points every operation at another Java class, to see how they behave when the bridge
    // class or its methods are missing; null goes back to the bridge class (tests only).
    static void setJavaClassForTesting(const char* classPath);
};
