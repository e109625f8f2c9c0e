#pragma once

#include "core/PushFrom.h"

// Where the shops' back buttons lead. The screen door opens the target.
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

private:
    ShopNavigation() = default;
};
