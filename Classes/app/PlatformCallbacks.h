#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

// What the Java side reports back (social-network login and logout, store prices and
// purchases, wall posts) reaches the game here: each report is logged, what it carries is
// stored in the player profile, and the current screen (the first child of the running
// scene), when it is one that handles the event, runs its handler on the next frame
// through a one-shot call action. On any other screen the report only changes the profile.
// The Java side calls these on the engine's main thread.
class PlatformCallbacks {
public:
    enum class Event {
        LoginSucceeded,
        LoggedOut,
        LoginFailed,
        PriceListArrived,
        PurchaseSucceeded,
        PurchaseFailed,
        BillingSetUpFailed,
        WallPostSent,
        WallPostFailed,
        WallPostCancelled,
    };

    static void loginSuccessWithInfo(const std::string& token, const std::string& userName,
                                     const std::string& userId, const std::string& expiryDate);
    static void facebookDidLoginFailed();
    static void facebookDidLogoutSuccess();
    static void getPurchaseListSuccessWithInfo(const std::vector<std::string>& prices);
    static void inAppPurchaseDidSuccess();
    static void inAppPurchaseDidFail();
    static void androidInAppBillingFailedSetup();
    static void postToFacebookWallDidSuccess();
    static void postToFacebookWallDidFail();
    static void postToFacebookWallDidCancel();

    // Schedules the current screen's handler of the event for the next frame; false when
    // no screen is current or it handles none.
    static bool runOnCurrentScreen(Event event);
    static engine::Node* currentScreen();
};
