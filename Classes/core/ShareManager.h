#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Dictionary;
}

// The process-wide front for the social-network session, posts and invitations; it
// forwards to the Java bridge.
class ShareManager : public engine::Node {
public:
    static ShareManager* sharedInstance();

    void openFacebookSession();
    bool isFacebookCurrentlyLoggedIn();
    void loginFacebook();
    void logoutFacebook();
    void shareFacebookWithDict(engine::Dictionary* shareInfo);
    void publishInstall();
    // Invites a friend on their wall with the product page link and the localised texts.
    void postToFacebookFriendWallWithID(const char* friendId);

    bool init() override { return true; }
};
