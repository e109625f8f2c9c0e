#include "app/AppNavigator.h"

#include "core/Localization.h"
#include "core/ScreenScene.h"
#include "core/UserInfo.h"
#include "crossgame/CrossGameNetwork.h"
#include "engine/base/String.h"
#include "engine/scene/Director.h"
#include "game/GameLayer.h"
#include "game/HowToPlayLayer.h"
#include "game/LoadingLayer.h"
#include "home/MainLayer.h"
#include "home/SettingBackRoute.h"
#include "home/SettingLayer.h"
#include "shop/BuyCreditLayer.h"
#include "shop/BuyDiamondLayer.h"
#include "shop/BuyHeartLayer.h"
#include "shop/BuyItemLayer.h"
#include "shop/ShopNavigation.h"
#include "social/AskFriendHeartLayer.h"
#include "social/FriendDetailLayer.h"
#include "social/GetFriendLayer.h"
#include "social/InviteFriendLayer.h"
#include "social/MessageBoxLayer.h"
#include "social/WorldRankListLayer.h"

namespace {

using Transition = ScreenScene::Transition;
using Entrance = ScreenNavigator::Entrance;

// The more-games panel of this game, and where its tab stands on the landing screen.
constexpr const char* kCrossGameId = "N978";
constexpr float kCrossGameTabX = 200;

Transition throughFade() { return Transition::fade(0); }

Transition transitionOf(Entrance entrance) { return entrance == Entrance::Fade ? throughFade() : Transition::none(); }

}  // namespace

ScreenNavigator& applicationNavigator() {
    static AppNavigator navigator;
    return navigator;
}

// --- home ---

void AppNavigator::openLanding() { ScreenScene::replace(MainLayer::create(-1)); }

void AppNavigator::openSettings(SettingPushFromLayer from) { ScreenScene::replace(SettingLayer::create(from), throughFade()); }

void AppNavigator::leaveSettings(SettingPushFromLayer from) {
    if (SettingBackRoute::destination(from) == SettingBackRoute::Destination::Landing) {
        openLanding();
    } else {
        openFriendRanking(true, true, Entrance::Cut);
    }
}

// --- rankings and lists ---

void AppNavigator::openFriendRanking(bool animateIn, bool animateCoinBar, Entrance entrance) {
    ScreenScene::replace(GetFriendLayer::create(animateIn, animateCoinBar), transitionOf(entrance));
}

void AppNavigator::openWorldRanking(bool animateIn, bool animateCoinBar, Entrance entrance) {
    ScreenScene::replace(WorldRankListLayer::create(animateIn, animateCoinBar), transitionOf(entrance));
}

void AppNavigator::openFriendDetail(const char* name, const char* levelText, const char* highScoreText,
                                    FriendDetailLayerPushFromLayer from) {
    ScreenScene::replace(FriendDetailLayer::create(name, levelText, highScoreText, from), throughFade());
}

void AppNavigator::backToRanking(bool world, bool animateCoinBar) {
    if (world) {
        openWorldRanking(true, animateCoinBar, Entrance::Cut);
    } else {
        openFriendRanking(true, animateCoinBar, Entrance::Cut);
    }
}

void AppNavigator::leaveFriendDetail(FriendDetailLayerPushFromLayer from) {
    backToRanking(from == kFriendDetailFromWorldRanking, true);
}

void AppNavigator::openInvitationList(InviteFriendLayerPushFromLayer from) {
    ScreenScene::replace(InviteFriendLayer::create(true, false, from), throughFade());
}

void AppNavigator::leaveInvitationList(InviteFriendLayerPushFromLayer from) {
    backToRanking(from == kInviteFromWorldRanking, false);
}

void AppNavigator::openMessageBox(MessageBoxLayerPushFromLayer from) {
    ScreenScene::replace(MessageBoxLayer::create(from), throughFade());
}

void AppNavigator::leaveMessageBox(MessageBoxLayerPushFromLayer from) {
    switch (from) {
        case kMessageBoxFromItemSelection:
            openItemSelection(true, true, kBuyItemLayerPushFromGetFriendLayer, Entrance::Cut);
            return;
        case kMessageBoxFromWorldRanking:
            openWorldRanking(true, true, Entrance::Cut);
            return;
        default:
            openFriendRanking(true, true, Entrance::Cut);
            return;
    }
}

// The list for asking friends for hearts is not part of the app yet: a screen that names
// itself stands in for it.
void AppNavigator::openHeartRequestList() { ScreenScene::replace(AskFriendHeartLayer::create(true, false), throughFade()); }

// --- the item selection ---

void AppNavigator::openItemSelection(bool animateIn, bool animateCoinBar, BuyItemLayerPushFromLayer from,
                                     Entrance entrance) {
    ScreenScene::replace(BuyItemLayer::create(animateIn, animateCoinBar, from), transitionOf(entrance));
}

void AppNavigator::leaveItemSelection(BuyItemLayerPushFromLayer from) {
    backToRanking(from == kBuyItemLayerPushFromWorldRankListLayer, false);
}

// --- shops ---

void AppNavigator::openGemShop(PushFromLayer from) { ScreenScene::replace(BuyDiamondLayer::create(from), throughFade()); }

void AppNavigator::openCoinShop(PushFromLayer from) { ScreenScene::replace(BuyCreditLayer::create(from), throughFade()); }

void AppNavigator::openHeartShop(BuyHeartLayerPushFromLayer from) {
    ScreenScene::replace(BuyHeartLayer::create(from), throughFade());
}

void AppNavigator::pushGemShopOverGame() {
    ScreenScene::push(BuyDiamondLayer::create(kPushFromContinueLayer), throughFade());
}

// Where a shop's back leads: a cut to the target, or a pop for a shop pushed over the game.
void AppNavigator::goBackTo(ShopNavigation::Target target) {
    using Target = ShopNavigation::Target;
    switch (target) {
        case Target::PopScene:
            engine::Director::getInstance()->popScene();
            return;
        case Target::HeartShop:
            ScreenScene::replace(BuyHeartLayer::create(kBuyHeartPushFromGetFriendLayer));
            return;
        case Target::ItemSelection:
            openItemSelection(true, true, kBuyItemLayerPushFromGetFriendLayer, Entrance::Cut);
            return;
        case Target::WorldRanking:
            openWorldRanking(true, true, Entrance::Cut);
            return;
        case Target::FriendsRanking:
            openFriendRanking(true, true, Entrance::Cut);
            return;
    }
}

void AppNavigator::leaveShop(PushFromLayer from) { goBackTo(ShopNavigation::backTargetOf(from)); }

void AppNavigator::leaveHeartShop(BuyHeartLayerPushFromLayer from) { goBackTo(ShopNavigation::backTargetOf(from)); }

// --- the game ---

void AppNavigator::startGame() {
    const bool picturesLoaded = UserInfo::sharedInfo()->getImageCacheLoaded();
    ScreenScene::replace(picturesLoaded ? static_cast<engine::Node*>(LoadingLayer::createGameScreen())
                                        : static_cast<engine::Node*>(LoadingLayer::create()));
}

// --- panels ---

engine::Node* AppNavigator::makeHowToPlayPanel() { return HowToPlayLayer::create(); }

void AppNavigator::showMoreGamesPanel(engine::Layer* landing) {
    const char* language = getRequestLanguage();
    CrossGameNetwork::sharedInstance()->setUpCrossGameNetwork(landing, engine::String::create(kCrossGameId),
                                                              engine::String::create(language ? language : "en"),
                                                              CGNOrientationPortrait, false, kCrossGameTabX);
}
