#pragma once

namespace engine {
class Node;
}

// Where the message box and the invitation and heart-request lists lead: each call
// replaces the running scene by a new one holding the screen, directly or through a fade
// of 0 s. A screen that cannot be built leaves the running scene as it is.
class SocialNavigation {
public:
    static void showScreen(engine::Node* screen, bool fade);

    static void openFriendRanking(bool animateIn, bool animateCoinBar, bool fade);
    static void openWorldRanking(bool animateIn, bool animateCoinBar, bool fade);
    // The item selection, opened with its back leading to the friends' ranking.
    static void openItemSelection(bool fade);
    // The heart shop, through a fade of 0 s.
    static void openHeartShop(int pushFrom);
};
