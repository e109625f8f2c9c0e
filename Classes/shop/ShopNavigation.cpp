#include "shop/ShopNavigation.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "shop/BuyCreditLayer.h"
#include "shop/BuyDiamondLayer.h"
#include "shop/BuyHeartLayer.h"
#include "shop/BuyItemLayer.h"
#include "social/AskFriendHeartLayer.h"
#include "social/GetFriendLayer.h"
#include "social/WorldRankListLayer.h"

using namespace engine;

namespace {

Scene* sceneHolding(Node* screen) {
    if (!screen) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(screen);
    return scene;
}

void replaceWithoutTransition(Node* screen) {
    if (Scene* scene = sceneHolding(screen)) Director::getInstance()->replaceScene(scene);
}

void replaceThroughFade(Node* screen) {
    if (Scene* scene = sceneHolding(screen)) Director::getInstance()->replaceScene(TransitionFade::create(0, scene));
}

}  // namespace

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

void ShopNavigation::goBackTo(Target target) {
    switch (target) {
        case Target::PopScene:
            Director::getInstance()->popScene();
            return;
        case Target::HeartShop:
            replaceWithoutTransition(BuyHeartLayer::create(kBuyHeartPushFromGetFriendLayer));
            return;
        case Target::ItemSelection:
            replaceWithoutTransition(BuyItemLayer::create(true, true, kBuyItemLayerPushFromGetFriendLayer));
            return;
        case Target::WorldRanking:
            replaceWithoutTransition(WorldRankListLayer::create(true, true));
            return;
        case Target::FriendsRanking:
            replaceWithoutTransition(GetFriendLayer::create(true, true));
            return;
    }
}

void ShopNavigation::openGemShop(PushFromLayer pushFrom) { replaceThroughFade(BuyDiamondLayer::create(pushFrom)); }

void ShopNavigation::openCoinShop(PushFromLayer pushFrom) { replaceThroughFade(BuyCreditLayer::create(pushFrom)); }

void ShopNavigation::openHeartShop(BuyHeartLayerPushFromLayer pushFrom) {
    replaceThroughFade(BuyHeartLayer::create(pushFrom));
}

void ShopNavigation::pushGemShopOverGame() {
    if (Scene* scene = sceneHolding(BuyDiamondLayer::create(kPushFromContinueLayer))) {
        Director::getInstance()->pushScene(TransitionFade::create(0, scene));
    }
}

// The heart shop's ask button: the list for asking friends for hearts.
void ShopNavigation::openAskFriendHeart() { replaceThroughFade(AskFriendHeartLayer::create(true, false)); }
