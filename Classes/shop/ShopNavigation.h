#pragma once

#include "shop/ShopPushFrom.h"

// Where the shops lead: the screens their back buttons return to and the screens they
// open, each in a new scene.
class ShopNavigation {
public:
    enum class Target {
        FriendsRanking,
        WorldRanking,
        ItemSelection,
        HeartShop,
        // The shop's own scene was pushed: popping it uncovers the screen beneath.
        PopScene,
    };

    // Values that no screen sends (0, 5, or none of the enumeration) lead to the friends'
    // ranking, where every other road home leads.
    static Target backTargetOf(PushFromLayer pushFrom);
    static Target backTargetOf(BuyHeartLayerPushFromLayer pushFrom);

    // Replaces the running scene, without a transition, by a new one holding the target;
    // pops the scene for PopScene.
    static void goBackTo(Target target);

    // A new scene holding the screen replaces the running one through a fade of 0 s.
    static void openGemShop(PushFromLayer pushFrom);
    static void openCoinShop(PushFromLayer pushFrom);
    static void openHeartShop(BuyHeartLayerPushFromLayer pushFrom);
    // The continue offer's way to gems: the gem shop's scene, through a fade of 0 s, pushed
    // over the game, whose back pops it.
    static void pushGemShopOverGame();
    static void openAskFriendHeart();

private:
    ShopNavigation() = default;
};
