#pragma once

#include "core/PushFrom.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

// How one screen asks for another. Core declares the door and names no screen; the
// application's composition fills it and owns the routing tables, so a screen includes its
// own folder, core/, server/ and this header, and the push-from values travel typed.
class ScreenNavigator {
public:
    // How the new scene comes in: at once, or through a fade of 0 s.
    enum class Entrance { Cut, Fade };

    virtual ~ScreenNavigator() = default;

    // The door every screen uses: the one a test installed, else the application's.
    static ScreenNavigator& shared();
    // Puts `navigator` in place (not owned) and returns the one it replaces; null puts the
    // application's back.
    static ScreenNavigator* install(ScreenNavigator* navigator);

    // --- home ---
    virtual void openLanding() = 0;                                // cut
    virtual void openSettings(SettingPushFromLayer from) = 0;      // fade
    virtual void leaveSettings(SettingPushFromLayer from) = 0;     // the entry board's back, cut

    // --- rankings and lists ---
    virtual void openFriendRanking(bool animateIn, bool animateCoinBar, Entrance entrance) = 0;
    virtual void openWorldRanking(bool animateIn, bool animateCoinBar, Entrance entrance) = 0;
    virtual void openFriendDetail(const char* name, const char* levelText, const char* highScoreText,
                                  FriendDetailLayerPushFromLayer from) = 0;  // fade
    virtual void leaveFriendDetail(FriendDetailLayerPushFromLayer from) = 0;
    virtual void openInvitationList(InviteFriendLayerPushFromLayer from) = 0;  // fade
    virtual void leaveInvitationList(InviteFriendLayerPushFromLayer from) = 0;
    virtual void openMessageBox(MessageBoxLayerPushFromLayer from) = 0;  // fade
    virtual void leaveMessageBox(MessageBoxLayerPushFromLayer from) = 0;
    virtual void openHeartRequestList() = 0;  // fade

    // --- shops ---
    virtual void openItemSelection(bool animateIn, bool animateCoinBar, BuyItemLayerPushFromLayer from,
                                   Entrance entrance) = 0;
    virtual void leaveItemSelection(BuyItemLayerPushFromLayer from) = 0;
    virtual void openGemShop(PushFromLayer from) = 0;                 // fade
    virtual void openCoinShop(PushFromLayer from) = 0;                // fade
    virtual void openHeartShop(BuyHeartLayerPushFromLayer from) = 0;  // fade
    // The continue offer's way to gems: the gem shop's scene, through a fade of 0 s, pushed
    // over the game, whose back pops it.
    virtual void pushGemShopOverGame() = 0;
    // The gem and coin shops' back, and the heart shop's: cut, or a pop for a pushed shop.
    virtual void leaveShop(PushFromLayer from) = 0;
    virtual void leaveHeartShop(BuyHeartLayerPushFromLayer from) = 0;

    // --- the game ---
    // The item selection's hand-over: the game, through the loading screen while the
    // game's pictures are not loaded yet.
    virtual void startGame() = 0;

    // --- panels a screen hosts ---
    // The how-to-play panel, autoreleased, or null when it cannot be built.
    virtual engine::Node* makeHowToPlayPanel() = 0;
    // The more-games panel and its tab, on the landing screen.
    virtual void showMoreGamesPanel(engine::Layer* landing) = 0;
};

// The application's routes, defined by the application's composition: what shared()
// returns while no other door is installed. Bound at link time, so screens built without
// a launched application (as in tests) still find a door.
ScreenNavigator& applicationNavigator();
