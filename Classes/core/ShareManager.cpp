/*
 * Hands social-network logins, posts and invitations to the Java bridge through one object built
 * on first use; it keeps no state of its own, so an answer about the session comes from the bridge
 * at the moment of asking.
 */
#include "core/ShareManager.h"

#include "BuildSettings.h"
#include "core/AndroidBridge.h"
#include "core/Localization.h"

ShareManager* ShareManager::sharedInstance() {
    // Lives for the whole process; never released.
    static ShareManager* instance = [] {
        // The lambda runs once, on the first call, so init() is done before a caller gets the
        // pointer.
        auto* manager = new ShareManager();
        manager->init();
        return manager;
    }();
    return instance;
}

void ShareManager::openFacebookSession() { AndroidBridge::openFacebookSession(); }

bool ShareManager::isFacebookCurrentlyLoggedIn() { return AndroidBridge::isFacebookCurrentlyLoggedIn(); }

void ShareManager::loginFacebook() { AndroidBridge::loginFacebook(); }

void ShareManager::logoutFacebook() { AndroidBridge::logoutFacebook(); }

void ShareManager::shareFacebookWithDict(engine::Dictionary* shareInfo) {
    AndroidBridge::shareFacebookWithDict(shareInfo);
}

void ShareManager::publishInstall() { AndroidBridge::publishInstall(); }

void ShareManager::postToFacebookFriendWallWithID(const char* friendId) {
    // The caller gives only the friend; the link is a build setting and both texts are looked up
    // on each invitation.
    AndroidBridge::postToFriendWallWithFacebookID(friendId, build_settings::kProductPageUrl,
                                                  getStringWithKey("FB_INVITE_FRIEND_DESCRIPTION"),
                                                  getStringWithKey("FB_INVITE_FRIEND_NAME"));
}
