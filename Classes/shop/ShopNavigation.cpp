#include "shop/ShopNavigation.h"

#include "core/ScreenNavigator.h"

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

void ShopNavigation::openGemShop(PushFromLayer pushFrom) { ScreenNavigator::shared().openGemShop(pushFrom); }

void ShopNavigation::openCoinShop(PushFromLayer pushFrom) { ScreenNavigator::shared().openCoinShop(pushFrom); }

void ShopNavigation::openHeartShop(BuyHeartLayerPushFromLayer pushFrom) {
    ScreenNavigator::shared().openHeartShop(pushFrom);
}
