#include "shop/ShopNavigation.h"


ShopNavigation::Target ShopNavigation::backTargetOf(PushFromLayer pushFrom) {
    switch (pushFrom) {
        case kPushFromBuyHeartLayer:
            return Target::HeartShop;
        case kPushFromBuyItemLayer:
            return Target::ItemSelection;
        case kPushFromContinueLayer:
            return Target::PopScene;
        case kPushFromWorldRankListLayer:
            return Target::WorldRanking;
        default:
            return Target::FriendsRanking;
    }
}

// The two enumerations number their origins differently, so the argument's type picks the table: 1
// means the friends' ranking in PushFromLayer but the item selection here.
ShopNavigation::Target ShopNavigation::backTargetOf(BuyHeartLayerPushFromLayer pushFrom) {
    switch (pushFrom) {
        case kBuyHeartPushFromBuyItemLayer:
            return Target::ItemSelection;
        case kBuyHeartPushFromWorldRankListLayer:
            return Target::WorldRanking;
        default:
            return Target::FriendsRanking;
    }
}
